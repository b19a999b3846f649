#!/usr/bin/env bash
# Packs the Windows build (build-windows, or the folder given) into
# kestrova-VERSION-windows-x64.zip beside the exes: kestrova.exe, kestrova-prep.exe, demo.sub
# and README.txt, whose lines end in CR LF for Notepad. Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
zip=$PWD/$build/kestrova-$version-windows-x64.zip

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$build/kestrova.exe" "$build/kestrova-prep.exe" "$staging/"
cp examples/demo.sub "$staging/"
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' data/windows/README.txt > "$staging/README.txt"
rm -f "$zip"
(cd "$staging" && zip -q -X "$zip" kestrova.exe kestrova-prep.exe demo.sub README.txt)
echo "$zip"
