#!/usr/bin/env bash
# A headless full-screen run writes every third presented frame as a 16-bit
# Targa holding the back buffer: the main screen's moving bands.
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
mkdir "$work/frames"
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=10
export DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=3 DOVRAK_CONFIG_DIR="$work/config"
export DOVRAK_TRACE="$work/trace.txt"
"$build/dovrak"

list=$(cd "$work/frames" && ls | tr '\n' ' ')
[ "$list" = "frame-000000.tga frame-000003.tga frame-000006.tga frame-000009.tga " ] || { echo "frames: $list"; exit 1; }
# Two bytes at a byte offset of a file, as hex.
word() { od -An -tx1 -j "$2" -N2 "$1" | tr -d ' \n'; }
pixel() { word "$work/frames/$1" $((18 + ($3 * 800 + $2) * 2)); }
f3=frame-000003.tga
[ "$(stat -c %s "$work/frames/$f3")" = $((18 + 800 * 600 * 2)) ] || { echo "bad size"; exit 1; }
# Header: uncompressed true colour, 800 x 600, 16 bits, first row at the top.
[ "$(od -An -tx1 -N18 "$work/frames/$f3" | tr -d ' \n')" = "000002000000000000000000200358021020" ] || { echo "bad header"; exit 1; }
# In frame 3 the band colour changes between rows 36 and 37 (rows (y + 3) / 40).
[ "$(pixel $f3 0 36)" = "1000" ] || { echo "row 36: $(pixel $f3 0 36)"; exit 1; }
[ "$(pixel $f3 799 37)" = "8410" ] || { echo "row 37: $(pixel $f3 799 37)"; exit 1; }
[ "$(pixel frame-000000.tga 0 39)" = "1000" ] && [ "$(pixel frame-000000.tga 0 40)" = "8410" ] || { echo "frame 0 bands"; exit 1; }
expect_trace "$work" "$work/trace.txt"
echo ok
