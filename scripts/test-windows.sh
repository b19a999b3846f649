#!/usr/bin/env bash
# Builds kestrova.exe and its tests (scripts/build-windows.sh) and runs them: the unit tests
# under Wine, the exe's import check and the end-to-end tests of the exe under Wine. The Wine
# prefix is made afresh under build-windows on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
rm -rf build-windows/wineprefix
# A Wine process among many started at once now and then ends at once without running the
# program and without a word; such a test is run again, up to three times in all. A real
# failure fails every time.
ctest --test-dir build-windows --output-on-failure -j"$(nproc)" --repeat until-pass:3
