# The packages: a Debian package and a .tar.gz of the same files, made by CPack from the build
# (cd BUILD && cpack -G DEB), and the list of install components the setup's payload is staged from.
# Included last, when every install rule is known.

# Every component, the setup's groups in the order it installs them: the uninstaller first, so that an
# installation cut short can always be taken away again.
get_cmake_property(VANDREL_COMPONENTS COMPONENTS)
set(VANDREL_SETUP_COMPONENTS Uninstall Documents Help Libraries Development Source Samples)
set(VANDREL_STAGED_COMPONENTS)
foreach(component IN LISTS VANDREL_SETUP_COMPONENTS)
    if(component IN_LIST VANDREL_COMPONENTS)
        list(APPEND VANDREL_STAGED_COMPONENTS ${component})
    endif()
endforeach()
foreach(component IN LISTS VANDREL_COMPONENTS)
    if(NOT component IN_LIST VANDREL_STAGED_COMPONENTS)
        list(APPEND VANDREL_STAGED_COMPONENTS ${component})
    endif()
endforeach()
string(REPLACE ";" "\n" VANDREL_COMPONENT_LINES "${VANDREL_STAGED_COMPONENTS}")
file(WRITE ${CMAKE_BINARY_DIR}/setup-components.txt "${VANDREL_COMPONENT_LINES}\n")
if(TARGET qxaSamples)
    add_dependencies(setup_payload qxaSamples)
endif()

# The packages hold what a system package manager installs: no uninstaller (the package manager removes
# packages) and no sources (Debian keeps those in source packages).
set(VANDREL_PACKAGED_COMPONENTS ${VANDREL_STAGED_COMPONENTS})
list(REMOVE_ITEM VANDREL_PACKAGED_COMPONENTS Uninstall Source)

set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VENDOR "The Vandrel authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Banded report engine and report component set for Qt 6")
set(CPACK_PACKAGE_DESCRIPTION "Vandrel prints invoices, letters, cheques and calendars from databases: \
text with merge fields, display formats, cheque amounts in words, calculated and coded fields, rich text, \
shapes and calendar grids, to PDF, PNG, printers, preview and archives. The package holds the vandrel \
program, the engine's libraries, the component set, headers, CMake and pkg-config files and the help.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VANDREL_HOMEPAGE})
set(CPACK_PACKAGE_CONTACT "The Vandrel authors <vandrel@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_COMPONENTS_ALL ${VANDREL_PACKAGED_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# Debug information stays in the build; the packages are a tenth of the size.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
# The dependencies are the packages that hold the libraries the programs and libraries are linked with,
# as dpkg-shlibdeps finds them; the Qt plugins they load by name come in addition.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql, libqt6sql6-mysql, libqt6sql6-odbc")

include(CPack)
