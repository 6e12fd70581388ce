#!/usr/bin/env bash
# The third sample mission (-M3): the landing craft lies off the coast with
# four riflemen aboard. One of them is given a plain move order to a point
# ashore (the input file's order event); the order goes through the craft,
# which sails to the open water nearest the point, and everyone goes ashore
# there: the ordered soldier walks to the point, the others to drop points
# beside it. The dumps show each stage.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  echo '150 order 9 880 820'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1000 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=10
DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" e2e_run -G1 -M3
grep -qx 'order 9 880 820 -> 1' "$work/trace.txt" || { cat "$work/trace.txt"; exit 1; }
# Slot 9 is the rifleman 332; 333..335 ride with it in the craft 331.
awk '$3 >= 331 && $3 <= 335 { print $1, $3, $6, $7, $11 }' "$work/dump.txt" > "$work/boat.txt"
first=$(awk 'NR == 1 { print $1 }' "$work/boat.txt")
last=$(awk 'END { print $1 }' "$work/boat.txt")
# Before the order everyone is at the craft, out on the sea east of the coast.
awk -v t="$first" '$1 == t && ($3 != 1100 || $4 != 820) { print "not aboard at first: " $0; bad = 1 } END { exit bad }' \
  "$work/boat.txt"
# The craft carried them: it sailed to the shore and went ashore nowhere.
awk '$2 == 331 && $5 == "move_prnt" { moved = 1 } END { exit !moved }' "$work/boat.txt" ||
  { echo "the craft never sailed with its passengers"; cat "$work/boat.txt"; exit 1; }
awk '$2 == 331 && $3 < 1008 { print "the craft ran ashore: " $0; bad = 1 } END { exit bad }' "$work/boat.txt"
# At the end all four stand ashore west of the coast, each on its own spot,
# near the ordered point, and none is unloading still.
awk -v t="$last" '$1 == t && $2 >= 332 {
    n++; spot[$3 " " $4]++
    if ($3 >= 992) { print "still at sea: " $0; bad = 1 }
    if (($3 - 880) ^ 2 + ($4 - 820) ^ 2 > 160 ^ 2) { print "far from the ordered point: " $0; bad = 1 }
    if ($5 != "Wait_For_Orders") { print "not settled: " $0; bad = 1 }
  }
  END {
    for (s in spot) if (spot[s] > 1) { print "two on one spot: " s; bad = 1 }
    if (n != 4) { print "riflemen at the end: " n; bad = 1 }
    exit bad
  }' "$work/boat.txt" || { tail -n 10 "$work/boat.txt"; exit 1; }
awk -v t="$last" '$1 == t && $2 == 332 && ($3 - 880) ^ 2 + ($4 - 820) ^ 2 > 8 ^ 2 { print "the ordered soldier is not at its point: " $0; bad = 1 } END { exit bad }' \
  "$work/boat.txt"
echo ok
