#!/usr/bin/env bash
# Full screen on a display that cannot switch modes and has no window manager
# (a virtual X server of 1280 x 1024): the 800 x 600 front end is scaled to
# 1280 x 960 and letterboxed, the whole picture shown between black bars
# above and below, not a corner of it cut to the window's first size.
# Skipped, and said so, where Xvfb is not installed.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 0; }
e2e_start "$1"
mkdir "$work/fb"
xvfb= game=
trap '[ -z "$game" ] || kill $game 2>/dev/null; [ -z "$xvfb" ] || kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start"; exit 1; }; sleep 0.1; done
cd "$work/sample"
# On a real X display the system's D-Bus library keeps a block past the exit;
# the game's own leaks are checked by the headless runs.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u SDL_VIDEODRIVER DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual \
  DOVRAK_CONFIG_DIR="$work/config" DOVRAK_CPU_SCORE=500 DOVRAK_TRACE="$work/trace.txt" "$build/dovrak" -G 2>"$work/stderr.txt" &
game=$!
while ! grep -q '^screen ' "$work/trace.txt" 2>/dev/null; do
  kill -0 $game 2>/dev/null || { echo "the game ended early:"; cat "$work/stderr.txt"; exit 1; }
  sleep 0.2
done
sleep 2  # a few more presents of the page
cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
kill -TERM $game
wait $game || { echo "no normal quit"; cat "$work/stderr.txt"; exit 1; }
game=
python3 - "$work/screen.xwd" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
f = struct.unpack(">25I", d[:100])
header, width, height, bpp, pitch, colours = f[0], f[4], f[5], f[11], f[12], f[19]
assert (width, height, bpp) == (1280, 1024, 32), (width, height, bpp)
start = header + colours * 12
def lit(x, y):
    p = start + y * pitch + x * 4
    return any(d[p:p + 3])
def count(x0, y0, x1, y1, step=4):
    return sum(lit(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step))
bars = count(0, 0, 1280, 32, 2) + count(0, 992, 1280, 1024, 2)
if bars:
    sys.exit("the bars above and below the picture are not black (%d pixels lit)" % bars)
# The picture reaches every edge of its 1280 x 960 box: its left and right
# columns and its top and bottom rows hold the page, not the black of a
# desktop left uncovered.
for name, box in (("left", (0, 32, 160, 992)), ("right", (1120, 32, 1280, 992)),
                  ("top", (0, 32, 1280, 152)), ("bottom", (0, 872, 1280, 992))):
    if count(*box) < 200:
        sys.exit("the %s of the picture is missing: not letterboxed to the screen" % name)
PY
echo ok
