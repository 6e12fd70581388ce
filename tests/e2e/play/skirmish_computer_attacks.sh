#!/usr/bin/env bash
# A skirmish on Border Clash set up from the front end (the I.L.A. nation,
# Easy) and then left alone: the computer's commander script orders two
# tanks at its headquarters at tick 2280; they come in at the landing zone
# beside it and drive on as the first wave to the rally point the commander
# set on the player's headquarters. On the way they see the player's tanks
# guarding in front of it, and the commander, looking over its tanks every
# 120 ticks, sends each against what it sees: the wave fights the guards
# before it reaches the headquarters. The state dumps show the computer's new
# tanks absent at first, made not before the order and its delivery, at the
# landing zone, then well on their way to the player's base, a guard hurt
# while the wave is still short of the headquarters, and the fight there.
# Nothing is won or lost in the run.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The skirmish starts as skirmish_won.sh's does; then no input but Escape.
{
  start_first_skirmish
  press_key 200 27
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=6600 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_DUMP="$work/dump.txt" DOVRAK_DUMP_EVERY=10
e2e_run
t="$work/trace.txt" d="$work/dump.txt"
has_lines "$t" 'skirmish-start 50 nation 1 cammo 3 5 difficulty 0' 'mission-start 50' 'world-ticks 2800'
! grep -q '^mission-outcome' "$t" || { echo "the run ended the skirmish"; grep '^mission-outcome' "$t"; exit 1; }
# Dump fields: tick slot id resource side x y altitude heading health behaviour order.
# The headquarters: the computer's (side 2) and the player's (side 1).
first=$(head -n 1 "$d" | cut -d' ' -f1)
read -r hx hy < <(awk -v f="$first" '$1 == f && $4 == "US_Headquarters" && $5 == 2 { print $6, $7 }' "$d")
read -r px py < <(awk -v f="$first" '$1 == f && $4 == "ILA_Headquarters" && $5 == 1 { print $6, $7 }' "$d")
[ -n "$hx" ] && [ -n "$px" ] || { echo "the headquarters are not both there"; head -n 20 "$d"; exit 1; }
# The computer's tanks other than its guard (the mission's own ids are 5101..):
# when each is first seen and where.
awk '$4 == "US_Tank" && $5 == 2 && $3 > 6000 && !seen[$3]++ { print $1, $3, $6, $7 }' "$d" > "$work/made.txt"
cat "$work/made.txt"
[ "$(wc -l < "$work/made.txt")" -ge 2 ] || { echo "the computer made fewer than two tanks"; exit 1; }
# Not before the order (tick 2280) and its delivery (80 ticks); within 150
# of the landing zone beside the computer's headquarters (-60, -150 from it).
awk -v zx=$((hx - 60)) -v zy=$((hy - 150)) \
  '$1 < 2360 || ($3 - zx) ^ 2 + ($4 - zy) ^ 2 > 150 ^ 2 { bad = 1; print "made early or elsewhere: " $0 } END { exit bad }' \
  "$work/made.txt" || exit 1
ids=$(cut -d' ' -f2 "$work/made.txt" | paste -sd'|')
# On the way: each new tank comes at least 300 closer to the player's
# headquarters than the landing zone is.
awk -v ids="^($ids)\$" -v px="$px" -v py="$py" -v zx=$((hx - 60)) -v zy=$((hy - 150)) '
  $3 ~ ids { dist = sqrt(($6 - px) ^ 2 + ($7 - py) ^ 2); if (!($3 in best) || dist < best[$3]) best[$3] = dist }
  END { home = sqrt((zx - px) ^ 2 + (zy - py) ^ 2); n = 0
        for (id in best) { print id, int(best[id]), "of", int(home); if (best[id] > home - 300) bad = 1; n++ }
        exit bad || n < 2 }' "$d" || { echo "the wave did not head for the player's base"; exit 1; }
# The wave fought on the way: the first time one of the player's tanks is
# seen hurt (below full health, or gone), every tank of the wave is still
# more than 300 from the player's headquarters, and the only enemies near
# are the wave's (the computer's own guard stays at home).
awk -v ids="^($ids)\$" -v px="$px" -v py="$py" -v f="$first" '
  $4 == "ILA_Tank" && $5 == 1 && $1 == f { full[$3] = $10 }
  $1 != tick { if (tick != "" && check()) exit; tick = $1; split("", health); near = -1 }
  $4 == "ILA_Tank" && $5 == 1 { health[$3] = $10 }
  $3 ~ ids { dist = sqrt(($6 - px) ^ 2 + ($7 - py) ^ 2); if (near < 0 || dist < near) near = dist }
  function check(  id) {
    for (id in full) if (!(id in health) || health[id] < full[id]) { hurt = 1; break }
    return hurt
  }
  END { if (!hurt) check()
        if (!hurt) { print "no guard was hurt"; exit 1 }
        print "a guard hurt at tick " tick ", the wave " int(near) " from the headquarters"
        exit !(near > 300) }' "$d" || { echo "the wave did not fight before the headquarters"; exit 1; }
# The player's guards met the wave: its tanks are no longer there at the end.
last=$(tail -n 1 "$d" | cut -d' ' -f1)
[ "$(lost "$d" "$last" US_Tank)" -ge 2 ] || { echo "the wave met no one"; exit 1; }
echo "the computer's first wave was made and sent against the player's base"
