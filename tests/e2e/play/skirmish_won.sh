#!/usr/bin/env bash
# A skirmish set up from the front end with the mouse and won by a fight (its
# sibling skirmish_debriefing.sh loses one by the clock). The main menu's
# SKIRMISH button opens the skirmish screen, where the first map (Border
# Clash), the I.L.A. nation and two team colours are chosen and Start is
# clicked; Escape ends the opening pause. The input file's orders move the
# player's two tanks apart out of the sight of the computer's tank and then
# send both against it; it dies, and the player's tanks, guarding on their
# own, shoot the computer's headquarters down: the computer's side is out and
# the skirmish is won. Enter closes the result popup; the debriefing shows the
# score and the statistics sheet, whose land and built rows count what the
# state dumps show lost; Enter leaves it for the menus, where EXIT and Y
# quit. The trace names each screen; a capture of the debriefing is kept as
# build/e2e-artifacts/skirmish_won.tga and checked.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# The first map of the list is chosen when the skirmish screen opens. Slots
# 8 and 10 are the player's tanks, 6 the computer's (from
# tools/sample/sample_skirmish.cpp).
{
  start_first_skirmish
  press_key 200 27
  printf '%s\n' '300 order 8 600 780' '300 order 10 740 640' '700 attack 8 6' '700 attack 10 6'
  press_key 2000 13
  press_key 2300 13
  click_at 2400 400 458
  press_key 2430 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=5000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=25 DOVRAK_DUMP="$work/dump.txt" DOVRAK_DUMP_EVERY=25
e2e_run
t="$work/trace.txt"
has_lines "$t" 'screen skirmish-setup' 'skirmish-start 50 nation 1 cammo 3 5 difficulty 0' 'mission-start 50' \
  'order 8 600 780 -> 1' 'order 10 740 640 -> 1' 'attack 8 6 -> 1' 'attack 10 6 -> 1' \
  'mission-outcome 50 4' 'result-popup 1' 'screen debriefing 1' 'screen debriefing closed 2' 'quit 0'
# Won well before the map's reinforcement clock (15000 ticks) could end it.
awk '/^world-ticks / { last = $2 } $0 == "mission-outcome 50 4" { print last; exit }' "$t" > "$work/when.txt"
[ "$(cat "$work/when.txt")" -le 1000 ] || { echo "won only after tick $(cat "$work/when.txt")"; exit 1; }
# The fight in the dumps: what each side had at the start and lost by the end.
first=$(head -n 1 "$work/dump.txt" | cut -d' ' -f1)
last=$(tail -n 1 "$work/dump.txt" | cut -d' ' -f1)
[ "$(awk -v t="$first" '$1 == t && $4 == "ILA_Tank"' "$work/dump.txt" | wc -l)" = 2 ] ||
  { echo "the player did not start with two tanks"; exit 1; }
[ "$(lost "$work/dump.txt" "$last" US_Tank)" = 1 ] || { echo "the computer's tank survived"; exit 1; }
[ "$(lost "$work/dump.txt" "$last" US_Headquarters)" = 1 ] || { echo "the computer's headquarters survived"; exit 1; }
[ "$(lost "$work/dump.txt" "$last" ILA_Headquarters)" = 0 ] || { echo "the player's headquarters was lost"; exit 1; }
ours=$(lost "$work/dump.txt" "$last" ILA_Tank)
[ "$ours" -lt 2 ] || { echo "the player lost both tanks"; exit 1; }
# The sheet's blocks: alive/lost for Air, Land, Sea, Spec., Built; the
# friendly block first, then the enemy's.
friendly=$(grep '^debriefing block 20 ' "$t" | head -n 1)
enemy=$(grep '^debriefing block 200 ' "$t" | head -n 1)
[ "$friendly" = "debriefing block 20 0/0 $((2 - ours))/$ours 0/0 0/0 1/0" ] ||
  { echo "the friendly block: $friendly, the dumps: $ours of 2 tanks lost"; exit 1; }
[ "$enemy" = "debriefing block 200 0/0 0/1 0/0 0/0 0/1" ] ||
  { echo "the enemy block: $enemy, the dumps: its tank and headquarters lost"; exit 1; }
# The score: 100 less the per cent of the lost against the first counts
# (the player's units still standing).
grep -qxF "debriefing score $((100 - 100 * ours / (3 - ours)))" "$t" || { echo "score:"; grep 'debriefing score' "$t"; exit 1; }
# The debriefing's last frame before Enter: the score line in golden letters
# at (250, 104), the letters standing above that line (it moves there from
# (250, 80) in frame 100 when the score is above 0), and the sheet on screen.
last_frame=$(python3 - "$work/frames" <<'PY'
import sys
from frames import count, golden, last, sheet
print(last(sys.argv[1], lambda rows: count(rows, 250, 88, 470, 106, golden) > 100
           and count(rows, 250, 62, 470, 84, golden) == 0
           and count(rows, 400, 150, 750, 450, sheet) > 1500))
PY
)
[ -n "$last_frame" ] || { echo "no frame shows the score and the sheet"; exit 1; }
keep_artifact "$last_frame" skirmish_won.tga
expect_trace "$work" "$t"
echo ok
