#!/usr/bin/env bash
# A skirmish set up from the front end with the mouse: the main menu's
# SKIRMISH button opens the skirmish screen, where the second map, the I.L.A.
# nation, two team colours (left click for the player, right click for the
# computer) and the Hard difficulty are chosen and Start is clicked. Escape
# ends the opening pause; the map's reinforcement clock runs out and the
# skirmish is lost; Enter closes the result popup; the debriefing shows the
# verdict and the statistics sheet, and Enter leaves it for the menus, where
# EXIT and Y quit. The trace names each screen; a capture of the debriefing
# sheet is kept as build/e2e-artifacts/skirmish_debriefing.tga and checked.
set -euo pipefail
. "$(dirname "$0")/e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# Where tools/sample_front_end.cpp and the skirmish screen put things.
cat > "$work/input.txt" <<'IN'
10 move 400 278
12 button-down left
14 button-up left
40 move 300 105
42 button-down left
44 button-up left
50 move 420 390
52 button-down left
54 button-up left
60 move 677 429
62 button-down left
64 button-up left
70 move 755 429
72 button-down right
74 button-up right
80 move 750 328
82 button-down left
84 button-up left
90 move 460 589
92 button-down left
94 button-up left
200 key-down 27
202 key-up 27
1800 key-down 13
1802 key-up 13
2100 key-down 13
2102 key-up 13
2200 move 400 458
2202 button-down left
2204 button-up left
2230 key-down 89
2232 key-up 89
IN
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=5000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=2
e2e_run
t="$work/trace.txt"
has_lines "$t" 'screen skirmish-setup' 'skirmish-start 51 nation 1 cammo 3 5 difficulty 2' 'mission-start 51' \
  'mission-outcome 51 2' 'result-popup 0' 'screen debriefing 0' 'screen debriefing closed 2' 'quit 0'
# The debriefing's last frame before Enter: the sheet is on screen.
last=$(python3 - "$work/frames" <<'PY'
import sys
from frames import count, golden, last
# The sheet box is darkened over the background's panel; the verdict's golden
# letters stand at y 110..130 from x 250 on.
print(last(sys.argv[1], lambda rows: count(rows, 250, 110, 560, 132, golden) > 100
           and count(rows, 400, 150, 750, 450, lambda p: (p & 0x7FFF) > 0x4210) > 1500))
PY
)
[ -n "$last" ] || { echo "no frame shows the verdict and the sheet"; exit 1; }
mkdir -p "$build/e2e-artifacts"
cp "$last" "$build/e2e-artifacts/skirmish_debriefing.tga"
expect_trace "$work" "$t"
echo ok
