# What `cmake --install` puts under the prefix, and the Debian package made from the same files.
# The program finds its template and help pages in <prefix>/share/resmora from its own place in
# <prefix>/bin, so any prefix works and a prefix can be moved.
include(GNUInstallDirs)

install(TARGETS resmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The render plugin, loaded from <prefix>/lib/resmora/plugins on first use of the preview or the
# PDF; the package's Depends on the web engine come from it through dpkg-shlibdeps. It lies a folder
# below lib/resmora so that the package does not run ldconfig for a library nothing links.
install(TARGETS resmora_render LIBRARY DESTINATION lib/resmora/plugins)
# The compiler's .comment section says only which compiler built the program; Debian drops it.
if(CMAKE_OBJCOPY)
  foreach(binary IN ITEMS "${CMAKE_INSTALL_BINDIR}/resmora" "lib/resmora/plugins/libresmora_render.so")
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${binary}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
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
install(FILES ${PROJECT_BINARY_DIR}/resmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(RESMORA_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/data/debian)
set(RESMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/resmora)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${RESMORA_DEBIAN_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${RESMORA_DEBIAN_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
add_dependencies(resmora changelog)
install(FILES ${RESMORA_DEBIAN_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${RESMORA_DOC_DIR})
install(FILES ${RESMORA_DEBIAN_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME resmora)
# Installing and packaging take what building the program made; they do not build the tests
# and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# `cpack -G DEB` in the build folder: resmora_<version>_<arch>.deb installing under /usr. The
# package's Depends are worked out from the program's shared libraries by dpkg-shlibdeps
# (dpkg-dev). The menu, icon and file-type caches are brought up to date by the triggers of
# desktop-file-utils, shared-mime-info and the icon theme, so the package needs no scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME resmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Resmora developers <maintainers@resmora.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CV writer: six sections on wizard pages, built into an HTML CV")
# The summary is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Resmora leads one person through the six sections of a CV, one wizard page
each, shows which sections are complete, saves the CV as a small text file
with an automatic backup, and merges it into an HTML template that can be
shown in the web browser. Help pages and examples are included.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://resmora.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pages are laid out for Liberation Sans metrics; other fonts still work. Help and the built
# CV are shown by xdg-open in the web browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", xdg-utils, www-browser | x-www-browser")
# The spelling check's dictionaries; without them the program runs with spelling off.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", hunspell-en-gb, hunspell-en-us")
include(CPack)
