#!/usr/bin/env bash
# Installs what building the reader needs and builds the programs alone, without tests or
# benchmarks, as a Release build in build-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run-packages.txt
cmake -S "$root" -B "$root/build-run" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKESTROVA_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-run" -j"${KESTROVA_JOBS:-$(nproc)}"
