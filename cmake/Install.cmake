# cmake --install: the program in bin/, its content in share/roadcrew/ (where the installed
# program looks for it), the launcher, the icon at the hicolor sizes, the AppStream metainfo
# and the man page.

set(RC_HOMEPAGE "https://roadcrew.example.org" CACHE STRING
    "The project's home page, named in the AppStream metainfo")
set(RC_SCREENSHOT_URL "${RC_HOMEPAGE}/screenshots" CACHE STRING
    "Where the screenshots the AppStream metainfo names are published")

set(rc_data ${CMAKE_SOURCE_DIR}/data)
configure_file(${rc_data}/org.roadcrew.Roadcrew.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/org.roadcrew.Roadcrew.metainfo.xml @ONLY)
configure_file(${rc_data}/roadcrew.6 ${CMAKE_BINARY_DIR}/data/roadcrew.6 @ONLY)

install(TARGETS roadcrew RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/roadcrew
        PATTERN "*.md" EXCLUDE)
install(FILES ${rc_data}/org.roadcrew.Roadcrew.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/org.roadcrew.Roadcrew.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${rc_data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/data/roadcrew.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
