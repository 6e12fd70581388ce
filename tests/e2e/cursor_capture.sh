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
printf '10 move 200 100\n30 move 500 400\n' >"$work/input.txt"
DOVRAK_INPUT="$work/input.txt" "$build/dovrak"

word() { od -An -tx1 -j "$2" -N2 "$1" | tr -d ' \n'; }
pixel() { word "$work/frames/$1" $((18 + ($3 * 800 + $2) * 2)); }
# The page screen paints bands of 0x1084 and 0x0010 (stored "8410", "1000").
band() { [ "$1" = "8410" ] || [ "$1" = "1000" ]; }
# The arrow's point (white) sits on the pointer; 8 pixels right of it the band shows.
band "$(pixel frame-000015.tga 200 100)" && { echo "no cursor at 200,100 in frame 15"; exit 1; }
band "$(pixel frame-000015.tga 208 100)" || { echo "cursor too wide at 200,100"; exit 1; }
band "$(pixel frame-000015.tga 199 100)" || { echo "cursor left of its point at 200,100"; exit 1; }
band "$(pixel frame-000037.tga 500 400)" && { echo "no cursor at 500,400 in frame 37"; exit 1; }
band "$(pixel frame-000037.tga 200 100)" || { echo "the old cursor stayed at 200,100"; exit 1; }
expect_trace "$work" "$work/trace.txt"
echo ok
