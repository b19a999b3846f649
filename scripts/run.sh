#!/usr/bin/env bash
# Installs what is missing, builds, and runs the reader on the given file and frame rate, or on
# examples/demo.sub.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display here (DISPLAY is not set), so the reader's window cannot open." >&2
  echo "run.sh: built $root/build/kestrova; run it on a desktop, or under xvfb-run." >&2
  exit 1
fi
[ $# -gt 0 ] || set -- "$root/examples/demo.sub"
exec "$root/build/kestrova" "$@"
