#!/usr/bin/env bash
# Builds uchardet, which kestrova-prep guesses code pages with, as a static library from
# Debian's own source package for the build folder `$1`: build-windows for MinGW or build-web
# for Emscripten, into $1/uchardet/install (found there by cmake/built_uchardet.cmake). Done
# once; delete $1/uchardet to build it again.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.0.7-1  # Debian 12's
folder=${1:?name the build folder: build-windows or build-web}
root=$PWD/$folder/uchardet
if [ -f "$root/install/lib/libuchardet.a" ]; then
  exit 0
fi

# apt-get source needs deb-src lines beside the deb ones; apt checks what it fetches against the
# archive's signed index.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! apt-get source --print-uris "uchardet=$version" > /dev/null 2>&1; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/kestrova-deb-src.sources > /dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/kestrova-deb-src.list > /dev/null
  fi
  $sudo apt-get update -qq
fi

rm -rf "$root"
mkdir -p "$root"
(cd "$root" && apt-get source --download-only "uchardet=$version" &&
  dpkg-source -x "uchardet_$version.dsc" source)
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC=ON -DBUILD_BINARY=OFF
  -DCMAKE_INSTALL_PREFIX="$root/install")
case "$folder" in
  build-windows)
    cmake -S "$root/source" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
      "${options[@]}"
    ;;
  build-web)
    export NODE_PATH=/usr/share/nodejs  # where Debian's emscripten finds its JavaScript modules
    emcmake cmake -S "$root/source" -B "$root/build" "${options[@]}"
    ;;
  *)
    echo "build-uchardet.sh: no target for the folder $folder" >&2
    exit 2
    ;;
esac
cmake --build "$root/build" -j6
cmake --install "$root/build"
