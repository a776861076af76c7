# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder. It holds both
# programs, the settings tool and their desktop files; the libraries come
# from Debian 12.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linktally)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Linktally developers")
set(CPACK_PACKAGE_CONTACT "The Linktally developers <linktally@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://linktally.github.io/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "connection time and cost meter for dial-up and metered links")
set(CPACK_PACKAGE_DESCRIPTION "\
Linktally sits in the system tray, times every pppd or NetworkManager
mobile broadband connection, prices it while it runs from weekday and hour
tariffs and the provider's free hours, warns at money or time limits and can
hang the line up. It logs every connection; the viewer Tallyscope lists,
totals, charts, exports and prints the log.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, \
libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), \
libqt6dbus6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6svg6 (>= 6.4), \
libsqlite3-0 (>= 3.35), qt6-qpa-plugins")
# Qt's own dialogs and buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ppp, network-manager")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
