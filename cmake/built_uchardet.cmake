# uchardet built from Debian's source package for a target other than the build machine's
# (scripts/build-uchardet.sh): pkg-config and the find commands look there, and never at the
# build machine's libraries.
set(KESTROVA_UCHARDET_PREFIX ${PROJECT_BINARY_DIR}/uchardet/install)
list(APPEND CMAKE_FIND_ROOT_PATH ${KESTROVA_UCHARDET_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${KESTROVA_UCHARDET_PREFIX}/lib/pkgconfig)
