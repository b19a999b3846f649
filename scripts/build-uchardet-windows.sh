#!/usr/bin/env bash
# Builds uchardet, which kestrova-prep guesses code pages with, as a static MinGW library from
# Debian's own source package, into build-windows/uchardet/install (found there by
# cmake/windows.cmake). Done once; delete build-windows/uchardet to build it again.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.0.7-1  # Debian 12's
root=$PWD/build-windows/uchardet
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
cmake -S "$root/source" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC=ON -DBUILD_BINARY=OFF \
  -DCMAKE_INSTALL_PREFIX="$root/install"
cmake --build "$root/build" -j8
cmake --install "$root/build"
