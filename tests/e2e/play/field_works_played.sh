#!/usr/bin/env bash
# "Field Works" (-M4) played as a person plays it, with the mouse and keys
# only: Enter closes the start message, a click selects the engineer truck,
# Alt+Q takes the first item of its production grid (the field depot) and a
# click south of the base, by the supply station, places it; a click selects
# the supply truck and a click beside the command post sends it there. The
# depot rises, the truck brings its supply and the mission is won long
# before its clock runs out; two runs give the same dumps. In a run with no
# input after the start message the bunker's guard tank crosses to shell the
# command post and the mission is lost (the -T1 switch ticks the world once
# a frame, so the runs get further in fewer frames).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens on the map's north-west corner: world (x, y) is screen
# (x, y + 13). The pointer rests in the middle from the first frame: left at
# the corner it would scroll the view there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  click_at 150 200 183
  printf '%s\n' '170 key-down 18' '171 key-down 81' '173 key-up 81' '174 key-up 18'
  click_at 190 200 333
  click_at 230 310 413
  click_at 250 180 123
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=50
played_twice 900 "mission-outcome 3 1" -G1 -M4 -T1
[ "$won" -lt 6000 ] || { echo "won only at tick $won, after the clock"; exit 1; }
# The depot's hall and wall stood by the station, and the supply truck came
# to the command post (the dumps of the first run of the mission: -M starts
# it again after the win).
first_mission_dump "$work/dump1.txt" "$work/play.dump"
awk '$4 == "US_Depot_Hall" && $5 == 1 { h = 1 } $4 == "US_Depot_Wall" && $5 == 1 { w = 1 } END { exit !(h && w) }' \
  "$work/play.dump" || { echo "no depot was built"; exit 1; }
awk '$3 == 132 && $6 <= 260 && $7 <= 260 { near = 1 } END { exit !near }' "$work/play.dump" ||
  { echo "the supply truck never reached the command post"; exit 1; }

# No orders: the guard tank damages the command post and the mission is lost.
idle_run_lost 3000 3 -G1 -M4 -T1
awk '$3 == 101 && $10 < 500 { hit = 1 } END { exit !hit }' "$work/idle-fight.txt" ||
  { echo "the command post was never hit in the idle run"; exit 1; }
! awk -v e="$end" '$1 == e && $3 == 101' "$work/idle-fight.txt" | grep -q . ||
  { echo "the command post still stands at the end of the idle run"; exit 1; }
echo ok
