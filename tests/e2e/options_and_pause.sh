#!/usr/bin/env bash
# The options screen and the pause screen headless. First run: the main
# menu's OPTIONS button opens the options screen, a click on the music bar
# lowers the music slider to 11, APPLY writes config.gam, and Escape and Y
# quit. Second run: the options screen opened again shows what the file
# holds, and APPLY without a change traces the same music value, read back.
# Third run: the campaign's "River Crossing" opens with the pause screen (the
# title, a hint and the objectives); Enter closes the start popup and
# resumes, a tank is given a queued route, and a right press in the mini-map
# scrolls the view there. Captures of the options screen, the pause screen,
# the route's dashed lines and icons and the mini-map after the scroll are
# kept in build/e2e-artifacts (options_screen.tga, pause_screen.tga,
# command_route.tga, mini_map.tga).
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
# The OPTIONS button (the fourth of the main menu), the music bar (x 589 is
# position 0) and APPLY, where tools/sample_front_end.cpp and the options
# screen put them.
cat > "$work/options1.txt" <<'IN'
10 move 400 398
12 button-down left
14 button-up left
40 move 600 346
42 button-down left
44 button-up left
60 move 500 565
62 button-down left
64 button-up left
120 key-down 27
122 key-up 27
130 key-down 89
132 key-up 89
IN
cat > "$work/options2.txt" <<'IN'
10 move 400 398
12 button-down left
14 button-up left
60 move 500 565
62 button-down left
64 button-up left
120 key-down 27
122 key-up 27
130 key-down 89
132 key-up 89
IN
# The start popup, then the pause screen, each closed with Enter; a click on
# the second tank and two Shift clicks queue a route; a right press in the
# mini-map (its window at 10, 600 - h - 8).
cat > "$work/mission.txt" <<'IN'
60 key-down 13
62 key-up 13
80 key-down 13
82 key-up 13
100 move 340 533
102 button-down left
104 button-up left
110 key-down 16
111 move 340 318
112 button-down left
114 button-up left
116 move 200 168
118 button-down left
120 button-up left
122 key-up 16
150 move 120 560
152 button-down right
158 button-up right
IN
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual
export DOVRAK_CONFIG_DIR="$work/config" DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
mkdir "$work/frames1" "$work/frames3"
DOVRAK_MAX_FRAMES=2000 DOVRAK_INPUT="$work/options1.txt" DOVRAK_TRACE="$work/trace1.txt" \
  DOVRAK_CAPTURE="$work/frames1" "$build/dovrak" -G
music=$(od -An -tu4 -j $((0x608)) -N4 data/gamesave/config.gam | tr -d ' ')
[ "$music" = 121 ] || { echo "config.gam holds music slider $music, expected 121"; exit 1; }
[ "$(stat -c %s data/gamesave/config.gam)" = 3248 ] || { echo "config.gam is not 3248 bytes"; exit 1; }
DOVRAK_MAX_FRAMES=2000 DOVRAK_INPUT="$work/options2.txt" DOVRAK_TRACE="$work/trace2.txt" "$build/dovrak" -G
DOVRAK_MAX_FRAMES=200 DOVRAK_INPUT="$work/mission.txt" DOVRAK_TRACE="$work/trace3.txt" \
  DOVRAK_CAPTURE="$work/frames3" "$build/dovrak" -G1 -M12
expect_trace "$work" "$work/trace1.txt" "$work/trace2.txt" "$work/trace3.txt"
# The view moved: the frames before and after the right press differ.
cmp -s "$work/frames3/frame-000140.tga" "$work/frames3/frame-000170.tga" && {
  echo "the right press in the mini-map did not scroll the view"; exit 1; }
mkdir -p "$build/e2e-artifacts"
cp "$work/frames1/frame-000050.tga" "$build/e2e-artifacts/options_screen.tga"
cp "$work/frames3/frame-000070.tga" "$build/e2e-artifacts/pause_screen.tga"
cp "$work/frames3/frame-000135.tga" "$build/e2e-artifacts/command_route.tga"
cp "$work/frames3/frame-000170.tga" "$build/e2e-artifacts/mini_map.tga"
echo ok
