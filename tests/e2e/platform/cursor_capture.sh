#!/usr/bin/env bash
# A headless full-screen run with the pointer moved by the input file: the
# captured frames show the game's cursor at the injected position, and
# nothing of it where the pointer was before.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=40 DOVRAK_CAPTURE="$work/frames" DOVRAK_TRACE="$work/trace.txt"
# Input frames count message pumps; the start-up pumps a few times before the
# first frame is shown, so the checks look at frames well inside each span.
printf '10 move 200 100\n30 move 700 100\n' >"$work/input.txt"
DOVRAK_INPUT="$work/input.txt" e2e_run

# Both places lie in the main menu's sky, where the page shows its
# background picture (written top row first, like the frames).
back="$work/sample/data/idc/art/menuback.tga"
sky() { [ "$(pixel "$work/frames/$1" "$2" "$3")" = "$(pixel "$back" "$2" "$3")" ]; }
# The arrow's point (white) sits on the pointer; 8 pixels right of it the picture shows.
sky frame-000015.tga 200 100 && { echo "no cursor at 200,100 in frame 15"; exit 1; }
sky frame-000015.tga 208 100 || { echo "cursor too wide at 200,100"; exit 1; }
sky frame-000015.tga 199 100 || { echo "cursor left of its point at 200,100"; exit 1; }
sky frame-000037.tga 700 100 && { echo "no cursor at 700,100 in frame 37"; exit 1; }
sky frame-000037.tga 200 100 || { echo "the old cursor stayed at 200,100"; exit 1; }
expect_trace "$work" "$work/trace.txt"
echo ok
