#!/usr/bin/env bash
# The first campaign mission started from the front end and won by playing
# it with the mouse as first_contact_played.sh does: a drag box selects the
# two tanks, Alt and the right button drag the view to the enemy's tanks, a
# click on the first orders the attack, and the tanks destroy both. Enter
# closes the result popup and the debriefing shows the win with its Continue
# and Replay buttons. Its statistics sheet counts the land units each side
# lost as the state dumps show them gone. One run clicks Replay: the
# mission's briefing comes back and its START MISSION starts the same
# mission again; another clicks Continue and the next campaign mission's own
# briefing comes up, whose START MISSION starts that mission. A capture of
# the debriefing with both buttons is kept as
# build/e2e-artifacts/debriefing_buttons.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The campaign page's first mission, START MISSION, Enter on the start popup
# and Enter on the opening pause screen of a campaign mission; then the play
# of first_contact_played.sh, 62 frames later (its mission starts at once
# and without the pause screen); Enter on the result popup.
first_campaign_win >"$work/fight.txt"
# The debriefing's buttons: Continue at (416, 554), Replay at (416, 578).
# Then START MISSION on the briefing that follows.
start='3200 move 560 490\n3202 button-down left\n3204 button-up left\n'
{ cat "$work/fight.txt"; printf "2900 move 470 588\n2902 button-down left\n2904 button-up left\n$start"; } > "$work/replay.txt"
{ cat "$work/fight.txt"; printf "2900 move 470 564\n2902 button-down left\n2904 button-up left\n$start"; } > "$work/continue.txt"
# Each run in a data set of its own (the debriefing writes its settings there).
cp -r "$work/sample" "$work/sample-replay"
mv "$work/sample" "$work/sample-continue"
e2e_game DOVRAK_MAX_FRAMES=3300
mkdir "$work/frames"
# The two runs side by side; only the Replay run keeps frames and dumps.
run() {  # replay|continue
  (cd "$work/sample-$1" &&
    DOVRAK_CONFIG_DIR="$work/config-$1" DOVRAK_INPUT="$work/$1.txt" DOVRAK_TRACE="$work/$1-trace.txt" "$build/dovrak")
}
# A dump every tick: a tank destroyed in the last ticks before the win is seen
# gone, as the sheet counts it.
(export DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=50 DOVRAK_DUMP_EVERY=1 DOVRAK_DUMP="$work/dump.txt"
  run replay) &
replay=$!
run continue || { echo "the continue run failed"; cat "$work/continue-trace.txt"; exit 1; }
wait $replay || { echo "the replay run failed"; cat "$work/replay-trace.txt"; exit 1; }
for run in replay continue; do
  t="$work/$run-trace.txt"
  ! grep -q '^order \|^attack ' "$t" || { echo "$run: the run used test orders"; exit 1; }
  for line in 'mission-start 10' 'mission-outcome 10 1' 'result-popup 1' 'screen debriefing 1'; do
    grep -qxF "$line" "$t" || { echo "$run: no trace line: $line"; cat "$t"; exit 1; }
  done
done
# Replay starts the mission won again from its briefing; Continue starts the next one.
grep -qx 'screen debriefing closed 1' "$work/replay-trace.txt" || { echo "Replay did not close the screen"; exit 1; }
[ "$(grep -cx 'mission-start 10' "$work/replay-trace.txt")" = 2 ] ||
  { echo "Replay did not start mission 10 again:"; cat "$work/replay-trace.txt"; exit 1; }
in_order -x "$work/replay-trace.txt" 'screen debriefing closed 1' 'screen gamesel\brief10.swt' 'mission-start 10'
# Continue: the next mission's own briefing, then that mission.
in_order -x "$work/continue-trace.txt" 'screen debriefing closed 1' 'screen gamesel\brief11.swt' 'mission-start 11'
# The sheet's land rows against the dumps of the fight: a side's land units
# lost are its tanks seen in the fight and gone at its end.
awk 'NR > 1 && $1 < prev { exit } { print; prev = $1 }' "$work/dump.txt" > "$work/fight-dump.txt"
last=$(tail -n 1 "$work/fight-dump.txt" | cut -d' ' -f1)
ila=$(lost "$work/fight-dump.txt" "$last" ILA_Tank)
us=$(lost "$work/fight-dump.txt" "$last" US_Tank)
[ "$ila" -ge 2 ] || { echo "only $ila enemy tanks lost"; exit 1; }
friendly=$(grep '^debriefing block 20 ' "$work/replay-trace.txt" | head -n 1)
enemy=$(grep '^debriefing block 200 ' "$work/replay-trace.txt" | head -n 1)
# The blocks give built/lost for Air, Land, Sea, Spec., Built.
[ "$(echo "$friendly" | awk '{ split($5, a, "/"); print a[2] }')" = "$us" ] ||
  { echo "the sheet's friendly land losses: $friendly, the dumps: $us"; exit 1; }
[ "$(echo "$enemy" | awk '{ split($5, a, "/"); print a[2] }')" = "$ila" ] ||
  { echo "the sheet's enemy land losses: $enemy, the dumps: $ila"; exit 1; }
# A frame of the debriefing with the sheet and both buttons (the green
# Continue and the yellow Replay bars).
frame="$work/frames/frame-002850.tga"
[ -f "$frame" ] || { echo "no frame 2850"; exit 1; }
python3 - "$frame" <<'PY'
import sys
from frames import channels, count, rows
w, h, rows = rows(sys.argv[1])
def share(y0, y1, test):
    return count(rows, 420, y0, 530, y1, lambda p: test(*channels(p))) / ((y1 - y0) * 110)
green = share(557, 573, lambda r, g, b: g > 2 * r and g > 10)
yellow = share(581, 597, lambda r, g, b: r > 12 and g > 8 and b < 8)
assert green > 0.5, 'no Continue button: %.2f' % green
assert yellow > 0.5, 'no Replay button: %.2f' % yellow
PY
keep_artifact "$frame" debriefing_buttons.tga
expect_trace "$work" "$work/replay-trace.txt" "$work/continue-trace.txt"
echo ok
