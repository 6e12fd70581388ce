#!/usr/bin/env bash
# The skirmish "Border Clash" set up from the front end (the I.L.A., Easy)
# and won as a person plays it, with the mouse only: Escape ends the opening
# pause and Enter closes the start message; Alt and the right button drag the
# view north-west over the computer's headquarters, a drag box selects the
# player's two tanks at the view's right edge, and a click on the ground sends
# them side by side to a point just out of sight of the computer's guard. A
# second click moves them a little nearer: they stop, the guard sees them,
# comes on and is shot down by the two at once, and the tanks, guarding on
# their own, then shoot the headquarters down: the skirmish is won long before
# the first wave. Two runs give the same dumps. The run with no input, in
# which the first wave hurts the player's guards on its way in, is
# skirmish_computer_attacks.sh.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# After the drag (380 west, 120 north) world (x, y) is screen (x - 100,
# y - 250): the tanks at (880, 700) and (880, 740) stand at (780, 450) and
# (780, 490); the first point is (680, 330), the second (640, 330).
{
  start_first_skirmish
  press_key 200 27
  press_key 230 13
  printf '%s\n' '240 move 400 300' '300 key-down 18' '301 move 200 200' '302 button-down right' '304 move 400 260' \
    '306 move 580 320' '308 button-up right' '309 key-up 18'
  printf '%s\n' '330 move 745 430' '332 button-down left' '334 move 767 472' '336 move 790 515' '338 button-up left'
  click_at 350 580 80
  click_at 900 540 80
} > "$work/play.txt"
skirmish_won_by_playing 50 1800 13 1000,700
echo ok
