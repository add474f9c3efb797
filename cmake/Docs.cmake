# The API reference: target `docs` runs Doxygen over exactly the headers cmake/Install.cmake installs and
# writes build/<dir>/docs/html. Only when Doxygen is found (Debian package doxygen).
find_program(DOXYGEN_PROGRAM doxygen)
find_package(Python3 COMPONENTS Interpreter)
if(NOT DOXYGEN_PROGRAM OR NOT Python3_Interpreter_FOUND)
    message(STATUS "Doxygen or Python not found: no docs target")
    return()
endif()

# The installed headers, by the install's own rules: every header of the public folders but the
# private ones, then the named headers of the other libraries.
set(VANDREL_DOCS_HEADERS)
foreach(folder IN LISTS VANDREL_PUBLIC_HEADER_FOLDERS)
    file(GLOB_RECURSE folder_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS folder_headers)
        get_filename_component(name ${header} NAME)
        if(NOT name MATCHES "_p\\.h$" AND NOT name IN_LIST VANDREL_PRIVATE_HEADER_NAMES)
            list(APPEND VANDREL_DOCS_HEADERS ${header})
        endif()
    endforeach()
endforeach()
foreach(header IN LISTS VANDREL_PUBLIC_HEADERS)
    list(APPEND VANDREL_DOCS_HEADERS ${PROJECT_SOURCE_DIR}/${header})
endforeach()
list(SORT VANDREL_DOCS_HEADERS)

set(VANDREL_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
list(JOIN VANDREL_DOCS_HEADERS " \\\n                         " VANDREL_DOCS_INPUT)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VANDREL_DOCS_DIR}/Doxyfile @ONLY)

add_custom_command(OUTPUT ${VANDREL_DOCS_DIR}/html/index.html
    COMMAND ${DOXYGEN_PROGRAM} ${VANDREL_DOCS_DIR}/Doxyfile
    DEPENDS ${VANDREL_DOCS_DIR}/Doxyfile ${VANDREL_DOCS_HEADERS}
            ${PROJECT_SOURCE_DIR}/scripts/doxygen-comments.py
    WORKING_DIRECTORY ${VANDREL_DOCS_DIR}
    COMMENT "The API reference (Doxygen): ${VANDREL_DOCS_DIR}/html/index.html"
    VERBATIM)
add_custom_target(docs DEPENDS ${VANDREL_DOCS_DIR}/html/index.html)
