#!/usr/bin/env bash
# A headless full-screen run with the pointer moved by the input file: the
# captured frames show the game's cursor at the injected position, and
# nothing of it where the pointer was before.
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
mkdir "$work/frames"
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=40
export DOVRAK_CAPTURE="$work/frames" DOVRAK_CONFIG_DIR="$work/config" DOVRAK_TRACE="$work/trace.txt"
# Input frames count message pumps; the start-up pumps a few times before the
# first frame is shown, so the checks look at frames well inside each span.
printf '10 move 200 100\n30 move 700 100\n' >"$work/input.txt"
DOVRAK_INPUT="$work/input.txt" "$build/dovrak"

word() { od -An -tx1 -j "$2" -N2 "$1" | tr -d ' \n'; }
pixel() { word "$work/frames/$1" $((18 + ($3 * 800 + $2) * 2)); }
# Both places lie in the main menu's sky, where the page shows its
# background picture (written top row first, like the frames).
back="$work/sample/data/idc/art/menuback.tga"
sky() { [ "$(pixel "$1" "$2" "$3")" = "$(word "$back" $((18 + ($3 * 800 + $2) * 2)))" ]; }
# The arrow's point (white) sits on the pointer; 8 pixels right of it the picture shows.
sky frame-000015.tga 200 100 && { echo "no cursor at 200,100 in frame 15"; exit 1; }
sky frame-000015.tga 208 100 || { echo "cursor too wide at 200,100"; exit 1; }
sky frame-000015.tga 199 100 || { echo "cursor left of its point at 200,100"; exit 1; }
sky frame-000037.tga 700 100 && { echo "no cursor at 700,100 in frame 37"; exit 1; }
sky frame-000037.tga 200 100 || { echo "the old cursor stayed at 200,100"; exit 1; }
expect_trace "$work" "$work/trace.txt"
echo ok
