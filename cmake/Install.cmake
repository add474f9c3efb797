# What `cmake --install` puts in place: the program, the host's libraries, the component set in the
# package folder the host looks in, every public header, and a CMake package so that another project
# writes find_package(Vandrel) and links Vandrel::Host and Vandrel::RT.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VANDREL_PACKAGE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vandrel/packages)
set(VANDREL_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vandrel)

# Installed programs and libraries find the libraries beside them wherever the tree is put. The build
# tree is laid out alike, so they are linked with these paths from the start: a build path that install
# rewrites would be padded with an empty entry, which the loader reads as the current folder, and a
# library planted where the user stands would run.
set(VANDREL_PROGRAM_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
if(NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    list(APPEND VANDREL_PROGRAM_RPATH "$ORIGIN/../lib") # where the build tree keeps them
endif()
set_target_properties(vandrel PROPERTIES INSTALL_RPATH "${VANDREL_PROGRAM_RPATH}")
set_target_properties(vandrel_host vandrel_printer vandrel_preview vandrel_designer PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(VandrelRT PROPERTIES INSTALL_RPATH "$ORIGIN/../..")
set_target_properties(vandrel_windows PROPERTIES INSTALL_RPATH "$ORIGIN/..")
set_target_properties(vandrel vandrel_host vandrel_printer vandrel_preview vandrel_designer VandrelRT vandrel_windows
    PROPERTIES BUILD_WITH_INSTALL_RPATH ON)

install(TARGETS vandrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vandrel_host vandrel_printer vandrel_preview vandrel_designer EXPORT VandrelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS VandrelRT EXPORT VandrelTargets LIBRARY DESTINATION ${VANDREL_PACKAGE_INSTALL_DIR})
# The program's windows module, where the program looks for it.
install(TARGETS vandrel_windows LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vandrel)

# Headers keep their paths from the source root (#include "Host/report/Report.h"). Private headers
# (_p.h) stay behind: no public header includes one.
foreach(root Host Source)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${root}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel/${root}
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
endforeach()

install(EXPORT VandrelTargets NAMESPACE Vandrel:: DESTINATION ${VANDREL_CMAKE_INSTALL_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VandrelConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfig.cmake
    INSTALL_DESTINATION ${VANDREL_CMAKE_INSTALL_DIR}
    PATH_VARS VANDREL_PACKAGE_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VandrelConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfigVersion.cmake
    DESTINATION ${VANDREL_CMAKE_INSTALL_DIR})
