#!/usr/bin/env bash
# Builds kestrova.exe, kestrova-prep.exe and their tests (scripts/build-windows.sh), packs the
# zip and the installer (scripts/package-windows.sh) and runs the tests: the unit tests under
# Wine, the exes' import checks, the end-to-end tests of the exe, of the unpacked zip and of the
# installer (installed, used and uninstalled in a Wine prefix of its own) under Wine, and
# kestrova-prep.exe's output beside the Linux build's (in build/, built here when missing) on
# every prep fixture. The Wine prefix is made afresh under build-windows on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
bash scripts/package-windows.sh
rm -rf build-windows/wineprefix
# Each test runs once: tests/win32/run_under_wine.py runs again only a Wine process that ended
# without running the program, and says so in the test's output.
status=0
ctest --test-dir build-windows --output-on-failure -j8 || status=$?
grep -h '^run_under_wine:' build-windows/Testing/Temporary/LastTest.log || true
[ "$status" -eq 0 ] || exit "$status"

# The prefix the tests made, with the reader's faces in it, serves the comparison too.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j8 --target kestrova-prep write_prep_fixtures
fixtures=build-windows/prep-comparison
rm -rf "$fixtures"
build/tests/prep/write_prep_fixtures "$fixtures/fixtures"
WINEPREFIX=$PWD/build-windows/wineprefix python3 -B tests/win32/compare_prep_outputs.py \
  --linux build/kestrova-prep --windows build-windows/kestrova-prep.exe --scratch "$fixtures/runs" \
  "$fixtures/fixtures" tests/prep/fixtures fuzz/corpus/subtitle_loader
