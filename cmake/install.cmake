# What `cmake --install` puts under the prefix, and the two Debian packages made from the same files.
# The program finds its template and help pages in <prefix>/share/resmora from its own place in
# <prefix>/bin, so any prefix works and a prefix can be moved.
include(GNUInstallDirs)

# Two parts, each a package of its own: the program with everything it reads (component
# "program", package resmora), and the render plugin (component "render", package resmora-render),
# the one file that needs the web engine and its many packages. The program works without the
# plugin and says which package brings it when the preview or a PDF is asked for.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

install(TARGETS resmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The render plugin, loaded from <prefix>/lib/resmora/plugins on first use of the preview or the
# PDF; its package's Depends on the web engine come from it through dpkg-shlibdeps. It lies a folder
# below lib/resmora so that the package does not run ldconfig for a library nothing links.
if(RESMORA_BUILD_WEBENGINE)
  install(TARGETS resmora_render LIBRARY DESTINATION lib/resmora/plugins COMPONENT render)
endif()
# The compiler's .comment section says only which compiler built the program; Debian drops it.
function(resmora_drop_comment file component)
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                                  COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT ${component})
  endif()
endfunction()
resmora_drop_comment(${CMAKE_INSTALL_BINDIR}/resmora program)
if(RESMORA_BUILD_WEBENGINE)
  resmora_drop_comment(lib/resmora/plugins/libresmora_render.so render)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/looks DESTINATION ${CMAKE_INSTALL_DATADIR}/resmora)
install(FILES ${CMAKE_SOURCE_DIR}/data/RSQTemplate.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/resmora)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Help DESTINATION ${CMAKE_INSTALL_DATADIR}/resmora)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/spelling DESTINATION ${CMAKE_INSTALL_DATADIR}/resmora)

set(RESMORA_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
install(FILES ${RESMORA_DESKTOP_DIR}/${RESMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RESMORA_DESKTOP_DIR}/${RESMORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNG icons beside it, drawn at build time by the code that draws the window icon.
foreach(size IN LISTS RESMORA_ICON_SIZES)
  install(FILES ${RESMORA_ICON_DIR}/${size}x${size}/apps/${RESMORA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${RESMORA_DESKTOP_DIR}/${RESMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RESMORA_DESKTOP_DIR}/${RESMORA_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The manual page (written from --help at build time), the licence as Debian's machine-readable
# copyright file, the changelog compressed as Debian wants it (no name or time stamp in the gzip
# header, so the same source gives the same bytes), and lintian's overrides with their reasons.
# Each package carries its own copyright file, changelog and overrides, as Debian asks.
install(FILES ${PROJECT_BINARY_DIR}/resmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(RESMORA_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/data/debian)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${RESMORA_DEBIAN_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${RESMORA_DEBIAN_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
add_dependencies(resmora changelog)
# The overrides are named as debhelper names them: lintian-overrides for the first package,
# <package>.lintian-overrides for the others.
install(FILES ${RESMORA_DEBIAN_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/resmora)
install(FILES ${RESMORA_DEBIAN_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME resmora)
install(FILES ${RESMORA_DEBIAN_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/resmora-render COMPONENT render)
# Installing and packaging take what building the program made; they do not build the tests
# and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# `cpack -G DEB` in the build folder: resmora_<version>_<arch>.deb and
# resmora-render_<version>_<arch>.deb, installing under /usr. Each package's Depends are worked out
# from its own binaries by dpkg-shlibdeps (dpkg-dev): the engine's packages come only with
# resmora-render. The menu, icon and file-type caches are brought up to date by the triggers of
# desktop-file-utils, shared-mime-info and the icon theme, so the packages need no scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program render)
set(CPACK_PACKAGE_NAME resmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Resmora developers <maintainers@resmora.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://resmora.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME resmora)
# The first line is the summary, the rest the long description.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "CV writer with preview, PDF, looks, spelling and JSON Resume
Resmora leads one person through the six sections of a CV, one wizard page
each, shows which sections are complete, and saves the CV as a small text
file with an automatic backup. The fields you write words in check their
spelling as you type.

A preview beside the window shows the CV as it will be printed while you
type; the CV is built as a web page or exported as a PDF in one of three
looks (Classic, Modern, Compact) on A4 or Letter paper. CVs move to and from
JSON Resume, the open format that other CV tools read. Help pages and
examples are included.

The preview and the PDF need the package resmora-render (recommended).")
# The preview and the PDF are optional: they need the render plugin and with it the web engine.
# The pages are laid out for Liberation Sans metrics; other fonts still work. Help and the built
# CV are shown by xdg-open in the web browser: real browsers come first, since apt satisfies a
# virtual name alone with whatever provides it (on a system without a browser, a text editor). The
# spelling check's dictionaries; without them the program runs with spelling off.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS
    "resmora-render, fonts-liberation, xdg-utils, firefox-esr | chromium | www-browser | x-www-browser")
string(APPEND CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS ", hunspell-en-gb, hunspell-en-us")

set(CPACK_DEBIAN_RENDER_PACKAGE_NAME resmora-render)
set(CPACK_DEBIAN_RENDER_DESCRIPTION "CV writer Resmora: preview and PDF export
The render plugin of Resmora, a CV writer: it lays the CV out with Qt
WebEngine for Export PDF (also resmora --export-pdf) and for the preview
window beside the main window, which shows the printed pages with Qt Pdf.
Without it Resmora works as before, and says that this package is needed
when the preview or a PDF is asked for.")
# The plugin is built with the program and loaded only by it: the same version, nothing else.
set(CPACK_DEBIAN_RENDER_PACKAGE_DEPENDS "resmora (= ${PROJECT_VERSION})")
include(CPack)
