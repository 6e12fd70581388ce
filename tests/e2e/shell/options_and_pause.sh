#!/usr/bin/env bash
# The options screen and the pause screen headless. First run: the main
# menu's OPTIONS button opens the options screen, a click on the music bar
# lowers the music slider to 11, APPLY writes config.gam, and Escape and Y
# quit. Second run: the options screen opened again shows what the file
# holds, and APPLY without a change traces the same music value, read back.
# Third run: the campaign's "First Contact" opens with the pause screen (the
# title, a hint and the objectives); Enter closes the start popup and
# resumes, a tank is given a queued route, and a right press in the mini-map
# scrolls the view there. Captures of the options screen, the pause screen,
# the route's dashed lines and icons and the mini-map after the scroll are
# kept in build/e2e-artifacts (options_screen.tga, pause_screen.tga,
# command_route.tga, mini_map.tga).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The OPTIONS button (the fourth of the main menu), the music bar (x 589 is
# position 0) and APPLY, where tools/sample/sample_front_end.cpp and the options
# screen put them.
{
  click_at 10 400 398
  click_at 40 600 346
  click_at 60 500 565
  press_key 120 27
  press_key 130 89
} > "$work/options1.txt"
{
  click_at 10 400 398
  click_at 60 500 565
  press_key 120 27
  press_key 130 89
} > "$work/options2.txt"
# The start popup, then the pause screen, each closed with Enter; a click on
# the second tank and two Shift clicks queue a route; a right press in the
# mini-map (the 128 x 96 picture of the map laid out at the lower right:
# 788 - 128, 600 - 96 - 24). The view opens at the trigger
# file's start position: world (x, y) is screen (x - 64, y - 256 + 18).
{
  echo '1 move 400 300'
  press_key 60 13
  press_key 80 13
  click_at 100 276 277
  printf '%s\n' '110 key-down 16' '111 move 276 62' '112 button-down left' '114 button-up left'
  click_at 116 136 62
  printf '%s\n' '122 key-up 16' '150 move 770 544' '152 button-down right' '158 button-up right'
} > "$work/mission.txt"
cd "$work/sample"
e2e_game
mkdir "$work/frames1" "$work/frames3"
DOVRAK_MAX_FRAMES=2000 DOVRAK_INPUT="$work/options1.txt" DOVRAK_TRACE="$work/trace1.txt" \
  DOVRAK_CAPTURE="$work/frames1" e2e_run -G
music=$(od -An -tu4 -j $((0x608)) -N4 data/gamesave/config.gam | tr -d ' ')
[ "$music" = 121 ] || { echo "config.gam holds music slider $music, expected 121"; exit 1; }
[ "$(stat -c %s data/gamesave/config.gam)" = 3248 ] || { echo "config.gam is not 3248 bytes"; exit 1; }
DOVRAK_MAX_FRAMES=2000 DOVRAK_INPUT="$work/options2.txt" DOVRAK_TRACE="$work/trace2.txt" e2e_run -G
DOVRAK_MAX_FRAMES=200 DOVRAK_INPUT="$work/mission.txt" DOVRAK_TRACE="$work/trace3.txt" \
  DOVRAK_CAPTURE="$work/frames3" e2e_run -G1 -M11
expect_trace "$work" "$work/trace1.txt" "$work/trace2.txt" "$work/trace3.txt"
# The view moved: the frames before and after the right press differ.
cmp -s "$work/frames3/frame-000140.tga" "$work/frames3/frame-000170.tga" && {
  echo "the right press in the mini-map did not scroll the view"; exit 1; }
keep_artifact "$work/frames1/frame-000050.tga" options_screen.tga
keep_artifact "$work/frames3/frame-000070.tga" pause_screen.tga
keep_artifact "$work/frames3/frame-000135.tga" command_route.tga
keep_artifact "$work/frames3/frame-000170.tga" mini_map.tga
echo ok
