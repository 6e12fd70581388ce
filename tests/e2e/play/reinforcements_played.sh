#!/usr/bin/env bash
# "Reinforcements" (-M9) played as a person plays it, with the mouse only:
# Enter closes the start message, a drag box selects the four tanks beside
# the command post and a click east of the north bridge sends them over it,
# where they stop and meet the factory's guard tanks and the first guns as
# they come on; Alt and the right button drag the view east to the factory
# and a click on it orders the attack. The factory falls and the mission is
# won long before its clock runs out; two runs give the same dumps. In a run
# with no input after the start message the guns and the guard tanks shell
# the command post and the mission is lost (the -T1 switch ticks the world
# once a frame, so the runs get further in fewer frames).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens on the map's north-west corner: world (x, y) is screen
# (x, y + 13); after the drag (200 east) it is screen (x - 200, y + 13). The
# pointer rests in the middle from the first frame: left at the corner it
# would scroll the view there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  printf '%s\n' '200 move 215 240' '202 button-down left' '204 move 300 320' '206 move 305 330' '208 button-up left'
  click_at 240 470 183
  printf '%s\n' '700 key-down 18' '701 move 700 300' '702 button-down right' '704 move 500 300' \
    '706 button-up right' '707 key-up 18'
  click_at 720 660 313
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=50
played_twice 2500 "mission-outcome 8 1" -G1 -M9 -T1
[ "$won" -lt 9000 ] || { echo "won only at tick $won, after the clock"; exit 1; }
has_lines "$t" 'popup Enemy guns land in the north-east and shell the command post. Cross the north bridge and destroy their factory. -> 0'
# The factory fell to the player's tanks, at least one of which came
# through, and the command post stood (the dumps of the first run of the
# mission: -M starts it again after the win).
first_mission_dump "$work/dump1.txt" "$work/play.dump"
end=$(tail -n 1 "$work/play.dump" | cut -d' ' -f1)
at_end() { awk -v e="$end" -v r="$1" '$1 == e && $4 == r' "$work/play.dump" | wc -l; }
[ "$(at_end ILA_Factory)" -eq 0 ] || { echo "the factory still stands"; exit 1; }
[ "$(at_end US_Command_Post)" -eq 1 ] || { echo "the command post was lost"; exit 1; }
# More tanks left than lost: the debriefing's score (100 less the lost as a
# share of those standing, the command post counted) stays above 0, so the
# win counts in the campaign.
[ "$(at_end US_Tank)" -ge 2 ] || { echo "the player kept fewer than two of his four tanks"; exit 1; }
# The guns came in and were met: some were destroyed.
awk '$4 == "ILA_Gun" { seen[$3] = 1 } END { exit !(length(seen) >= 2) }' "$work/play.dump" ||
  { echo "no guns came in"; exit 1; }
[ "$(lost "$work/play.dump" "$end" ILA_Gun)" -ge 1 ] || { echo "no gun was destroyed"; exit 1; }

# No orders: the command post is shelled down and the mission is lost well
# within 6000 ticks; the player's tanks were hurt or lost on the way.
idle_run_lost 6400 8 -G1 -M9 -T1
lost_at=$(awk '/^world-ticks / { last = $2 } $0 == "mission-outcome 8 2" { print last; exit }' "$t")
[ "$lost_at" -lt 6000 ] || { echo "lost only at tick $lost_at"; exit 1; }
awk '$3 == 151 && $10 < 1000 { hit = 1 } END { exit !hit }' "$work/idle-fight.txt" ||
  { echo "the command post was never hit in the idle run"; exit 1; }
! awk -v e="$end" '$1 == e && $3 == 151' "$work/idle-fight.txt" | grep -q . ||
  { echo "the command post still stands at the end of the idle run"; exit 1; }
[ "$(lost "$work/idle-fight.txt" "$end" US_Tank)" -ge 1 ] || { echo "no tank of the player's was lost"; exit 1; }
echo ok
