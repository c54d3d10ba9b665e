#!/usr/bin/env bash
# Records the ten tutorial animations (Resources/Tutorials/Tutorial0.gif ..
# Tutorial9.gif) from the real program under a private X server.
#
#   scripts/tutorials/record.sh BUILD_DIR [PAGE...]
#
# Each page starts the studio on fresh settings, checks a few pixels of the
# screen it expects (and stops, naming the page, when they differ), drives
# it with xdotool while ffmpeg captures a 960x540 crop at 15 fps, and turns
# the capture into a looping GIF (palettegen/paletteuse, then gifsicle -O3).
# Recording needs a display and minutes, so no build or CI run does it; the
# GIFs are committed.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "${1:?usage: record.sh BUILD_DIR [PAGE...]}" && pwd)"
shift
PAGES=("$@")
[ ${#PAGES[@]} -gt 0 ] || PAGES=(0 1 2 3 4 5 6 7 8 9)

bash "$ROOT/scripts/install-deps.sh" --recording

source "$HERE/lib.sh"
source "$HERE/pages.sh"

start_display
trap stop_all EXIT
for page in "${PAGES[@]}"; do
  echo "== page $page"
  "page$page"
  stop_program
done
