#!/usr/bin/env bash
# Builds kestrova.exe and its tests (scripts/build-windows.sh) and runs them: the unit tests
# under Wine, the exe's import check and the end-to-end tests of the exe under Wine. The Wine
# prefix is made afresh under build-windows on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
rm -rf build-windows/wineprefix
# Each test runs once: tests/win32/run_under_wine.py runs again only a Wine process that ended
# without running the program, and says so in the test's output.
ctest --test-dir build-windows --output-on-failure -j8
