#!/usr/bin/env bash
# The page's figures (bench/web_figures.mjs) beside the Linux binary's (bench/platform_figures.py)
# in the same run: build/kestrova and build-web/kestrova.html must be built, tests/web's driver
# installed (scripts/test-web.sh does both of the latter).
#
#     bench/web_figures.sh [build/kestrova] [build-web/kestrova.html]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/kestrova}
page=${2:-$root/build-web/kestrova.html}
echo "== the Linux binary ($binary)"
/usr/bin/python3 "$root/bench/platform_figures.py" "$binary"
echo "== the page ($page)"
node "$root/bench/web_figures.mjs" "$page"
