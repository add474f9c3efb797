# What `cmake --install` puts in place: the program, the host's libraries, the component set in the
# package folder the host looks in, every public header, and a CMake package so that another project
# writes find_package(Vandrel) and links Vandrel::Host and Vandrel::RT.
#
# Everything belongs to one of these components, which the setup program installs as its groups and the
# packages (installer/Packaging.cmake) pick from:
#   Libraries    the program, the libraries, the package folder, the windows module
#   Development  headers, the CMake package, pkg-config, the libraries' link names
#   Documents    licence, read-me, history and rebuilding notes   (installer/)
#   Help         the guides, the reference and the man page        (installer/)
#   Source       the sources the libraries are rebuilt from        (installer/)
#   Uninstall    the setup's uninstaller                           (installer/)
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
set_target_properties(vandrel_host vandrel_printer vandrel_script vandrel_preview vandrel_designer
    PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(VandrelRT PROPERTIES INSTALL_RPATH "$ORIGIN/../..")
set_target_properties(vandrel_windows PROPERTIES INSTALL_RPATH "$ORIGIN/..")
set_target_properties(vandrel vandrel_host vandrel_printer vandrel_script vandrel_preview vandrel_designer VandrelRT
    vandrel_windows PROPERTIES BUILD_WITH_INSTALL_RPATH ON)

# The libraries programs link carry the major version in their names (libvandrel_host.so.1), so that a
# program built against one release refuses a later incompatible one instead of misbehaving. VandrelRT
# is a package first: the host loads it by file name from the package folder, one file a package, as a
# plugin is loaded.
set_target_properties(vandrel_host vandrel_printer vandrel_script vandrel_preview vandrel_designer
    PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(TARGETS vandrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Libraries)
install(TARGETS vandrel_host vandrel_printer vandrel_script vandrel_preview vandrel_designer EXPORT VandrelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Libraries NAMELINK_COMPONENT Development)
install(TARGETS VandrelRT EXPORT VandrelTargets LIBRARY DESTINATION ${VANDREL_PACKAGE_INSTALL_DIR}
    COMPONENT Libraries)
# The program's windows module, where the program looks for it.
install(TARGETS vandrel_windows LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vandrel COMPONENT Libraries)

# Headers keep their paths from the source root (#include "Host/report/Report.h"). Private headers
# (_p.h) stay behind: no public header includes one.
foreach(root Host Source)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${root}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel/${root}
        COMPONENT Development FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
endforeach()
install(FILES ${VANDREL_GENERATED_INCLUDE_DIR}/Host/core/Version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel/Host/core COMPONENT Development)

install(EXPORT VandrelTargets NAMESPACE Vandrel:: DESTINATION ${VANDREL_CMAKE_INSTALL_DIR} COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VandrelConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfig.cmake
    INSTALL_DESTINATION ${VANDREL_CMAKE_INSTALL_DIR}
    PATH_VARS VANDREL_PACKAGE_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VandrelConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VandrelConfigVersion.cmake
    DESTINATION ${VANDREL_CMAKE_INSTALL_DIR} COMPONENT Development)
