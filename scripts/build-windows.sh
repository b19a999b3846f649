#!/usr/bin/env bash
# Installs what is missing and cross-compiles build-windows/kestrova.exe, a 64-bit Windows
# program that needs nothing beside it, with its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows-packages.txt
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
