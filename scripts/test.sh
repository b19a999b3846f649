#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the Release build, then its Debian
# package installed, run and purged again, the Windows build and its tests under Wine
# (build-windows), the page kestrova.html and its tests in headless Chromium (build-web), a
# short run of each fuzz target (build-fuzz), the whole suite again under
# ASan+UBSan (build-asan), and kestrova-prep's tests under ThreadSanitizer (build-tsan). Any
# failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
package=$(bash scripts/package.sh build)
bash tests/package/install_test.sh "$package"
bash scripts/test-windows.sh
bash scripts/test-web.sh

# The whole suite, end-to-end tests included, built with the sanitizers `$2` in `$1`.
test_sanitized() {
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_SANITIZE="$2" \
    -DKESTROVA_BENCHMARKS=OFF
  cmake --build "$1" -j"$jobs"
  ctest --test-dir "$1" --output-on-failure -j"$jobs"
}
bash scripts/fuzz.sh 30s

test_sanitized build-asan address,undefined

# kestrova-prep lays out a large file on several threads: its tests once more under
# ThreadSanitizer.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_SANITIZE=thread \
  -DKESTROVA_BENCHMARKS=OFF
cmake --build build-tsan -j"$jobs" --target kestrova_prep_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/prep/kestrova_prep_tests
