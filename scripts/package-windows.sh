#!/usr/bin/env bash
# Packs the Windows build (build-windows, or the folder given) into
# kestrova-VERSION-windows-x64.zip and the installer kestrova-VERSION-windows-x64.msi (made by
# wixl from data/windows/kestrova.wxs) beside the exes: kestrova.exe, kestrova-prep.exe, demo.sub
# and README.txt, whose lines end in CR LF and which begins with a byte-order mark, so that
# Notepad before Windows 10 1903 reads it as UTF-8. Prints the zip's path, then the installer's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
zip=$PWD/$build/kestrova-$version-windows-x64.zip
msi=$PWD/$build/kestrova-$version-windows-x64.msi

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$build/kestrova.exe" "$build/kestrova-prep.exe" "$staging/"
cp examples/demo.sub "$staging/"
{ printf '\357\273\277'; sed -e "s/@VERSION@/$version/" -e 's/$/\r/' data/windows/README.txt; } \
  > "$staging/README.txt"
rm -f "$zip"
(cd "$staging" && zip -q -X "$zip" kestrova.exe kestrova-prep.exe demo.sub README.txt)
rm -f "$msi"
cp data/windows/kestrova.wxs "$staging/"
(cd "$staging" && wixl -a x64 -D Version="$version" -o "$msi" kestrova.wxs)
echo "$zip"
echo "$msi"
