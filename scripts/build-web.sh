#!/usr/bin/env bash
# Installs what is missing and builds build-web/kestrova.html: the reader and kestrova-prep as
# WebAssembly with the faces, in one page that opens offline in any browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web-packages.txt
export NODE_PATH=/usr/share/nodejs  # where Debian's emscripten finds its JavaScript modules
bash scripts/build-uchardet.sh build-web
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKESTROVA_BENCHMARKS=OFF
cmake --build build-web -j"${KESTROVA_JOBS:-$(nproc)}"
