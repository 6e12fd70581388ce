#!/usr/bin/env bash
# The reinforcement mission (-M9) on the virtual clock, without input after
# Enter closes its start message. The
# enemy commander's script gives the factory its supply and BUILDs two guns;
# the delivery table holds each for its delay (cost 200: 40 counting steps,
# one every other tick) and brings them in at the enemy's landing zone, the
# second after the first. They gather there, and the commander then sends
# the guns it finds towards the player's base. The state dump shows each
# delivered gun: absent at first, then new ids at the landing zone, then on
# the move west. Nothing is won or lost in the run.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1800 DOVRAK_INPUT="$work/input.txt" DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" \
  DOVRAK_DUMP_EVERY=20 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=400
e2e_run -G -M9
t="$work/trace.txt" d="$work/dump.txt"
grep -qx 'mission-start 8' "$t" || { echo "the mission did not start"; cat "$t"; exit 1; }
grep -qx 'world-ticks 700' "$t" || { echo "the world did not run 700 ticks"; cat "$t"; exit 1; }
! grep -q '^mission-outcome' "$t" || { echo "the run ended the mission"; cat "$t"; exit 1; }
# Dump fields: tick slot id resource side x y altitude heading health behaviour order.
first=$(head -1 "$d" | cut -d' ' -f1)
[ "$(awk -v f="$first" '$1 == f && $4 == "ILA_Gun"' "$d" | wc -l)" -eq 0 ] ||
  { echo "at tick $first the enemy should have no gun yet"; awk '$4 == "ILA_Gun"' "$d" | head; exit 1; }
# Each delivered gun: when it is first seen and where.
awk '$4 == "ILA_Gun" && $5 == 2 && !seen[$3]++ { print $1, $3, $6, $7 }' "$d" >"$work/arrivals.txt"
cat "$work/arrivals.txt"
[ "$(wc -l <"$work/arrivals.txt")" -eq 2 ] || { echo "expected two delivered guns"; exit 1; }
# Not before the order (tick 20 or later) plus the delay of 80 ticks; within
# 100 of the landing zone (900, 100); the second at least 60 ticks after the first.
awk 'NR == 1 { t1 = $1 } NR == 2 { t2 = $1 }
     $1 < 100 || ($3 - 900) ^ 2 + ($4 - 100) ^ 2 > 100 ^ 2 { bad = 1; print "arrived early or elsewhere: " $0 }
     END { if (t2 - t1 < 60) { bad = 1; print "the second did not wait for the first" } exit bad }' "$work/arrivals.txt" ||
  exit 1
# The script's guns do not stay at home: a delivered one heads west of
# x 820, into range of the player's command post (160, 200).
ids=$(cut -d' ' -f2 "$work/arrivals.txt" | paste -sd'|')
awk -v ids="^($ids)\$" '$3 ~ ids && $6 < 820 { ok = 1 } END { exit !ok }' "$d" ||
  { echo "no delivered gun was sent out"; awk -v ids="^($ids)\$" '$3 ~ ids' "$d" | tail -3; exit 1; }
ls "$work/frames"/*.tga >/dev/null 2>&1 || { echo "no frame was captured"; exit 1; }
echo "reinforcements delivered and sent out"
