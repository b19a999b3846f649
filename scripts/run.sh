#!/usr/bin/env bash
# Installs what building and running the reader needs (run-packages.txt), builds the programs
# alone in build-run, and runs the reader on the given file and frame rate, or on
# examples/demo.sub.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-programs.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display here (DISPLAY is not set), so the reader's window cannot open." >&2
  echo "run.sh: built $root/build-run/kestrova; run it on a desktop, or under xvfb-run." >&2
  exit 1
fi
[ $# -gt 0 ] || set -- "$root/examples/demo.sub"
exec "$root/build-run/kestrova" "$@"
