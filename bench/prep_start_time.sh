#!/usr/bin/env bash
# Times `kestrova-prep convert` on a two-hour film's SubRip file (1,500 cues, CR LF, tags),
# program start included, with hyperfine (scripts/install-deps.sh bench-packages.txt).
#   bench/prep_start_time.sh [build/kestrova-prep]
set -euo pipefail
binary=$(realpath "${1:-build/kestrova-prep}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/film.srt" <<'PYTHON'
import sys

def stamp(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)

with open(sys.argv[1], "w", newline="") as out:
    for cue in range(1500):
        start = 1000 + cue * 4800
        out.write(f"{cue + 1}\r\n{stamp(start)} --> {stamp(start + 3000)}\r\n"
                  f"<i>Line {cue} of the film</i>\r\nand its second line.\r\n\r\n")
PYTHON
cd "$work"
hyperfine -N --warmup 3 --runs 50 "$binary convert film.srt -o film.sub --force"
