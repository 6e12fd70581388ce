#!/usr/bin/env bash
# Under -T the timer report is drawn over every frame in the built-in font:
# the first rows of a captured frame hold its text (30, 30, 30 over the
# bands); without -T they hold the bands alone.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=4
# Words of the text colour in the first 12 rows of the last frame.
text_words() { od -An -tx2 -v -j 18 -N $((800 * 12 * 2)) "$1" | tr ' ' '\n' | grep -c '^7bde$' || true; }
mkdir "$work/with" "$work/without"
DOVRAK_CAPTURE="$work/with" DOVRAK_TRACE="$work/trace-with.txt" e2e_run -T1
DOVRAK_CAPTURE="$work/without" DOVRAK_TRACE="$work/trace-without.txt" e2e_run
with=$(text_words "$work/with/frame-000003.tga")
without=$(text_words "$work/without/frame-000003.tga")
[ "$with" -gt 20 ] || { echo "no report text: $with"; exit 1; }
[ "$without" -eq 0 ] || { echo "text without -T: $without"; exit 1; }
expect_trace "$work" "$work/trace-with.txt" "$work/trace-without.txt"
echo ok
