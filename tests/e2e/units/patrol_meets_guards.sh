#!/usr/bin/env bash
# Nobody gives an order: the sample mission's enemy patrol runs its script,
# which orders it onto its route, the enemy guard holds the ford, and the
# player's two tanks, on guard from the start, see them across the field,
# drive out and destroy both; the dumps show the patrol under way on its
# route (order code 2, the script's patrol order), the two enemy tanks gone
# with wrecks in their place, and every other unit's order code still 0.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
press_key 100 13 > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=2000 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=10
DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" e2e_run -G1 -M1
d="$work/dump.txt"
! grep -qE '^(order|attack) ' "$work/trace.txt" || { echo "an order was given"; exit 1; }
awk '$3 != 601 && $12 != 0 { print "order code " $12 ": " $0; bad = 1 } END { exit bad }' "$d"
# The patrol (id 601, from 760 780) was seen on its scripted route, near its
# second point (380 600), patrolling under the script's order.
awk '$3 == 601 && $11 == "Patrol_Around" && $12 == 2 && (($6 - 380) ^ 2 + ($7 - 600) ^ 2) < 80 ^ 2 { seen = 1 } END { exit !seen }' "$d" ||
  { echo "the patrol never followed its route:"; awk '$3 == 601' "$d" | head; exit 1; }
# The player's tanks (101, 102) left their posts on their own and fought.
for id in 101 102; do
  awk -v id="$id" '$3 == id && $11 == "Wait_And_Defend" { g = 1 } $3 == id && ($6 != 300 && $6 != 340) { m = 1 } END { exit !(g && m) }' "$d" ||
    { echo "tank $id did not guard and move out:"; awk -v id="$id" '$3 == id' "$d" | head; exit 1; }
done
last=$(tail -n 1 "$d" | cut -d' ' -f1)
awk -v t="$last" '$1 == t' "$d" > "$work/end.txt"
for id in 601 602; do
  ! awk -v id="$id" '$3 == id' "$work/end.txt" | grep -q . || { echo "enemy tank $id survived"; exit 1; }
done
for id in 101 102; do
  awk -v id="$id" '$3 == id' "$work/end.txt" | grep -q . || { echo "player tank $id was lost"; exit 1; }
done
[ "$(grep -c ' TankWreck ' "$work/end.txt")" -ge 2 ] || { echo "no wrecks where the enemy died:"; cat "$work/end.txt"; exit 1; }
echo ok
