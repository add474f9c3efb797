# Stages the setup's payload: each install component of the build in a folder of its own,
# PAYLOAD_DIR/<Component>, and PAYLOAD_DIR/components.txt naming them in the order they install.
#
#   cmake -DBUILD_DIR=BUILD -DPAYLOAD_DIR=FOLDER -P installer/StagePayload.cmake
#
# FOLDER is replaced only when it is a payload already (it holds components.txt) or empty: it is never
# some other folder given by mistake.
foreach(variable BUILD_DIR PAYLOAD_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
file(STRINGS ${BUILD_DIR}/setup-components.txt components)
if(EXISTS ${PAYLOAD_DIR})
    file(GLOB held ${PAYLOAD_DIR}/*)
    if(held AND NOT EXISTS ${PAYLOAD_DIR}/components.txt)
        message(FATAL_ERROR "${PAYLOAD_DIR} holds files and is no payload: choose an empty folder")
    endif()
    file(REMOVE_RECURSE ${PAYLOAD_DIR})
endif()
foreach(component IN LISTS components)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PAYLOAD_DIR}/${component}
                            --component ${component}
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Staging the component ${component} failed")
    endif()
endforeach()
string(REPLACE ";" "\n" listed "${components}")
file(WRITE ${PAYLOAD_DIR}/components.txt "${listed}\n")
