#!/usr/bin/env bash
# The quick skirmish "River Raid" set up from the front end (the second map,
# the I.L.A., Easy) and won with the mouse only, as border_clash_played.sh
# wins the first: Escape ends the opening pause and Enter closes the start
# message; a drag box selects the player's two tanks beside the headquarters
# the view opens on, two Alt and right-button drags take the view south over
# the computer's headquarters, and a click on the ground east of it sends the
# tanks there over the river, and a second click a little nearer. The tanks,
# guarding where their orders leave them, shoot the headquarters down and
# then the guard beside it: the skirmish is won long before its clock and the
# first wave. Two runs give the same dumps.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens with world (x, y) at screen (x - 480, y + 5): the tanks at
# (880, 220) and (880, 260) stand at (400, 225) and (400, 265). After the
# drags (80 west, 505 south) it is screen (x - 400, y - 500): the points
# are (680, 790) and (640, 790).
{
  start_skirmish 51
  press_key 200 27
  press_key 230 13
  printf '%s\n' '240 move 400 300' '300 move 360 205' '302 button-down left' '304 move 400 250' '306 move 440 300' \
    '308 button-up left'
  printf '%s\n' '320 key-down 18' '321 move 300 500' '322 button-down right' '324 move 320 375' '326 move 340 250' \
    '328 button-up right' '330 move 300 500' '332 button-down right' '334 move 320 370' '336 move 340 245' \
    '338 button-up right' '339 key-up 18'
  click_at 360 280 290
  click_at 1200 240 290
} > "$work/play.txt"
skirmish_won_by_playing 51 2000 13 1000,220
echo ok
