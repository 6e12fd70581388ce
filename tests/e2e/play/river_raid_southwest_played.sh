#!/usr/bin/env bash
# The quick skirmish "River Raid" set up from the front end (the second map,
# the I.L.A., Easy) with the draw that puts the player's headquarters in the
# south-west and the computer's on the coast in the north-east (the seed 1;
# river_raid_played.sh plays the other draw), won with the mouse only.
# Escape ends the opening pause and Enter closes the start message; the view
# opens on the player's headquarters with his two tanks beside it, west of
# it, and a drag box selects them. Each order is a left click on the
# mini-map: north-east to a point south of the river's eastern arm about
# 500 from the computer's guard, which stands west of its headquarters
# across the river, then a little nearer, where the two stop: the guard
# crosses to them and is shot down, and the tanks, sent over the ford,
# shoot the headquarters down within the first minute. Two runs give the
# same dumps.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The view opens with world (x, y) at screen (x, y - 365): the tanks at
# (180, 760) and (180, 800) stand at (180, 395) and (180, 435). The
# mini-map shows world (x, y) at screen (660 + x / 10, 480 + y / 10): the
# points are (560, 640), (640, 600) and (840, 440).
{
  start_skirmish 51
  press_key 200 27
  press_key 230 13
  printf '%s\n' '240 move 400 300' '300 move 150 370' '302 button-down left' '304 move 180 410' '306 move 215 455' \
    '308 button-up left'
  click_at 330 716 544
  click_at 1000 724 540
  click_at 1800 744 524
} > "$work/play.txt"
skirmish_won_by_playing 51 2600 1 300,760
echo ok
