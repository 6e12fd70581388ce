#!/usr/bin/env bash
# The third sample mission (-M3): a fighter parked at the airfield is
# ordered to a point south-east (the input file's order event); it taxis to
# the runway start, rolls, climbs to its cruise altitude, flies there, is
# ordered back to the airfield, lands, rolls out and parks; the dumps show
# each stage.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  printf '%s\n' '150 order 4 800 900' '700 order 4 300 720'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1600 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=10
DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" e2e_run -G1 -M3
grep -qx 'order 4 800 900 -> 1' "$work/trace.txt" || { cat "$work/trace.txt"; exit 1; }
grep -qx 'order 4 300 720 -> 1' "$work/trace.txt" || { cat "$work/trace.txt"; exit 1; }
# Slot 4 is the fighter 311, parked at 240 660 beside the airfield (300 720).
awk '$2 == 4 && $3 == 311 { print $1, $6, $7, $8, $11 }' "$work/dump.txt" > "$work/plane.txt"
first() { awk "$1 { print \$1; exit }" "$work/plane.txt"; }
waiting=$(first '$5 == "Plane_Waiting" && $4 == 0')
rolling=$(first '$5 == "Plane_Take_Off" && $4 >= 1 && $2 >= 490')
cruising=$(first '$4 >= 128')
there=$(first 'function abs(v) { return v < 0 ? -v : v } $4 >= 100 && abs($2 - 800) < 200 && abs($3 - 900) < 200')
landing=$(first '$5 == "Land_at_base"')
for v in waiting rolling cruising there landing; do
  [ -n "${!v}" ] || { echo "never $v:"; cat "$work/plane.txt"; exit 1; }
done
[ "$waiting" -lt "$rolling" ] && [ "$rolling" -lt "$cruising" ] && [ "$cruising" -le "$there" ] &&
  [ "$there" -lt "$landing" ] || { echo "out of order: $waiting $rolling $cruising $there $landing"; exit 1; }
# Before the roll it kept to the ground (taxiing to the runway start east of the field).
awk -v t="$rolling" '$1 < t && $4 > 1 { print "airborne before the roll: " $0; bad = 1 } END { exit bad }' "$work/plane.txt"
# It touched down after the landing began and ends parked on the airfield.
awk -v t="$landing" '$1 > t && $4 == 0 { down = 1 } END { exit !down }' "$work/plane.txt" ||
  { echo "never touched down"; tail "$work/plane.txt"; exit 1; }
read -r _ x y z b < <(tail -n 1 "$work/plane.txt")
[ "$z" -eq 0 ] && [ "$b" = Plane_Waiting ] || { echo "not parked: $x $y $z $b"; exit 1; }
awk -v x="$x" -v y="$y" 'BEGIN { exit !((x - 300) ^ 2 + (y - 720) ^ 2 < 120 ^ 2) }' ||
  { echo "parked away from the airfield: $x $y"; exit 1; }
echo ok
