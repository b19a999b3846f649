#!/usr/bin/env bash
# Installs the Debian packages of the given lists in scripts/ that are not installed yet, and
# what they depend on but not what they merely recommend; with no list named, those of every
# list the tests need (building, packaging and testing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- run-packages.txt package-packages.txt packages.txt
mapfile -t wanted < <(for list in "$@"; do grep -v '^\s*#' "$here/$list"; done | awk 'NF {print $1}')
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
