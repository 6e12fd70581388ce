#!/usr/bin/env bash
# "Phase Line" (-M2) played as a person plays it, with the mouse and keys
# only: Enter closes the start message, a click selects the scout and a
# click south of the base sends it to the ford; there it sees the enemy
# base, the staff ask whether the guns shall fire a warning salvo (Y answers
# Yes, Enter closes the answer). The three tanks on guard hold the command
# post through phase 2; in phase 3 a drag box takes them and a click sends
# them into the enemy base (the staff say so once), where they shell the
# factory down: the mission is won long before its clock runs out, and not
# before phase 3; two runs give the same dumps. In a run with no input after
# the start message nobody strikes: the commander's garrison and then its
# rounds of tanks and strike packages wear the tanks down and shell the
# command post, and the mission is lost (the -T1 switch ticks the world once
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
  click_at 150 220 313
  click_at 160 500 553
  press_key 250 89
  press_key 270 13
  # Phase 3 (from frame 2300): a drag box takes the three tanks, Alt and the
  # right button drag the view south-east, a click in the enemy base sends
  # them there; Enter closes the staff's message as they arrive, and the
  # tanks shell the factory.
  printf '%s\n' '2300 move 235 220' '2302 button-down left' '2304 move 280 260' '2306 move 330 310' '2308 button-up left'
  printf '%s\n' '2320 key-down 18' '2321 move 700 430' '2322 button-down right' '2324 move 500 230' '2326 move 300 30' \
    '2328 button-up right' '2329 key-up 18' '2330 move 400 300'
  click_at 2350 540 453
  echo '2360 move 400 300'
  press_key 2750 13
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=50
played_twice 3600 "mission-outcome 1 1" -G1 -M2 -T1
[ "$won" -lt 12000 ] || { echo "won only at tick $won, after the clock"; exit 1; }
in_order -x "$t" 'popup Follow the phase plan: scout the ford, hold the road, then strike. -> 0' \
  'popup Enemy armour is gathering by the road. Shall the guns fire a warning salvo? -> 4' \
  'popup The salvo is fired. The enemy knows we are here. -> 0' 'phase 1 -> 2' 'phase 2 -> 3' \
  'popup Our tanks are in the enemy base. -> 0' 'mission-outcome 1 1'
# The staff say it once, though the tanks stay in the base until the factory
# falls.
[ "$(awk '/^mission-outcome/ { exit } /^popup Our tanks are in the enemy base/ { ++n } END { print n + 0 }' "$t")" -eq 1 ] ||
  { echo "the message of the tanks in the base came more than once"; exit 1; }
# The guards alone do not win: the factory stood until phase 3 began.
awk '$1 == "phase" && $2 == 2 { p3 = 1 } /^mission-outcome/ { exit !p3 }' "$t" ||
  { echo "the mission was won before phase 3"; exit 1; }
# The scout reached the ford, the factory fell and the command post stood
# (the dumps of the first run of the mission: -M starts it again after the
# win).
first_mission_dump "$work/dump1.txt" "$work/play.dump"
awk '$3 == 111 && $6 >= 440 && $6 <= 600 && $7 >= 500 && $7 <= 640 { ok = 1 } END { exit !ok }' "$work/play.dump" ||
  { echo "the scout never reached the ford"; exit 1; }
end=$(tail -n 1 "$work/play.dump" | cut -d' ' -f1)
at_end() { awk -v e="$end" -v id="$1" '$1 == e && $3 == id' "$work/play.dump" | wc -l; }
[ "$(at_end 701)" -eq 0 ] || { echo "the factory still stands"; exit 1; }
[ "$(at_end 101)" -eq 1 ] || { echo "the command post was lost"; exit 1; }

# No orders: the enemy destroys the player's tanks well within 6000 ticks,
# then the command post, and the mission is lost; no popup but the start
# message comes (one would stop the world until answered).
idle_run_lost 8000 1 -G1 -M2 -T1
[ "$(awk '/^mission-outcome/ { exit } /^popup / { ++n } END { print n + 0 }' "$t")" -eq 1 ] ||
  { echo "a popup stopped the idle run:"; grep '^popup' "$t"; exit 1; }
# The rounds lure the tanks on guard away and wear them down while others
# shell the command post: it falls well within 6000 ticks.
[ "$(awk '$4 == "US_Tank" && $1 <= 6000 && $10 < 200 { d[$3] = 1 } END { print length(d) }' "$work/idle-fight.txt")" -ge 2 ] ||
  { echo "the enemy did not wear the tanks down by tick 6000"; exit 1; }
awk '$3 == 101 && $1 <= 6000 && $10 < 500 { hit = 1 } END { exit !hit }' "$work/idle-fight.txt" ||
  { echo "the command post was not hit by tick 6000"; exit 1; }
! awk '$1 == 6000 && $3 == 101' "$work/idle-fight.txt" | grep -q . ||
  { echo "the command post still stands at tick 6000"; exit 1; }
# The commander's engineer truck built its bunker: the site raised its part.
awk '$4 == "ILA_Bunker_Post" && $5 == 2 { ok = 1 } END { exit !ok }' "$work/idle-fight.txt" ||
  { echo "the engineer truck never built its bunker"; exit 1; }
! awk -v e="$end" '$1 == e && $3 == 101' "$work/idle-fight.txt" | grep -q . ||
  { echo "the command post still stands at the end of the idle run"; exit 1; }
echo ok
