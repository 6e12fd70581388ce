#!/usr/bin/env bash
# The fourth sample mission: the input file's build event orders the
# engineer truck to raise a field depot south of the base, and a move order
# sends the supply truck from the station to the command post. The dumps
# show the site under construction, then the depot's hall, wall and jeep
# standing for side 1 where the site was, the site gone, the engineers back
# aboard their truck, and the supply truck that reached the command post
# back by the station; with both done the mission is won. The last frame is
# kept for a look.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# Slots 0..2 are the map's lodgments; the mission's objects follow in file
# order: the command post in 3, the engineer truck in 4, the supply truck in 12.
{
  press_key 60 13
  printf '%s\n' '70 build 4 200 320 0' '75 order 12 110 110'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1600 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=10 \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=1500
mkdir -p "$work/frames"
DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/all-dump.txt" e2e_run -G1 -M4
# The depot built and the supply brought in win the mission, which -M then
# starts again: the checks read the dumps of the first run.
grep -qx 'mission-outcome 3 1' "$work/trace.txt" || { echo "the mission was not won"; exit 1; }
awk 'NR > 1 && $1 < prev { exit } { print; prev = $1 }' "$work/all-dump.txt" > "$work/dump.txt"
d="$work/dump.txt"
grep -q '^build 4 200 320 0 -> 1$' "$work/trace.txt" || { echo "the build order was refused:"; grep '^build' "$work/trace.txt"; exit 1; }
grep -q '^order 12 110 110 -> 1$' "$work/trace.txt" || { echo "the supply truck's order was refused"; exit 1; }
# The site stood under construction at the ordered point.
awk '$4 == "US_Field_Depot" && $11 == "Build_Building" && $6 == 200 && $7 == 320 { s = 1 } END { exit !s }' "$d" ||
  { echo "no construction site was seen"; exit 1; }
last=$(tail -n 1 "$d" | cut -d' ' -f1)
awk -v t="$last" '$1 == t' "$d" > "$work/end.txt"
! grep -q ' US_Field_Depot ' "$work/end.txt" || { echo "the site is still there:"; cat "$work/end.txt"; exit 1; }
awk '$4 == "US_Depot_Hall" && $5 == 1 && $6 == 200 && $7 == 320 { h = 1 } $4 == "US_Depot_Wall" && $5 == 1 { w = 1 }
     $4 == "US_Jeep" && $5 == 1 { j = 1 } END { exit !(h && w && j) }' "$work/end.txt" ||
  { echo "the depot was not finished:"; cat "$work/end.txt"; exit 1; }
# The engineers left their truck to work and are back aboard (on its spot).
awk '$3 == 112 && ($6 != 200 || $7 != 170) { out = 1 } END { exit !out }' "$d" || { echo "the engineers never moved"; exit 1; }
truck=$(awk '$3 == 111 { print $6, $7 }' "$work/end.txt")
for id in 112 113; do
  [ "$(awk -v id="$id" '$3 == id { print $6, $7 }' "$work/end.txt")" = "$truck" ] ||
    { echo "engineer $id is not back aboard:"; cat "$work/end.txt"; exit 1; }
done
# The supply truck came within reach of the command post and drove back.
awk '$3 == 132 && (($6 - 110) ^ 2 + ($7 - 110) ^ 2) < 150 ^ 2 { near = 1 } END { exit !near }' "$d" ||
  { echo "the supply truck never reached the command post"; exit 1; }
awk '$3 == 132 && $11 == "Wait_For_Orders" && (($6 - 310) ^ 2 + ($7 - 400) ^ 2) < 130 ^ 2 { back = 1 } END { exit !back }' "$work/end.txt" ||
  { echo "the supply truck did not come back:"; grep ' 132 ' "$work/end.txt"; exit 1; }
[ -s "$work/frames/frame-001500.tga" ] || { echo "no frame captured"; exit 1; }
keep_artifact "$work/frames/frame-001500.tga" field_depot_built.tga
echo ok
