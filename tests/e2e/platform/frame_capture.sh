#!/usr/bin/env bash
# A headless full-screen run writes every third presented frame as a 16-bit
# Targa holding the back buffer: the main menu page over its background picture.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=10 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=3 \
  DOVRAK_TRACE="$work/trace.txt"
e2e_run

list=$(cd "$work/frames" && ls | tr '\n' ' ')
[ "$list" = "frame-000000.tga frame-000003.tga frame-000006.tga frame-000009.tga " ] || { echo "frames: $list"; exit 1; }
f3=frame-000003.tga
[ "$(stat -c %s "$work/frames/$f3")" = $((18 + 800 * 600 * 2)) ] || { echo "bad size"; exit 1; }
# Header: uncompressed true colour, 800 x 600, 16 bits, first row at the top.
[ "$(od -An -tx1 -N18 "$work/frames/$f3" | tr -d ' \n')" = "000002000000000000000000200358021020" ] || { echo "bad header"; exit 1; }
# The sky of the menu's background picture (written top row first, like the
# frames) shows in every frame above the title.
back="$work/sample/data/idc/art/menuback.tga"
art() { pixel "$back" $1 $2; }
shown() { pixel "$work/frames/$1" $2 $3; }
for f in frame-000000.tga $f3 frame-000009.tga; do
  for xy in "0 36" "799 37" "400 10" "10 590"; do
    set -- $xy
    [ "$(shown $f $1 $2)" = "$(art $1 $2)" ] || { echo "$f $1,$2: $(shown $f $1 $2), not $(art $1 $2)"; exit 1; }
  done
done
expect_trace "$work" "$work/trace.txt"
echo ok
