#!/usr/bin/env bash
# Builds build-web/kestrova.html (scripts/build-web.sh) and runs its tests in Debian's Chromium,
# headless, driven by puppeteer-core from tests/web/package-lock.json, which downloads no
# browser; the Linux programs are built beside it (scripts/build-programs.sh). Screenshots of
# the start page, a subtitle and a conversion go to build-web/web-screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
# The page's cue sheet is held to the one the Linux kestrova-prep writes (build-run/).
bash scripts/build-programs.sh
# The machine's Node.js may bring its own npm; Debian's otherwise.
command -v npm > /dev/null || bash scripts/install-deps.sh web-npm-packages.txt
export PUPPETEER_SKIP_DOWNLOAD=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
size=$(stat -c %s build-web/kestrova.html)
echo "kestrova.html: $size bytes"
if [ "$size" -ge $((4 * 1024 * 1024)) ]; then
  echo "kestrova.html is 4 MB or more" >&2
  exit 1
fi
(cd tests/web && node --test --test-concurrency=1 reader.test.mjs prep.test.mjs)
