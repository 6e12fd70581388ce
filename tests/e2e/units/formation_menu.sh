#!/usr/bin/env bash
# Formations chosen with the mouse in the sample mission (-M1): a drag box
# over the two tanks selects the group, the deploy panel shows the formation
# menu open with the land row of icons, and a click on "3 Abreast" chooses it:
# the menu closes and both tanks are ordered to their places in the
# formation (order 3 in the dumps, and they move). Two runs give the same
# dumps. A frame with the menu open is kept as
# build/e2e-artifacts/formation_menu.tga, one after the choice as
# formation_chosen.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The tanks stand at world (300, 500) and (340, 520), on screen 18 pixels
# lower (the menu bar). The deploy panel's origin is (-156, 0) on the
# 800 x 600 screen: the menu's icons, 32 wide, start at (13, 491); the
# button at (286, 469) shuts the mini-map window (at the lower right) first,
# so the kept frames show the panels alone.
input() {  # with the click on the menu or not
  press_key 100 13
  click_at 150 286 469
  printf '%s\n' '200 move 270 490' '202 button-down left' '204 move 380 570' '206 move 382 572' \
    '208 button-up left'
  [ "$1" = no ] || click_at 300 125 507
}
input yes > "$work/input.txt"
input no > "$work/input-no-choice.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=500 DOVRAK_DUMP_EVERY=1
mkdir "$work/frames"
for run in 1 2 3; do
  if [ $run = 1 ]; then export DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10; else unset DOVRAK_CAPTURE; fi
  in="$work/input.txt"
  [ $run != 3 ] || in="$work/input-no-choice.txt"
  DOVRAK_INPUT="$in" DOVRAK_TRACE="$work/trace$run.txt" DOVRAK_DUMP="$work/dump$run.txt" e2e_run -G1 -M1
done
d="$work/dump1.txt"
same_dumps "$d" "$work/dump2.txt"
# Slots 5 and 7 are the two US_Tanks.
for t in 5 7; do
  awk -v t=$t '$2 == t && $4 == "US_Tank" { found = 1 } END { exit !found }' "$d" || {
    echo "slot $t is not a tank:"; awk -v t=$t '$2 == t' "$d" | head -2; exit 1; }
done
ordered() {  # dump, slot: the first tick with order 3
  awk -v t="$2" '$2 == t && $12 == 3 { print $1; exit }' "$1"
}
# Without the choice the selected tanks get no move order; with it both are
# ordered in the same tick, and the member (slot 7; the leader's place is
# where it stands) drives to its place beside the leader.
for t in 5 7; do
  [ -z "$(ordered "$work/dump3.txt" $t)" ] || { echo "tank $t got a move order without the choice"; exit 1; }
done
at=$(ordered "$d" 5)
[ -n "$at" ] || { echo "the leader got no move order from the formation"; awk '$2 == 5' "$d" | awk 'NR % 50 == 1'; exit 1; }
[ "$(ordered "$d" 7)" = "$at" ] || { echo "the member was not ordered with the leader (tick $at)"; exit 1; }
awk -v at="$at" '$2 == 7 && $1 == at - 1 { x = $6; y = $7 } $2 == 7 { lx = $6; ly = $7 }
  END { if ((lx - x) ^ 2 + (ly - y) ^ 2 < 9) exit 1 }' "$d" || {
  echo "the member did not move to its place"; awk '$2 == 7' "$d" | awk 'NR % 20 == 1'; exit 1; }
# Frame 260 shows the menu with the four land icons at (13, 491), frame 400
# the closed menu after the choice.
for f in 260 400; do [ -f "$work/frames/frame-000$f.tga" ] || { echo "no frame $f"; exit 1; }; done
python3 - "$work/frames/frame-000260.tga" "$work/frames/frame-000400.tga" <<'PY' || exit 1
import sys
import frames
w, h, shown = frames.read(sys.argv[1])
_, _, gone = frames.read(sys.argv[2])
# The icon row (four 32 x 32 icons from (13, 491)) differs from the empty frame.
differ = sum(1 for y in range(493, 521) for x in range(15, 139)
             if (shown[y * w + x] ^ gone[y * w + x]) & 0x7FFF)
if differ < 400:
    sys.exit("the menu's icons are not shown (%d pixels differ from the closed menu)" % differ)
PY
keep_artifact "$work/frames/frame-000260.tga" formation_menu.tga
keep_artifact "$work/frames/frame-000400.tga" formation_chosen.tga
echo ok
