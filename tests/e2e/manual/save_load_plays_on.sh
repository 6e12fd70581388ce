#!/usr/bin/env bash
# Run by hand (bash tests/e2e/manual/save_load_plays_on.sh BUILD): about ten
# minutes a mission. Not yet passing: mission 4's engineer parts 600 ticks
# after the load, and mission 1's unsaved run ends at world tick 1033.
# A save taken mid-mission and loaded plays on as the game it was taken
# from. For two sample missions, the same scripted run is played twice from
# the same seed: once straight through, once saved at about tick 600 (the
# input file's "save" event) and loaded at once (the "load" event: the
# mission starts again and reads the file). 600 ticks after the save, the
# loaded game's state dump equals the unsaved run's at the same moment,
# object for object (the tick column aside: the world tick starts again).
# SAVE_MISSIONS="1" plays only the missions named.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
play() {  # mission, name, extra input lines...
  local mission=$1 name=$2
  shift 2
  { press_key 100 13; printf '%s\n' '200 order 5 900 850' "$@"; } | sort -n -s -k1,1 >"$work/in-$name.txt"
  rm -rf data/gamesave
  e2e_game DOVRAK_MAX_FRAMES=12000 DOVRAK_MAX_TICKS=2000 DOVRAK_TRACE="$work/t-$name.txt" \
    DOVRAK_INPUT="$work/in-$name.txt" DOVRAK_DUMP="$work/d-$name.txt" DOVRAK_DUMP_EVERY=1
  e2e_run -G1 -M"$mission"
}
for mission in ${SAVE_MISSIONS:-1 2}; do
  play "$mission" "plain$mission"
  play "$mission" "saved$mission" '1420 save 0' '1440 load 0'
  t="$work/t-saved$mission.txt"
  in_order "$t" '^mission-start' '^file-saved data.gamesave.game01.sav' '^mission-start' '^file-loaded data.gamesave.game01.sav'
  ! grep -q '^save-refused' "$t" || { echo "the save was refused"; cat "$t"; exit 1; }
  loaded_as_saved "$work/d-saved$mission.txt.saved" "$work/d-saved$mission.txt.loaded"
  saved=$(awk 'NR == 1 { print $1 }' "$work/d-saved$mission.txt.saved")
  loaded=$(awk 'NR == 1 { print $1 }' "$work/d-saved$mission.txt.loaded")
  [ "$saved" -ge 300 ] && [ "$saved" -le 690 ] || { echo "mission $mission saved at tick $saved, not near 600"; exit 1; }
  # The unsaved run 600 ticks after the save, and the loaded run 600 ticks
  # after the load (the lines past the first drop of the tick column).
  awk -v t=$((saved + 600)) '$1 == t { $1 = ""; print }' "$work/d-plain$mission.txt" >"$work/plain.txt"
  awk -v t=$((loaded + 600)) '$1 < last { after = 1 } { last = $1 } after && $1 == t { $1 = ""; print }' \
    "$work/d-saved$mission.txt" >"$work/loaded.txt"
  [ -s "$work/plain.txt" ] || { echo "mission $mission: the unsaved run has no tick $((saved + 600))"; exit 1; }
  cmp -s "$work/plain.txt" "$work/loaded.txt" || {
    echo "mission $mission: the loaded game parted from the unsaved one (saved at tick $saved):"
    diff "$work/plain.txt" "$work/loaded.txt" | head
    exit 1
  }
  echo "mission $mission: saved at tick $saved, alike 600 ticks on ($(wc -l <"$work/plain.txt") objects)"
done
echo ok
