#!/usr/bin/env bash
# DOVRAK_DUMP writes the world every DOVRAK_DUMP_EVERY ticks and at exit, one
# line of twelve fields per live object; two runs of the same input give the
# same dumps; the input file's "order" event gives a unit a move order (to a
# point out of every enemy's sight) through
# IssueOrder (a bad slot is refused by name).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  printf '%s\n' '200 order 5 400 650' '201 order 99999 1 1'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=800 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=100
for run in 1 2; do
  DOVRAK_TRACE="$work/trace$run.txt" DOVRAK_DUMP="$work/dump$run.txt" e2e_run -G1 -M1
done
d="$work/dump1.txt"
same_dumps "$d" "$work/dump2.txt"
[ -s "$d" ] || { echo "empty dump"; exit 1; }
awk 'NF != 12 { print "line " NR " has " NF " fields: " $0; bad = 1 } END { exit bad }' "$d"
# Dumps at ticks 100, 200, ... and one at exit; every object of a dump has its tick.
[ "$(awk '$1 == 100' "$d" | wc -l)" -gt 5 ] || { echo "no dump at tick 100"; head "$d"; exit 1; }
grep -q '^[0-9]* 5 101 US_Tank 1 [0-9-]* [0-9-]* 0 [0-9-]* 200 ' "$d" || { echo "slot 5 is not the first US_Tank:"; head "$d"; exit 1; }
last=$(tail -n 1 "$d" | cut -d' ' -f1)
# The sample's patrol meets the player's tanks and loses, so the object count
# moves during the run: the exit dump holds what the last periodic one held.
prev=$(awk -v t="$last" '$1 != t { p = $1 } END { print p }' "$d")
[ "$(awk -v t="$last" '$1 == t' "$d" | wc -l)" -eq "$(awk -v t="$prev" '$1 == t' "$d" | wc -l)" ] || { echo "exit dump incomplete"; exit 1; }
# The order: through IssueOrder, the tank carries the move order (code 3) from then on.
grep -qx 'order 5 400 650 -> 1' "$work/trace1.txt" || { cat "$work/trace1.txt"; exit 1; }
grep -qx 'order 99999 1 1 -> no object' "$work/trace1.txt" || { cat "$work/trace1.txt"; exit 1; }
[ "$(awk -v t="$last" '$1 == t && $2 == 5 { print $12 }' "$d")" = 3 ] || { echo "no move order:"; grep '^[0-9]* 5 ' "$d"; exit 1; }
echo ok
