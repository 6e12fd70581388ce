#!/usr/bin/env bash
# -L1 runs the model viewer headless: L opens the picker, the keys type the
# sample ASE model's name and Enter loads it (the save question is answered
# No), Ctrl with a right-button drag zooms in, R turns it a quarter, A animates it through its keyframes, S saves it
# as BSE through the picker (Yes to creating it), Escape quits. The trace shows the picks, the
# question and the save; the capture shows the model over the grid, and the
# saved BSE holds the four keyframes.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
cd "$work/sample"

frame=3
events=()
type_path() {  # back to data\ from the picker's folder (data\maps\, then the last one), then the rest
  for ((i = 0; i < $2; i++)); do tap_key 8; done
  local text=$1 c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      '\') tap_key 220 ;;
      .) tap_key 190 ;;
      *) tap_key "$(printf '%d' "'$(tr a-z A-Z <<<"$c")")" ;;
    esac
  done
  tap_key 13
}
tap_key 76                     # L
type_path 'models\chopperase.ase' 5
frame=$((frame + 4))
# Ctrl with the right button dragged 256 pixels left: zoom 1 + 4.
events+=("$frame key-down 17" "$frame move 400 300" "$((frame + 1)) button-down right" "$((frame + 2)) move 300 300"
         "$((frame + 3)) move 200 300" "$((frame + 4)) move 144 300" "$((frame + 5)) button-up right"
         "$((frame + 6)) key-up 17")
frame=$((frame + 8))
tap_key 82                     # R
events+=("$frame key-down 65") # A held for eight frames
frame=$((frame + 8))
events+=("$frame key-up 65")
frame=$((frame + 2))
# The save picker asks before it creates a file: this answer is its Yes.
events+=("$frame answer yes")
tap_key 83                     # S
type_path 'models\climb.bse' 7
frame=$((frame + 4))
events+=("$frame key-down 27")
printf '%s\n' "${events[@]}" >"$work/input.txt"

e2e_headless DOVRAK_MAX_FRAMES=2000 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=5 \
  DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run -L1 2>"$work/stderr.txt"

[ -f data/models/climb.BSE ] || { echo "no BSE written"; ls data/models | head -50; exit 1; }
# The header: BSE1, then the counts; the keyframe count is 4.
[ "$(od -An -tu4 -j12 -N4 data/models/climb.BSE | tr -d ' ')" = 4 ] || { echo "keyframes not saved"; exit 1; }
# A frame with the model shown around the model's point (320, 240).
last=$(ls "$work/frames" | tail -1)
[ -n "$last" ] || { echo "no frames"; exit 1; }
python3 - "$work/frames" <<'PY'
import sys
from frames import captures, count, rows
best = max((count(rows(f)[2], 220, 140, 420, 340, lambda p: p not in (0, 0x63)) for f in captures(sys.argv[1])),
           default=0)
# Neither black nor the grid's colour: the chopper.
if best < 800:
    sys.exit("no frame shows the model (%d pixels)" % best)
PY
expect_trace "$work" "$work/trace.txt"
echo ok
