#!/usr/bin/env bash
# The mission loop on the virtual clock, four runs of the sample mission:
# - camera (-M1): the right arrow held for four frames moves the view by the
#   speeds 4, 8, 12, 16 and then 8 as it decays; the pointer at the right edge
#   moves it 32 a frame. Every frame is captured and the river's column (map
#   column 12) is followed across them; the frames the fight's shells shake
#   are drawn moved as far down as across, and are put back by that.
# - debug (-M1 -T1): the world ticks once a frame, so it is far ahead of the
#   camera run's 50 ms ticks after as many frames.
# - win (-M1): the mission is won by the fight of fight_to_the_end.sh (the
#   enemy's tanks sent against the player's and destroyed);
#   with -M there is no popup and no debriefing (the outcome table of the unit
#   tests shows the popup), the mission is torn down and the main flow starts
#   it again.
# - held key: Enter held down from the start popup on; the popup keeps waiting
#   for its release and presenting, so the frame limit ends the run normally.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
e2e_game
run() {  # name, frames, input, game options...
  local name=$1 frames=$2 input=$3
  shift 3
  printf '%s' "$input" > "$work/$name.in"
  DOVRAK_MAX_FRAMES=$frames DOVRAK_INPUT="$work/$name.in" DOVRAK_TRACE="$work/$name.txt" \
    DOVRAK_CONFIG_DIR="$work/config-$name" E2E_NAME=$name e2e_run "$@"
}

mkdir "$work/frames"
DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=1 run camera 320 \
  $'1 move 400 300\n100 key-down 13\n102 key-up 13\n200 key-down 39\n204 key-up 39\n300 move 799 300\n304 move 400 300\n' -G -M1
python3 - "$work/frames" <<'PY'
import sys
from frames import captures, read
def load(p):
    w, h, px = read(p)
    return w, px
files = captures(sys.argv[1])
w, first = load(files[150])
# The view opens with the world's (64, 256) at the top left of the map view:
# the river's column (map column 12, x 384..415) is at screen x 320..351,
# and it runs down to map row 13 (screen y up to 241).
# The water is textured, so the river is found by the pixels of one of its
# columns down the view, which move with the view as one.
# The player's shells bursting in view shake the drawing: such a frame is
# drawn moved by the same amount across and down (the camera itself does not
# move down here), so its river is found rows away, and the shift puts its
# column back where the camera has it.
# Every row of a tile's height and more: the water's texture repeats
# only every 32 rows, so no shift but the true one finds the column.
ROWS = list(range(40, 226))
SHAKE = 16
river = [first[y * w + 326] & 0x7FFF for y in range(270)]
# A few rows may differ where an animated object (the radar's turning dish)
# stands on the river; the column is where the fewest do.
MISSES = 3
def misses(px, x, want):
    n = 0
    for y, c in zip(ROWS, want):
        if px[y * w + x] & 0x7FFF != c:
            n += 1
            if n > MISSES:
                break
    return n
def river_x(px):
    for shift in [0] + [d for a in range(1, SHAKE + 1) for d in (a, -a)]:
        want = [river[y + shift] for y in ROWS]
        n, x = min((misses(px, x, want), x) for x in range(800))
        if n <= MISSES:
            return x + shift, shift
    return None, None
xs, shaken = [], 0
for f in files[150:]:
    x, shift = river_x(load(f)[1])
    assert x is not None, 'no river in %s' % f
    shaken += shift != 0
    if not xs or xs[-1] != x:
        xs.append(x)
assert shaken > 0, 'no frame of the fight shook the view'
moves = [a - b for a, b in zip(xs, xs[1:])]
assert moves == [4, 8, 12, 16, 8, 32, 32, 32, 32], 'river at %s' % xs
PY
rm -rf "$work/frames"

run debug 320 $'100 key-down 13\n102 key-up 13\n' -G -M1 -T1
grep -qx 'world-ticks 100' "$work/camera.txt"
if grep -qx 'world-ticks 200' "$work/camera.txt"; then echo "the 50 ms ticks ran ahead"; exit 1; fi
grep -qx 'world-ticks 200' "$work/debug.txt" || { echo "-T did not tick once a frame"; cat "$work/debug.txt"; exit 1; }

run win 2600 $'100 key-down 13\n102 key-up 13\n200 order 5 320 500\n200 order 7 360 520\n320 attack 11 5\n320 attack 13 7\n' -G -M1
t="$work/win.txt"
grep -A2 -x 'mission-outcome 0 1' "$t" | head -n 3 > "$work/ending.txt"
printf 'mission-outcome 0 1\nmission-teardown 0\nmission-end 0 -2\n' | diff - "$work/ending.txt"
[ "$(grep -c '^mission-start 0$' "$t")" -eq 2 ] || { echo "the main flow did not start the mission again"; cat "$t"; exit 1; }

run held 300 $'50 key-down 13\n' -G -M1
[ "$(tail -n 1 "$work/held.txt")" = "quit 0" ] || { cat "$work/held.txt"; exit 1; }

grep -v '^world-ticks' "$work/win.txt" > "$work/win-events.txt"
expect_trace "$work" "$work/camera.txt" "$work/win-events.txt" "$work/held.txt"
echo ok
