#!/usr/bin/env bash
# The factory mission (-M6) played with the mouse: B shows the bases in the
# resource list, a click on the factory's entry selects it, and clicks on the
# first two boxes of its production grid order a tank and a jeep. The orders
# reach the delivery queue (the trace's "delivery ordered" lines); the grey
# gunship box (it needs an airfield) takes no order. The tank is delivered
# at the map's edge and drives to the factory's rally point, where it waits
# beside the jeep. Two runs give the same trace and dumps. A frame with the
# factory's grid, its command panel and the hover text is kept as
# build/e2e-artifacts/deploy_panel.tga, one with the two delivered units at
# the rally point as deploy_delivered.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The panel origin is (-156, 0) on the 800 x 600 screen: the resource list's
# first entry is at (351, 484), the grid's boxes at (13 + 52 p, 491), 48 wide.
{
  press_key 100 13
  click_at 150 600 150 right
  press_key 160 66
  click_at 200 365 495
  click_at 230 37 515
  click_at 240 89 515
  printf '%s\n' '246 move 193 515' '247 button-down left' '248 button-up left' '250 move 141 515'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=900 DOVRAK_DUMP_EVERY=25 DOVRAK_INPUT="$work/input.txt"
mkdir "$work/frames"
for run in 1 2; do
  if [ $run = 1 ]; then export DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10; else unset DOVRAK_CAPTURE; fi
  DOVRAK_TRACE="$work/trace$run.txt" DOVRAK_DUMP="$work/dump$run.txt" e2e_run -G1 -M6
done
same_dumps "$work/dump1.txt" "$work/dump2.txt"
grep -v '^world-ticks' "$work/trace1.txt" > "$work/t1.txt"
grep -v '^world-ticks' "$work/trace2.txt" > "$work/t2.txt"
cmp -s "$work/t1.txt" "$work/t2.txt" || { echo "two traces differ:"; diff "$work/t1.txt" "$work/t2.txt" | head; exit 1; }
orders=$(grep '^delivery ordered' "$work/t1.txt" || true)
expected="delivery ordered: US_Tank from slot 3, cost 150, mode 0, answer 1
delivery ordered: US_Jeep from slot 3, cost 60, mode 0, answer 1"
[ "$orders" = "$expected" ] || { echo "the deliveries ordered:"; echo "$orders"; echo "expected:"; echo "$expected"; exit 1; }
# Slot 3 is the factory.
awk '$2 == 3 && $4 == "US_Factory" { found = 1 } END { exit !found }' "$work/dump1.txt" || {
  echo "slot 3 is not the factory:"; awk '$2 == 3' "$work/dump1.txt" | head -2; exit 1; }
# The delivered objects are the ones made in play (ids from 8388608 on).
made() { awk -v t="$1" '$3 >= 8388608 && $4 == t' "$work/dump1.txt"; }
last=$(tail -n 1 "$work/dump1.txt" | awk '{ print $1 }')
for type in US_Tank US_Jeep; do
  [ "$(made $type | awk -v l="$last" '$1 == l && $11 == "wait_for_orders"' | wc -l)" = 1 ] || {
    echo "no delivered $type waiting at tick $last:"; made $type | tail -3; exit 1; }
done
# The tank comes in from beyond the map's top-left edge, drives closer to its
# resting point at every dump while it is under way, and rests beside the
# factory (300, 300).
made US_Tank | awk -v l="$last" '
  NR == 1 { if ($6 >= 0 && $7 >= 0) { print "arrived inside the map at " $6 " " $7; bad = 1 } }
  { x[NR] = $6; y[NR] = $7; b[NR] = $11; n = NR }
  END {
    rx = x[n]; ry = y[n]; prev = -1
    for (i = 1; i <= n; ++i) {
      if (b[i] != "to_base_2") continue
      d = (x[i] - rx) ^ 2 + (y[i] - ry) ^ 2
      if (prev >= 0 && d >= prev && d > 0) { print "not closing in at dump " i; bad = 1 }
      prev = d
    }
    if ((rx - 300) ^ 2 + (ry - 300) ^ 2 > 200 ^ 2) { print "rests at " rx " " ry ", far from the factory"; bad = 1 }
    if (prev < 0) { print "never under way"; bad = 1 }
    exit bad
  }' || { made US_Tank | head -20; exit 1; }
for f in 250 850; do [ -f "$work/frames/frame-000$f.tga" ] || { echo "no frame $f"; exit 1; }; done
keep_artifact "$work/frames/frame-000250.tga" deploy_panel.tga
keep_artifact "$work/frames/frame-000850.tga" deploy_delivered.tga
echo ok
