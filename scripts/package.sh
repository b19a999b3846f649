#!/usr/bin/env bash
# Makes the Debian package with cpack from the Release build in the given folder, or from
# build-run (the programs alone, built first), and prints the path of the package:
# BUILD/kestrova_VERSION_amd64.deb. Everything else it says goes to stderr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
{
  bash "$root/scripts/install-deps.sh" package-packages.txt
  if [ $# -gt 0 ]; then
    build=$(cd "$1" && pwd)
    cmake --build "$build" -j"$(nproc)"
  else
    build=$root/build-run
    bash "$root/scripts/build-programs.sh"
  fi
  rm -f "$build"/kestrova_*.deb
  (cd "$build" && cpack -G DEB)
} >&2
ls "$build"/kestrova_*_amd64.deb
