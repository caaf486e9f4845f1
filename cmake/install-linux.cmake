# What `cmake --install` puts under the prefix on Linux, and the .deb that `cpack -G DEB` makes
# of it: the program and picbatch-cli, the desktop entry and AppStream metainfo, the icon in the
# hicolor theme, and the man pages.
include(GNUInstallDirs)

install(TARGETS picbatch picbatch-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/linux/org.picbatch.picbatch.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/linux/org.picbatch.picbatch.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/picbatch-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME picbatch.png)
endforeach()
install(FILES resources/icons/picbatch.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES docs/picbatch.1 docs/picbatch-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME picbatch)
set(CPACK_PACKAGE_VENDOR "picbatch")
set(CPACK_PACKAGE_CONTACT "picbatch developers <picbatch@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch picture converter (BMP, JPEG, GIF, TIFF, PNG)")
set(CPACK_PACKAGE_DESCRIPTION
  "picbatch converts picture files in batch: list pictures one by one or a whole folder,\n"
  "pick an output format and a save folder, and every picture is written as 1.png, 2.png, ...\n"
  "by its place in the list, never replacing a file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries it links come from dpkg-shlibdeps; Qt's platform plugins and a font with the
# windows' Chinese characters are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
