#!/usr/bin/env bash
# The doctrine mission (-M2) on the virtual clock. The start popup is closed
# and the scout sent to the ford; the Yes/No question of frame 160 is
# answered Yes (the Y key) and the text of that answer follows. With the scout
# at the ford and the watch over, phase 1 is complete and phase 2 begins. A
# tank sent into the enemy base during phase 2 raises the phase-plan warning:
# its phase-plan button opens the phase plan screen (captured: its background,
# the rows, the exit button), the exit button closes it, and No goes on with
# the mission, neither won nor lost. The hold of phase 2 ends and phase 3
# begins. Meanwhile the enemy's scripts run: the sentry walks its beat and
# the commander sends a garrison tank out against the player's base; the
# factory stands out of the guards' sight, and with no strike ordered the
# mission is still undecided at the end of the run.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# Object slots: the map's three lodgments come first, then the scout (4) and
# the first tank (5).
{
  press_key 100 13
  echo '110 order 4 520 570'
  press_key 300 89
  press_key 320 13
  echo '340 order 5 800 680'
  click_at 900 350 392
  click_at 960 400 545
  press_key 990 78
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=3000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_DUMP="$work/dump.txt" DOVRAK_DUMP_EVERY=50 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10
e2e_run -G -M2
t="$work/trace.txt"
in_order -x "$t" 'mission-start 1' \
  'popup Follow the phase plan: scout the ford, hold the road, then strike. -> 0' \
  'popup Enemy armour is gathering by the road. Shall the guns fire a warning salvo? -> 4' \
  'popup The salvo is fired. The enemy knows we are here. -> 0' \
  'phase 1 -> 2' 'screen phase-plan 2 of 3' 'screen phase-plan closed' \
  'popup Warning: This action will violate your phase plan. Would you like to reconsider this action? -> -1' \
  'phase 2 -> 3' 'quit 0'
# No outcome at all: the warning's No did not end the mission, and the
# tanks on guard do not win it by themselves, the factory being beyond their
# sight (the strike of phase 3 is the player's; phase_line_played.sh wins it).
! grep -q '^mission-outcome' "$t" || { echo "the mission ended without the phase-3 strike"; cat "$t"; exit 1; }
# The scout reached the ford, the tank the enemy base.
awk '$3 == 111 && $6 >= 440 && $6 <= 600 && $7 >= 500 && $7 <= 640 { ok = 1 } END { exit !ok }' "$work/dump.txt" ||
  { echo "the scout never reached the ford"; exit 1; }
awk '$3 == 121 && $6 >= 640 && $7 >= 560 { ok = 1 } END { exit !ok }' "$work/dump.txt" ||
  { echo "the tank never reached the enemy base"; exit 1; }
# The enemy's scripts run: the sentry (711) leaves its post on its beat.
awk '$3 == 711 && (($6 - 820) ^ 2 + ($7 - 640) ^ 2) > 60 ^ 2 { ok = 1 } END { exit !ok }' "$work/dump.txt" ||
  { echo "the sentry never left its post"; awk '$3 == 711' "$work/dump.txt" | tail -3; exit 1; }
# The commander sends the nearest garrison tank (721) out of its base to
# search and destroy towards the player's.
awk '$3 == 721 && $6 < 600 && $7 < 480 { ok = 1 } END { exit !ok }' "$work/dump.txt" ||
  { echo "the garrison never left the enemy base"; awk '$3 == 721' "$work/dump.txt" | tail -3; exit 1; }
# Some captured frame is the phase plan screen: the background picture where
# no text is drawn, and the exit button over it.
back="$work/sample/data/idc/idd/tgas/backidd.tga"
plan=""
for f in "$work"/frames/frame-*.tga; do
  ok=1
  for xy in "5 5" "790 300" "300 580" "600 20"; do
    set -- $xy
    [ "$(pixel "$f" $1 $2)" = "$(pixel "$back" $1 $2)" ] || { ok=0; break; }
  done
  [ $ok = 1 ] && { plan=$f; break; }
done
[ -n "$plan" ] || { echo "no frame shows the phase plan screen"; exit 1; }
[ "$(pixel "$plan" 372 545)" != "$(pixel "$back" 372 545)" ] || { echo "no exit button in $plan"; exit 1; }
expect_trace "$work" "$t"
echo ok
