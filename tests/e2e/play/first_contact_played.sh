#!/usr/bin/env bash
# "First Contact" (-M1) played as a person plays it, with the mouse only:
# Enter closes the start message, a drag box selects the two tanks the view
# opens on, Alt and the right button drag the view north-east to the enemy's
# two tanks beyond the bridge, and a click on the first orders the attack.
# The tanks drive over the bridge, destroy it and then the second, and the
# mission is won long before its clock runs out; two runs give the same
# dumps. In a run with no input after the start message the enemy's patrol
# hits the player's side while nobody gives an order (the -T1 switch ticks
# the world once a frame, so the run gets further in fewer frames).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# World (x, y) is screen (x - 64, y - 256 + 18) at the start position; after
# the drag (200 east, 100 north) it is screen (x - 264, y - 156 + 18).
# The pointer rests in the middle from the first frame: left at the corner it
# would scroll the view there, under the start message too.
{
  echo '1 move 400 300'
  press_key 100 13
  printf '%s\n' '200 move 196 236' '202 button-down left' '204 move 300 300' '206 move 306 306' '208 button-up left'
  printf '%s\n' '300 key-down 18' '301 move 700 300' '302 button-down right' '304 move 500 400' \
    '306 button-up right' '307 key-up 18'
  click_at 320 536 62
} > "$work/play.txt"
{ echo '1 move 400 300'; press_key 100 13; } > "$work/idle.txt"
cd "$work/sample"
e2e_game DOVRAK_DUMP_EVERY=50
played_twice 4000 "mission-outcome 0 1" -G1 -M1
[ "$won" -lt 6000 ] || { echo "won only at tick $won, after the clock"; exit 1; }
# Both enemy tanks were destroyed by the fight (the dumps of the first run of
# the mission: -M starts it again after the win).
first_mission_dump "$work/dump1.txt" "$work/fight.txt"
last=$(tail -n 1 "$work/fight.txt" | cut -d' ' -f1)
for id in 201 202; do
  ! awk -v t="$last" -v id="$id" '$1 == t && $3 == id' "$work/fight.txt" | grep -q . ||
    { echo "enemy tank $id survived"; exit 1; }
done

# No orders: the enemy hurts the player's side (a unit seen below full
# health, or one gone) well within the clock's 6000 ticks, and the mission
# is not won; when the clock runs out it is lost.
DOVRAK_MAX_FRAMES=6400 DOVRAK_INPUT="$work/idle.txt" DOVRAK_TRACE="$work/idle.txt.trace" \
  DOVRAK_DUMP="$work/idle-dump.txt" E2E_NAME=idle e2e_run -G1 -M1 -T1
t="$work/idle.txt.trace"
! grep -qx 'mission-outcome 0 1' "$t" || { echo "the idle run was won:"; grep -v '^world-ticks' "$t"; exit 1; }
! grep -q '^mission-outcome' "$t" || grep -qx 'mission-outcome 0 2' "$t" ||
  { echo "the idle run ended otherwise than lost:"; grep -v '^world-ticks' "$t"; exit 1; }
first_mission_dump "$work/idle-dump.txt" "$work/idle-fight.txt"
first=$(head -n 1 "$work/idle-fight.txt" | cut -d' ' -f1)
end=$(tail -n 1 "$work/idle-fight.txt" | cut -d' ' -f1)
awk -v f="$first" -v e="$end" '$5 == 1 && $1 == f { start[$3] = $10 } $5 == 1 && $1 == e { now[$3] = $10 }
  END { for (id in start) if (!(id in now) || now[id] < start[id]) hurt = 1; exit !hurt }' "$work/idle-fight.txt" ||
  { echo "nothing of the player's was hurt in the idle run"; exit 1; }
echo ok
