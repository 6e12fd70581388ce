#!/usr/bin/env bash
# A game saved in one run is loaded from the front end of the next. The
# first run plays the sample mission (-M1), sends a tank on its way and saves
# into game01.sav (the input file's "save" event). The second run starts at
# the main menu: CAMPAIGN, then the campaign page's "Load a saved game" link
# opens the save and load screen in load-only mode, a click on the saved row
# and Y load it, and the mission starts with the saved world: the dump
# written right after the load equals the dump written at the save, object
# by object (the tick column aside). A capture of the screen with the saved
# row under the pointer is compared with the screen's art and kept as
# build/e2e-artifacts/save_load_screen.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
{
  press_key 100 13
  printf '%s\n' '200 order 5 900 850' '300 save 0'
} > "$work/save-input.txt"
# Buttons and links where tools/sample/sample_front_end.cpp puts them; the saved row
# where the save and load screen lists it (x 404, baseline 134).
{
  click_at 10 400 218
  click_at 40 640 462
  printf '%s\n' '60 move 450 130' '82 button-down left' '84 button-up left'
  press_key 100 89
} > "$work/load-input.txt"
cd "$work/sample"
e2e_game
run() {  # name, input, frames, options...
  local name=$1 input=$2 frames=$3
  shift 3
  DOVRAK_TRACE="$work/$name-trace.txt" DOVRAK_INPUT="$input" DOVRAK_DUMP="$work/$name-dump.txt" \
    DOVRAK_MAX_FRAMES=$frames E2E_NAME=$name e2e_run "$@"
}
run save "$work/save-input.txt" 350 -G1 -M1
[ -f data/gamesave/game01.sav ] || { echo "no game01.sav"; cat "$work/save-trace.txt"; exit 1; }
DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=1 run load "$work/load-input.txt" 400
[ -n "${DOVRAK_E2E_KEEP:-}" ] && cp -r "$work/frames" "$work"/*trace.txt "$work"/*dump.txt* "$DOVRAK_E2E_KEEP"/
t="$work/load-trace.txt"
in_order "$t" '^page data.idc.gamesel.campaign.swt' '^page-link 11 ' '^screen save-load load-only' \
  '^popup Load Game File?' '^screen save-load closed 2' '^mission-start 0' \
  '^file-loaded data.gamesave.game01.sav' '^mission-setup 0' '^quit 0'
! grep -q '^save-refused' "$t" || { echo "the save was refused"; cat "$t"; exit 1; }
# The world as loaded is the world as saved, field by field.
loaded_as_saved "$work/save-dump.txt.saved" "$work/load-dump.txt.loaded"
# The screen with the pointer over the saved row, before the click.
frame="$work/frames/frame-000075.tga"
[ -f "$frame" ] || { echo "no frame 75: $(ls "$work/frames" | sed -n '70,80p')"; exit 1; }
keep_artifact "$frame" save_load_screen.tga
python3 - "$frame" "$work/sample/data" <<'PY'
import sys
from frames import colours as targa
frame, data = sys.argv[1], sys.argv[2]
w, h, px = targa(frame)
assert (w, h) == (800, 600), (w, h)
_, _, back = targa(data + '/tgas/saveback.tga')
# The background around the list, untouched.
for y in list(range(40, 110)) + list(range(420, 550)):
    assert px[y * w:y * w + 390] == back[y * w:y * w + 390], 'row %d is not the background' % y
# The saved row under the pointer: red text (240, 40, 40) in the list's first line.
red = sum(1 for y in range(120, 136) for x in range(404, 700)
          if (px[y * w + x] >> 10) & 31 >= 24 and (px[y * w + x] >> 5) & 31 < 12 and px[y * w + x] & 31 < 12)
assert red > 60, 'the hovered row shows only %d red pixels' % red
# Load-only: no empty row below it, the list's second line is background
# but for the pointer's arrow, which reaches 16 pixels right of and below its
# point at 450, 130.
assert all(px[y * w + x] == back[y * w + x] for y in range(140, 156) for x in range(404, 700)
           if not (450 <= x < 466 and y < 146)), 'a second row is shown'
PY
expect_trace "$work" "$work/save-trace.txt" "$t"
echo ok
