# `cpack -G DEB` in a Release build gives kestrova_VERSION_amd64.deb (scripts/package.sh).
# Its Depends come from the libraries the installed binaries link (dpkg-shlibdeps); only the
# faces, which no binary links, are named by hand.
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VENDOR Kestrova)
set(CPACK_PACKAGE_CONTACT "Kestrova developers <developers@kestrova.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://kestrova.org)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtitle reader that keeps time in video frames")
set(CPACK_PACKAGE_DESCRIPTION "Kestrova shows subtitles in sync beside a film that plays \
elsewhere: it loads a frame-based subtitle file (.sub) and works as a stopwatch counted in \
video frames.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)

include(CPack)
