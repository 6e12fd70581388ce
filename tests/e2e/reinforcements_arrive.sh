#!/usr/bin/env bash
# The reinforcement mission (-M9) on the virtual clock, without input. The
# enemy commander's script gives the factory its supply and BUILDs two tanks;
# the delivery table holds each for its delay (cost 200: 40 counting steps,
# one every other tick) and brings them in at the enemy's landing zone, the
# second after the first. They gather at the factory, and the commander then
# sends the tanks it finds towards the player's base. The state dump shows
# each delivered tank: absent at first, then new ids at the landing zone, then
# on the move west. Nothing is won or lost in the run.
set -euo pipefail
. "$(dirname "$0")/e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1600 DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" \
  DOVRAK_DUMP_EVERY=20 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=400
e2e_run -G -M9
t="$work/trace.txt" d="$work/dump.txt"
grep -qx 'mission-start 8' "$t" || { echo "the mission did not start"; cat "$t"; exit 1; }
grep -qx 'world-ticks 700' "$t" || { echo "the world did not run 700 ticks"; cat "$t"; exit 1; }
! grep -q '^mission-outcome' "$t" || { echo "the run ended the mission"; cat "$t"; exit 1; }
# Dump fields: tick slot id resource side x y altitude heading health behaviour order.
first=$(head -1 "$d" | cut -d' ' -f1)
[ "$(awk -v f="$first" '$1 == f && $4 == "ILA_Tank"' "$d" | wc -l)" -eq 1 ] ||
  { echo "at tick $first the enemy should have only its guard tank"; awk '$4 == "ILA_Tank"' "$d" | head; exit 1; }
# Each enemy tank other than the placed guard (961): when it is first seen
# and where.
awk '$4 == "ILA_Tank" && $5 == 2 && $3 != 961 && !seen[$3]++ { print $1, $3, $6, $7 }' "$d" >"$work/arrivals.txt"
cat "$work/arrivals.txt"
[ "$(wc -l <"$work/arrivals.txt")" -eq 2 ] || { echo "expected two delivered tanks"; exit 1; }
# Not before the order (tick 20 or later) plus the delay of 80 ticks; within
# 80 of the landing zone (940, 900); the second at least 60 ticks after the first.
awk 'NR == 1 { t1 = $1 } NR == 2 { t2 = $1 }
     $1 < 100 || ($3 - 940) ^ 2 + ($4 - 900) ^ 2 > 80 ^ 2 { bad = 1; print "arrived early or elsewhere: " $0 }
     END { if (t2 - t1 < 60) { bad = 1; print "the second did not wait for the first" } exit bad }' "$work/arrivals.txt" ||
  exit 1
# The script's tanks do not stay at home: a delivered one heads west of
# x 600, towards the player's base.
ids=$(cut -d' ' -f2 "$work/arrivals.txt" | paste -sd'|')
awk -v ids="^($ids)\$" '$3 ~ ids && $6 < 600 { ok = 1 } END { exit !ok }' "$d" ||
  { echo "no delivered tank was sent out"; awk -v ids="^($ids)\$" '$3 ~ ids' "$d" | tail -3; exit 1; }
ls "$work/frames"/*.tga >/dev/null 2>&1 || { echo "no frame was captured"; exit 1; }
echo "reinforcements delivered and sent out"
