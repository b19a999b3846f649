#!/usr/bin/env bash
# Installs what is missing and cross-compiles build-windows/kestrova.exe and kestrova-prep.exe,
# 64-bit Windows programs that need nothing beside them, with their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows-packages.txt
bash scripts/build-uchardet.sh build-windows
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j8
