#!/usr/bin/env bash
# The sample mission (-M1) is saved while a tank drives across the map (the
# input file's "save" event writes game01.sav), then that save is loaded
# (the "load" event, as a row chosen on the save and load screen): the
# mission ends, starts again and reads the file. The state dump written right
# after loading equals the dump written at the moment of saving, object by
# object (the tick column aside: the world tick starts again). The game then
# plays on: the tank, mid-way in the saved game, drives on to its goal, and
# the mission comes to its end.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
{
  press_key 100 13
  printf '%s\n' '200 order 5 900 850' '300 save 0' '320 load 0'
  # The mission no longer ends by itself: its forces are stood down.
  press_key 2300 27
  press_key 2320 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=2500 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_DUMP="$work/dump.txt" DOVRAK_DUMP_EVERY=25 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=50
e2e_run -G1 -M1
[ -n "${DOVRAK_E2E_KEEP:-}" ] && cp -r "$work/frames" "$work"/trace.txt "$work"/dump.txt* "$DOVRAK_E2E_KEEP"/
t="$work/trace.txt"
in_order "$t" '^mission-start' '^order 5 900 850 -> 1' '^file-saved data.gamesave.game01.sav' \
  '^mission-start' '^file-loaded data.gamesave.game01.sav' '^mission-outcome' '^quit 0'
! grep -q '^save-refused' "$t" || { echo "the save was refused"; cat "$t"; exit 1; }
[ -f data/gamesave/game01.sav ] || { echo "no game01.sav"; ls -R data/gamesave; exit 1; }
[ ! -e data/gamesave/game01.sav.new ] || { echo "the temporary file was left"; exit 1; }
# The world as loaded is the world as saved, field by field.
loaded_as_saved "$work/dump.txt.saved" "$work/dump.txt.loaded"
# The tank was mid-way when saved (it had left 300 500 for 900 850) ...
awk '$1 == 5 && ($5 > 320 || $6 > 520) && $5 < 880 { ok = 1 } END { exit !ok }' "$work/saved.txt" ||
  { echo "the tank was not on its way when saved:"; awk '$1 == 5' "$work/saved.txt"; exit 1; }
# ... and after the load it goes on playing: it reaches its new goal.
# ... and after the load it goes on to 900 850 (the dumps after the load are
# those past the first line of a lower tick).
awk 'function abs(v) { return v < 0 ? -v : v } $1 < last { loaded = 1 } { last = $1 }
  loaded && $2 == 5 && abs($6 - 900) <= 8 && abs($7 - 850) <= 8 { ok = 1 } END { exit !ok }' "$work/dump.txt" ||
  { echo "the tank never reached 900 850 after the load:"; awk '$2 == 5' "$work/dump.txt" | tail -3; exit 1; }
ls "$work/frames" | grep -q tga || { echo "no frames captured"; exit 1; }
echo ok
