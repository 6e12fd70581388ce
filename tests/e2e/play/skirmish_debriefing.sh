#!/usr/bin/env bash
# A skirmish set up from the front end with the mouse: the main menu's
# SKIRMISH button opens the skirmish screen, where the second map, the I.L.A.
# nation, two team colours (left click for the player, right click for the
# computer) and the Hard difficulty are chosen and Start is clicked. Escape
# ends the opening pause; the map's reinforcement clock (shorter on Hard:
# 3000 ticks) runs out and the skirmish is lost, the computer's first wave
# having fought the player's guards on its way in (the sheet counts a tank
# lost on each side); Enter closes the result popup; the debriefing shows the
# verdict and the statistics sheet, and Enter leaves it for the menus, where
# EXIT and Y quit. The trace names each screen; a capture of the debriefing
# sheet is kept as build/e2e-artifacts/skirmish_debriefing.tga and checked.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# Where tools/sample/sample_front_end.cpp and the skirmish screen put things.
{
  click_at 10 400 278
  click_at 40 300 105
  click_at 50 420 390
  click_at 60 677 429
  click_at 70 755 429 right
  click_at 80 750 328
  click_at 90 460 589
  press_key 200 27
  press_key 6700 13
  press_key 7000 13
  click_at 7100 400 458
  press_key 7130 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=9000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10
e2e_run
t="$work/trace.txt"
has_lines "$t" 'screen skirmish-setup' 'skirmish-start 51 nation 1 cammo 3 5 difficulty 2' 'mission-start 51' \
  'mission-outcome 51 2' 'result-popup 0' 'screen debriefing 0' 'screen debriefing closed 2' 'quit 0'
# The debriefing's last frame before Enter: the sheet is on screen.
last=$(python3 - "$work/frames" <<'PY'
import sys
from frames import count, golden, last, sheet
# The sheet box is darkened over the background's panel; the verdict's golden
# letters stand at y 110..130 from x 250 on.
print(last(sys.argv[1], lambda rows: count(rows, 250, 110, 560, 132, golden) > 100
           and count(rows, 400, 150, 750, 450, sheet) > 1500))
PY
)
[ -n "$last" ] || { echo "no frame shows the verdict and the sheet"; exit 1; }
keep_artifact "$last" skirmish_debriefing.tga
expect_trace "$work" "$t"
echo ok
