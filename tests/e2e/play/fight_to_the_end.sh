#!/usr/bin/env bash
# The sample mission's two tank groups fight across the river until the
# enemy's is destroyed: the player's tanks are moved a few units and then
# guard on their own (their standing behaviour), the enemy's are sent to
# attack. The state dumps show the losses (tanks gone, wrecks in their
# place), and the win trigger for both enemy tanks ends the mission well
# before the sample's hold-out timer would.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  printf '%s\n' '200 order 5 320 500' '200 order 7 360 520' '320 attack 11 5' '320 attack 13 7'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=2600 DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP_EVERY=25
DOVRAK_TRACE="$work/trace.txt" DOVRAK_DUMP="$work/dump.txt" e2e_run -G1 -M1
t="$work/trace.txt"
d="$work/dump.txt"
for line in 'order 5 320 500 -> 1' 'order 7 360 520 -> 1' 'attack 11 5 -> 1' 'attack 13 7 -> 1'; do
  grep -qx "$line" "$t" || { echo "missing: $line"; cat "$t"; exit 1; }
done
# Won, and by the trigger on the enemy tanks: the hold-out timer ends the
# same mission only after world tick 900 when nobody fights.
grep -qx 'mission-outcome 0 1' "$t" || { echo "not won:"; cat "$t"; exit 1; }
awk '/^world-ticks / { last = $2 } $0 == "mission-outcome 0 1" { print last; exit }' "$t" > "$work/when.txt"
[ "$(cat "$work/when.txt")" -le 700 ] || { echo "won only after tick $(cat "$work/when.txt")"; exit 1; }
# The dumps of the first mission run (the world tick counts up until the
# mission ends; a later run starts at tick 0 again).
awk 'NR > 1 && $1 < prev { exit } { print; prev = $1 }' "$d" > "$work/fight.txt"
last=$(tail -n 1 "$work/fight.txt" | cut -d' ' -f1)
awk -v t="$last" '$1 == t' "$work/fight.txt" > "$work/end.txt"
# Both enemy tanks (ids 201, 202) are gone; the dumps caught one of them hurt
# on the way (a tank can go in fewer hits than dumps are apart).
for id in 201 202; do
  ! awk -v id="$id" '$3 == id' "$work/end.txt" | grep -q . || { echo "tank $id survived"; exit 1; }
done
awk '$4 == "ILA_Tank" && $10 < 200 { hurt = 1 } END { exit !hurt }' "$work/fight.txt" ||
  { echo "the enemy's tanks were never seen hurt"; exit 1; }
# At least one of the player's tanks took hits and one is still standing.
awk '$4 == "US_Tank" && $10 < 200 { hurt = 1 } END { exit !hurt }' "$work/fight.txt" ||
  { echo "the player's tanks were never hit"; exit 1; }
grep -q ' US_Tank 1 ' "$work/end.txt" || { echo "no player tank left:"; cat "$work/end.txt"; exit 1; }
# The wrecks lie where the tanks died, one per tank lost (counted against
# the tanks of the first dump).
first=$(head -n 1 "$work/fight.txt" | cut -d' ' -f1)
tanks=$(awk -v t="$first" '$1 == t' "$work/fight.txt" | grep -c ' US_Tank \| ILA_Tank ')
lost=$(( tanks - $(grep -c ' US_Tank \| ILA_Tank ' "$work/end.txt") ))
wrecks=$(grep -c ' TankWreck ' "$work/end.txt" || true)
[ "$wrecks" -eq "$lost" ] || { echo "$lost tanks lost but $wrecks wrecks:"; cat "$work/end.txt"; exit 1; }
echo ok
