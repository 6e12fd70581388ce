#!/usr/bin/env bash
# "Factory Floor" (-M6) played as a person plays it, with the mouse and keys
# only: Enter closes the start message, B shows the bases in the resource
# list, a click on the factory's entry selects it and two clicks on the first
# box of its production grid order two tanks. Once they have come in to the
# factory, a drag box takes them with the two tanks the player starts with,
# Alt and the right button drag the view east, and a click on the enemy's
# guard south of the cliff sends the four against it. They destroy it, then
# the three raiders north of the cliff, which come into their sight, and the
# mission is won before the raiders set out; two runs give the same dumps.
# In a run with no input after the start message the raiders cross the
# northern bridge, destroy the player's two tanks and shell the factory, and
# the mission is lost (the -T1 switch ticks the world once a frame, so the
# runs get further in fewer frames).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens on the map's north-west corner: world (x, y) is screen
# (x, y); after the drag (200 east) it is screen (x - 200, y). The panel
# places are those of deploy_panel_order.sh: the resource list's first entry
# at (365, 495), the grid's first box at (37, 515). The pointer rests in the
# middle from the first frame: left at the corner it would scroll the view
# there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  click_at 150 600 150 right
  press_key 160 66
  click_at 200 365 495
  click_at 230 37 515
  click_at 240 37 515
  echo '250 move 400 300'
  printf '%s\n' '1200 move 120 140' '1202 button-down left' '1204 move 250 300' '1206 move 380 400' '1208 button-up left'
  printf '%s\n' '1220 key-down 18' '1221 move 600 300' '1222 button-down right' '1224 move 500 300' '1226 move 400 300' \
    '1228 button-up right' '1229 key-up 18'
  click_at 1240 680 360
  echo '1250 move 400 300'
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=50
played_twice 2400 "mission-outcome 5 1" -G1 -M6 -T1
[ "$won" -lt 2400 ] || { echo "won only at tick $won, after the raiders set out"; exit 1; }
[ "$(grep -c '^delivery ordered: US_Tank from slot 3, cost 150' "$t")" = 2 ] ||
  { echo "the two tanks were not ordered:"; grep '^delivery' "$t"; exit 1; }
# The fight, in the dumps of the first run of the mission (-M starts it
# again after the win): the four enemy tanks were destroyed, both tanks made
# at the factory crossed the river into the fight, and the factory was
# never hit.
first_mission_dump "$work/dump1.txt" "$work/play.dump"
last=$(tail -n 1 "$work/play.dump" | cut -d' ' -f1)
for id in 651 652 653 654; do
  ! awk -v t="$last" -v id="$id" '$1 == t && $3 == id' "$work/play.dump" | grep -q . ||
    { echo "enemy tank $id survived"; exit 1; }
done
[ "$(awk '$3 >= 8388608 && $4 == "US_Tank" && $6 > 416 { print $3 }' "$work/play.dump" | sort -u | wc -l)" = 2 ] ||
  { echo "the tanks made at the factory did not cross into the fight:"; awk '$3 >= 8388608' "$work/play.dump" | tail -4; exit 1; }
! awk '$3 == 601 && $10 < 500' "$work/play.dump" | grep -q . || { echo "the factory was hit in the played run"; exit 1; }

# No orders: the raiders destroy the player's tanks and the factory, and the
# mission is lost.
idle_run_lost 4000 5 -G1 -M6 -T1
[ "$end" -lt 6000 ] || { echo "the factory stood until tick $end"; exit 1; }
[ "$(lost "$work/idle-fight.txt" "$end" US_Tank)" = 2 ] || { echo "the player's tanks survived the idle run"; exit 1; }
awk '$3 == 601 && $10 < 250 { hit = 1 } END { exit !hit }' "$work/idle-fight.txt" ||
  { echo "the factory was never shelled in the idle run"; exit 1; }
! awk -v e="$end" '$1 == e && $3 == 601' "$work/idle-fight.txt" | grep -q . ||
  { echo "the factory still stands at the end of the idle run"; exit 1; }
echo ok
