#!/usr/bin/env bash
# The sample mission played with the mouse from an input file: a click on the
# second tank selects it and a click on open ground sends it north; a click
# with Shift held queues a second leg, which it drives after the first; a
# drag box over both tanks selects them and a click on the ground moves the
# group; the view is dragged east (Alt and the right button) and a click on
# the first enemy tank orders both to attack it. The state dumps show where
# the tanks went and the order each carries; two runs give the same dumps. A
# frame with the tank selected is kept as build/e2e-artifacts/mouse_selection.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view starts where the trigger file's GAME_STARTPOS puts it, below the
# 18-pixel menu bar: world (x, y) is screen (x - 64, y - 256 + 18) until the
# view is dragged.
# The pointer rests in the middle from the first frame: left at the corner it
# would scroll the view there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  click_at 200 276 282
  click_at 210 276 62
  printf '%s\n' '220 key-down 16' '221 move 136 62' '222 button-down left' '224 button-up left' \
    '226 key-up 16' '1000 move 86 42' '1002 button-down left' '1004 move 376 327' '1006 move 381 332' \
    '1008 button-up left'
  click_at 1020 16 322
  # Dragged 200 east and 100 north: world (x, y) is then screen (x - 264, y - 156 + 18).
  printf '%s\n' '1400 key-down 18' '1401 move 700 300' '1402 button-down right' '1404 move 500 400' \
    '1406 button-up right' '1407 key-up 18'
  click_at 1410 536 62
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=1500 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=1
mkdir "$work/frames"
for run in 1 2; do
  if [ $run = 1 ]; then export DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10; else unset DOVRAK_CAPTURE; fi
  DOVRAK_TRACE="$work/trace$run.txt" DOVRAK_DUMP="$work/dump$run.txt" e2e_run -G1 -M1
done
d="$work/dump1.txt"
same_dumps "$d" "$work/dump2.txt"
# Slot 5 is the first US_Tank (from 300 500), slot 7 the second (from 340 520).
awk '$2 == 5 { print $1, $6, $7, $12 }' "$d" > "$work/t5.txt"
awk '$2 == 7 { print $1, $6, $7, $12 }' "$d" > "$work/t7.txt"
first_at() {  # file x y: the first tick within 8 units of the point
  awk -v x="$2" -v y="$3" 'function abs(v) { return v < 0 ? -v : v }
    abs($2 - x) <= 8 && abs($3 - y) <= 8 { print $1; exit }' "$1"
}
fail() { echo "$1"; echo "tank 5:"; awk "NR % 100 == 1" "$work/t5.txt"; echo "tank 7:"; awk "NR % 100 == 1" "$work/t7.txt"; exit 1; }
# The click selected only the second tank: it reached 340 300 although a
# Shift click for 200 300 came while it was on its way; a queued leg driven
# later comes after the first; the first tank had no move order until the box.
leg1=$(first_at "$work/t7.txt" 340 300)
leg2=$(first_at "$work/t7.txt" 200 300)
[ -n "$leg1" ] || fail "the second tank never reached 340 300 (the Shift click turned it?)"
[ -z "$leg2" ] || [ "$leg1" -lt "$leg2" ] || fail "the queued leg ($leg2) came before the first ($leg1)"
# (It guards from the start and may drive out to fight; only the box gives it
# a move order.)
box=$(awk '$1 > 5 && $4 == 3 { print $1; exit }' "$work/t5.txt")
[ -n "$box" ] || fail "the first tank never got a move order"
[ "$box" -gt "$leg1" ] || fail "the first tank was ordered at tick $box, before the box"
# The group order brought both tanks at least 60 units nearer 80 560 (each
# to its place in the group's spread; a tank stops early where another
# already stands near its place, and a guarding tank may leave it later to
# fight the enemy's patrol).
for t in 5 7; do
  awk -v t="$box" 'function d(x, y) { return sqrt((x - 80) ^ 2 + (y - 560) ^ 2) }
    $1 == t - 1 { start = d($2, $3); near = start }
    $1 >= t && d($2, $3) < near { near = d($2, $3) } END { if (start - near < 60) exit 1 }' \
    "$work/t$t.txt" || fail "tank $t was not moved by the group order"
done
# The click on the enemy tank (slot 11, at 800 200) ordered both to attack (order 1).
for t in 5 7; do
  awk '$4 == 1 { found = 1 } END { exit !found }' "$work/t$t.txt" || fail "tank $t got no attack order"
done
# The frame just after the first click shows the selection mark over the tank.
frame=$(ls "$work/frames" | sed -n '22p')
keep_artifact "$work/frames/$frame" mouse_selection.tga
echo ok
