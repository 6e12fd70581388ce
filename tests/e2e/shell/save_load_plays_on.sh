#!/usr/bin/env bash
# A save taken mid-mission and loaded plays on as the game it was taken
# from. For two sample missions, the same scripted run is played twice from
# the same seed, side by side: once straight through, once saved at about
# tick 600 (the input file's "save" event) and loaded at once (the "load"
# event: the mission starts again and reads the file). 600 ticks after the
# save, the loaded game's state dump equals the unsaved run's at the same
# moment, object for object (the tick column aside: the world tick starts
# again). On a parting the first dumped tick that differs is shown.
# SAVE_MISSIONS="3" plays only the missions named.
#
# Missions 3 and 6 are played: the first one is won at tick 1033 (the -M run
# then ends), the second holds at tick 83 for a panel this input does not
# answer, and the fourth parts where a unit follows a cached path, which no
# save keeps (the loaded unit plans again).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
play() {  # mission, name, last tick, extra input lines...
  local mission=$1 name=$2 ticks=$3
  shift 3
  rm -rf "$work/$name" && cp -r "$work/sample" "$work/$name"
  { press_key 100 13; printf '%s\n' '200 order 5 900 850' "$@"; } | sort -n -s -k1,1 >"$work/in-$name.txt"
  (
    cd "$work/$name"
    e2e_game DOVRAK_CONFIG_DIR="$work/config-$name" DOVRAK_MAX_FRAMES=12000 DOVRAK_MAX_TICKS="$ticks" \
      DOVRAK_TRACE="$work/t-$name.txt" DOVRAK_INPUT="$work/in-$name.txt" DOVRAK_DUMP="$work/d-$name.txt" \
      DOVRAK_DUMP_EVERY=1
    E2E_NAME="mission $mission, $name" e2e_run -G1 -M"$mission"
  )
}
# The dumped lines of one tick, the tick column dropped; with "after" only
# those past the load (where the tick column first goes back).
at_tick() {  # dump, tick, [after]
  awk -v t="$2" -v a="${3:-}" '$1 < last { after = 1 } { last = $1 } (a == "" || after) && $1 == t { $1 = ""; print }' "$1"
}
for mission in ${SAVE_MISSIONS:-3 6}; do
  # The unsaved run goes past the save's tick + 600; the saved run stops 700
  # ticks into the loaded game (the save comes before tick 690).
  play "$mission" "plain$mission" 1300 &
  plain=$!
  # The frame of the save: the missions run at different ticks per frame.
  at=1420
  [ "$mission" != 6 ] || at=1300
  play "$mission" "saved$mission" 700 "$at save 0" "$((at + 20)) load 0"
  wait $plain
  t="$work/t-saved$mission.txt"
  in_order "$t" '^mission-start' '^file-saved data.gamesave.game01.sav' '^mission-start' '^file-loaded data.gamesave.game01.sav'
  ! grep -q '^save-refused' "$t" || { echo "the save was refused"; cat "$t"; exit 1; }
  loaded_as_saved "$work/d-saved$mission.txt.saved" "$work/d-saved$mission.txt.loaded"
  saved=$(awk 'NR == 1 { print $1 }' "$work/d-saved$mission.txt.saved")
  loaded=$(awk 'NR == 1 { print $1 }' "$work/d-saved$mission.txt.loaded")
  [ "$saved" -ge 300 ] && [ "$saved" -le 690 ] || { echo "mission $mission saved at tick $saved, not near 600"; exit 1; }
  at_tick "$work/d-plain$mission.txt" $((saved + 600)) >"$work/plain.txt"
  at_tick "$work/d-saved$mission.txt" $((loaded + 600)) after >"$work/loaded.txt"
  [ -s "$work/plain.txt" ] || { echo "mission $mission: the unsaved run has no tick $((saved + 600))"; exit 1; }
  cmp -s "$work/plain.txt" "$work/loaded.txt" || {
    echo "mission $mission: the loaded game parted from the unsaved one (saved at tick $saved):"
    for k in $(seq 1 600); do
      at_tick "$work/d-saved$mission.txt" $((loaded + k)) after >"$work/l.txt"
      [ -s "$work/l.txt" ] || continue
      at_tick "$work/d-plain$mission.txt" $((saved + k)) >"$work/p.txt"
      cmp -s "$work/p.txt" "$work/l.txt" || { echo "first at tick $((saved + k)) (loaded tick $((loaded + k))):"; diff "$work/p.txt" "$work/l.txt" | head; break; }
    done
    exit 1
  }
  echo "mission $mission: saved at tick $saved, alike 600 ticks on ($(wc -l <"$work/plain.txt") objects)"
done
echo ok
