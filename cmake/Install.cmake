# What `cmake --install` puts in place: the program, the host's libraries, the component set in the
# package folder the host looks in, the public headers, and a CMake package so that another project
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

# Headers keep their paths from the source root (#include "Host/report/Report.h"). Installed are the
# headers an application builds against: building a report in code or loading a template, feeding it
# data, printing it, showing the preview and the designer window, and starting or loading the component
# set. The engine's layers are public as folders, less their private headers (_p.h) and the inner parts
# of the PDF writer; of the scripting language, the preview, the designer and the component set only the files named. The
# designer's and the editors' insides stay behind. A public header includes only installed headers:
# scripts/check-installed-headers.sh holds every install to that.
set(VANDREL_PUBLIC_HEADER_FOLDERS
    Host/core Host/model Host/events Host/data Host/template Host/text Host/report Host/output)
set(VANDREL_PRIVATE_HEADER_NAMES
    FileDescriptor.h        # core: a POSIX descriptor holder of the file writers
    DrawCommandPool.h       # output: the engine's recycling of draw commands
    PdfDocument.h PdfFile.h PdfFont.h PdfOutline.h PdfPaintEngine.h # output: our own PDF writer
    GlyphRunSink.h          # text: how the PDF writer receives glyphs
    ReportWizardLayout.h)   # report: what the designer's report wizard builds
set(VANDREL_PUBLIC_HEADERS
    Host/preview/PreviewPages.h
    Host/preview/PreviewWindow.h
    Host/designer/DesignDocument.h
    Host/designer/DesignerWindow.h
    Host/script/ScriptLanguage.h
    Host/script/ScriptRun.h
    Source/VandrelExport.h
    Source/VandrelRT.h
    Source/VandrelStrings.h
    Source/VandrelTypes.h
    Source/VandrelUtility.h
    Source/calendar/QxCalendarDataSet.h
    Source/calendar/VandrelCalendarControls.h
    Source/components/VandrelControls.h
    Source/components/VandrelDrawRichText.h
    Source/controls/QxCustomColorHolder.h
    Source/pipes/VandrelPipes.h)

set(private_header_patterns PATTERN "*_p.h" EXCLUDE)
foreach(name IN LISTS VANDREL_PRIVATE_HEADER_NAMES)
    list(APPEND private_header_patterns PATTERN ${name} EXCLUDE)
endforeach()
foreach(folder IN LISTS VANDREL_PUBLIC_HEADER_FOLDERS)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel/${folder}
        COMPONENT Development FILES_MATCHING PATTERN "*.h" ${private_header_patterns})
endforeach()
foreach(header IN LISTS VANDREL_PUBLIC_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel/${folder}
        COMPONENT Development)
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
