#!/usr/bin/env bash
# The skirmish "Border Clash" set up from the front end (the I.L.A., Easy)
# with the draw that puts the player's headquarters inland in the
# north-west and the computer's on the coast in the south-east (the seed 1;
# border_clash_played.sh plays the other draw), won with the mouse only.
# Escape ends the opening pause and Enter closes the start message; the view
# opens on the player's headquarters with his two tanks beside it, west of
# it, and a drag box selects them. Each order is a left click on the
# mini-map: south, west of the river, to the road about 500 west of the
# computer's guard, then a little nearer along it, where the two stop: the
# guard comes on and is shot down (it takes one of them with it), and the
# tank left, sent on east along the road, shoots the headquarters down, long
# before the first wave. Two runs give the same dumps.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens with world (x, y) at screen (x, y + 5): the tanks at
# (180, 300) and (180, 340) stand at (180, 305) and (180, 345). The
# mini-map shows world (x, y) at screen (660 + x / 10, 480 + y / 10): the
# points are (420, 690), (540, 650) and (760, 690).
{
  start_first_skirmish
  press_key 200 27
  press_key 230 13
  printf '%s\n' '240 move 400 300' '300 move 150 280' '302 button-down left' '304 move 180 320' '306 move 215 365' \
    '308 button-up left'
  click_at 330 702 549
  click_at 1000 714 545
  click_at 2000 736 549
} > "$work/play.txt"
skirmish_won_by_playing 50 2600 1 300,300
echo ok
