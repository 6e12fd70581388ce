#!/usr/bin/env bash
# "Air and Sea" (-M3) played as a person plays it, with the mouse and keys
# only: Enter closes the start message, a drag box takes the two fighters at
# the airfield, Alt and the right button drag the view north-east to the
# enemy's headquarters, and a click on its guard tank sends the fighters
# against it. Once their missiles have destroyed it, a click selects the
# destroyer, a click on the sea brings it north, and a click on the
# headquarters has its guns shell it from the sea: it falls, leaving its
# rubble, and the mission is won long before the raiding tank reaches the
# river; two runs give the same dumps. In a run with no input after the
# start message the raider shells the airfield to rubble from across the
# river and the mission is lost (the -T1 switch
# ticks the world once a frame, so the runs get further in fewer frames).
# In a third run the destroyer, never ordered before, is clicked straight
# onto the headquarters: that is an attack, not a move onto the land, and its
# guns reach it from where the ship lies; the mission is won with the ship
# still at sea, and it never leaves the map.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens on the airfield: world (x, y) is screen (x, y - 363). After
# the drag (480 east, 366 north) it is screen (x - 480, y + 3). The pointer
# rests in the middle from the first frame: left at the corner it would
# scroll the view there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  printf '%s\n' '150 move 200 270' '152 button-down left' '154 move 260 350' '156 move 290 440' '158 button-up left'
  printf '%s\n' '170 key-down 18' '171 move 650 80' '172 button-down right' '174 move 400 250' '176 move 170 443' \
    '178 button-up right' '179 key-up 18' '180 move 400 300'
  click_at 190 420 120
  click_at 600 640 556
  click_at 620 640 333
  click_at 750 381 165
  echo '760 move 400 300'
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
grep -v '^62[0-9] ' "$work/play.txt" > "$work/direct.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=25
played_twice 1600 "mission-outcome 2 1" -G1 -M3 -T1
[ "$won" -lt 2400 ] || { echo "won only at tick $won, after the raider set out"; exit 1; }
# The fight, in the dumps of the first run of the mission (-M starts it
# again after the win): the fighters destroyed the guard tank before the
# destroyer came north, the destroyer shelled the headquarters from the sea
# and came through unhurt, and the airfield was never hit.
first_mission_dump "$work/dump1.txt" "$work/play.dump"
last=$(tail -n 1 "$work/play.dump" | cut -d' ' -f1)
for id in 801 822; do
  ! awk -v t="$last" -v id="$id" '$1 == t && $3 == id' "$work/play.dump" | grep -q . ||
    { echo "enemy $id survived"; exit 1; }
done
gone=$(awk '$3 == 822 { t = $1 } END { print t }' "$work/play.dump")
north=$(awk '$3 == 323 && $7 < 500 { print $1; exit }' "$work/play.dump")
[ -n "$north" ] && [ "$gone" -le "$north" ] ||
  { echo "the destroyer came north at ${north:-no tick}, the guard tank was last seen at $gone"; exit 1; }
awk -v t="$last" '$1 == t && $3 == 323 { ok = $6 >= 1024 && $10 == 200 } END { exit !ok }' "$work/play.dump" ||
  { echo "the destroyer left the sea or was hit:"; awk '$3 == 323' "$work/play.dump" | tail -3; exit 1; }
! awk '$3 == 301 && $10 < 500' "$work/play.dump" | grep -q . || { echo "the airfield was hit in the played run"; exit 1; }
# The headquarters left its rubble where it stood.
awk '$4 == "Rubble" && $6 == 860 && $7 == 160' "$work/play.dump" | grep -q . ||
  { echo "no rubble where the headquarters stood"; exit 1; }

# No orders: the raider shells the airfield and the mission is lost.
idle_run_lost 4400 2 -G1 -M3 -T1
awk '$3 == 821 && $7 > 400 { south = 1 } $3 == 301 && $10 < 250 { hit = 1 } END { exit !(south && hit) }' \
  "$work/idle-fight.txt" || { echo "the raider never came south to shell the airfield in the idle run"; exit 1; }
[ "$end" -lt 6000 ] || { echo "the airfield stood until tick $end"; exit 1; }
! awk -v e="$end" '$1 == e && $3 == 301' "$work/idle-fight.txt" | grep -q . ||
  { echo "the airfield still stands at the end of the idle run"; exit 1; }
awk -v e="$end" '$1 == e && $4 == "Rubble" && $6 == 300 && $7 == 720' "$work/idle-fight.txt" | grep -q . ||
  { echo "no rubble where the airfield stood"; exit 1; }

# The destroyer clicked onto the headquarters before any other order.
DOVRAK_MAX_FRAMES=1600 DOVRAK_INPUT="$work/direct.txt" DOVRAK_TRACE="$work/direct.trace" \
  DOVRAK_DUMP="$work/direct-dump.txt" E2E_NAME=direct e2e_run -G1 -M3 -T1
grep -qx 'mission-outcome 2 1' "$work/direct.trace" ||
  { echo "the direct run was not won:"; grep -v '^world-ticks' "$work/direct.trace"; exit 1; }
ship="$work/direct-ship.txt"
awk 'NR > 1 && $1 < prev { exit } { print; prev = $1 }' "$work/direct-dump.txt" | awk '$3 == 323' > "$ship"
first=$(awk '$12 != 0 { print $12; exit }' "$ship")
[ "$first" = 1 ] ||
  { echo "the click on the headquarters gave the destroyer order ${first:-none}, not an attack"; exit 1; }
away='$6 < 1024 || $6 >= 1280 || $7 < 400'
! awk "$away" "$ship" | grep -q . ||
  { echo "the destroyer left the sea off the east coast:"; awk "$away" "$ship" | head -3; exit 1; }
echo ok
