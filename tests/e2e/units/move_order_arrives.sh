#!/usr/bin/env bash
# A tank of the sample mission ordered across the map (the input file's
# "order" event) drives there and stops at its goal within a bounded number
# of ticks; two runs on the same seed, clock and input give the same dumps.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  echo '200 order 5 900 850'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1500 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=25
for run in 1 2; do
  DOVRAK_TRACE="$work/trace$run.txt" DOVRAK_DUMP="$work/dump$run.txt" e2e_run -G1 -M1
done
d="$work/dump1.txt"
same_dumps "$d" "$work/dump2.txt"
grep -qx 'order 5 900 850 -> 1' "$work/trace1.txt" || { cat "$work/trace1.txt"; exit 1; }
# Slot 5 (the first US_Tank, from 300 500): the first dump that has it within
# 8 units of the goal, standing; it must come by tick 400 and it stays there.
awk '$2 == 5 { print $1, $6, $7, $11 }' "$d" > "$work/tank.txt"
arrived=$(awk 'function abs(v) { return v < 0 ? -v : v }
  abs($2 - 900) <= 8 && abs($3 - 850) <= 8 { print $1; exit }' "$work/tank.txt")
[ -n "$arrived" ] || { echo "the tank never reached 900 850:"; tail -5 "$work/tank.txt"; exit 1; }
[ "$arrived" -le 400 ] || { echo "the tank took until tick $arrived"; exit 1; }
awk -v t="$arrived" 'function abs(v) { return v < 0 ? -v : v }
  $1 >= t && (abs($2 - 900) > 8 || abs($3 - 850) > 8) { print "left the goal: " $0; bad = 1 } END { exit bad }' \
  "$work/tank.txt"
# On the way it moved toward the goal at every dump.
awk 'NR > 1 && $1 <= t && ($2 < px || $3 < py) { print "went back: " $0; bad = 1 } { px = $2; py = $3 }
  END { exit bad }' t="$arrived" "$work/tank.txt"
# Its order done, it guards there: its standing behaviour is Wait And Defend.
[ "$(tail -n 1 "$work/tank.txt" | cut -d' ' -f4)" = Wait_And_Defend ] || { echo "not guarding:"; tail -1 "$work/tank.txt"; exit 1; }
echo ok
