# The Debian package: `cpack -G DEB` in the build folder makes
# quorin_<version>_amd64.deb of what `cmake --install` puts into /usr.
# The version is the top entry of the changelog, so that the two never differ.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog QUORIN_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QUORIN_CHANGELOG_TOP MATCHES "^quorin \\(([0-9][0-9A-Za-z.+~]*)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry for quorin")
endif()
set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorin)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer is the one who signed the changelog's top entry.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog QUORIN_CHANGELOG_SIGNATURE
  REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" CPACK_DEBIAN_PACKAGE_MAINTAINER
  "${QUORIN_CHANGELOG_SIGNATURE}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds what the programs link; the font libraries and SDL
# (for sound) are opened at run time, so they and the fonts the dialogs are
# set in are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libfreetype6, libfontconfig1, libsdl2-2.0-0, fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xss-lock | xautolock, xscreensaver")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of stars, a turning emblem and rising banners")
# The extended description; CPack puts the summary above it and the dots
# into its empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quorin is the Windows 3.1 screen saver of Quorin GmbH, rebuilt for X11: a
hundred stars fly out of the screen centre, the company emblem turns and
drifts across the screen, text banners rise and sink, and now and then a
short sound plays. All its texts are German, as they were.

With password protection on, quorin /s locks the screen: a guardian process
keeps it covered and the input grabbed, and restarts the show should it
crash. quorin /c sets protection, sound and the password. The program
quorin-hack runs the show as a display mode of XScreenSaver.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
