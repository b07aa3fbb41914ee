# The Debian package, made by CPack from the install rules (scripts/package.sh):
# glyphsmith_VERSION_ARCH.deb, installed under /usr. Its run-time dependencies
# are found by dpkg-shlibdeps from the libraries the programs link (Qt 6,
# libzip, X11, ...) and named by package, plus what is loaded at run time and
# not linked: Qt's window-system plugins and its translations of the
# standard dialogs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphsmith)
set(CPACK_PACKAGE_VENDOR "Glyphsmith")
set(CPACK_PACKAGE_CONTACT "Glyphsmith developers <glyphsmith@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the conventional signs of topographic maps")
set(CPACK_PACKAGE_DESCRIPTION
    "Glyphsmith edits symbol libraries (.glb): the area fills, point signs and line styles with which a GIS draws a topographic map. It comes with glbtool, its command-line companion (convert, export, print, thumbnails), and updater, which installs update archives.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# The file type, menu entry and icons are picked up by the triggers of these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
