#!/usr/bin/env bash
# -M1 opens the mission view where the trigger file's GAME_STARTPOS (464,
# 547) puts the camera: the first frame captured after the start message
# shows the player's two tanks (ids 101, 102) and the headquarters depot
# (the map's first lodgment, at 700, 500), without any scrolling, at
# 800 x 600 and at 640 x 480 (a processor score of 300 picks it). Frames
# are kept as
# build/e2e-artifacts/start_camera_800.tga and start_camera_640.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# The pointer rests in the middle of the screen, away from the edges that scroll.
{ echo '1 move 400 300'; press_key 100 13; } > "$work/input.txt"
cd "$work/sample"
for score in 500 300; do
  mkdir "$work/frames-$score"
  e2e_game DOVRAK_CPU_SCORE=$score DOVRAK_MAX_FRAMES=111 DOVRAK_CAPTURE="$work/frames-$score" \
    DOVRAK_CAPTURE_EVERY=110 DOVRAK_DUMP="$work/dump-$score.txt" DOVRAK_TRACE="$work/trace-$score.txt" \
    DOVRAK_INPUT="$work/input.txt" DOVRAK_CONFIG_DIR="$work/config-$score"
  E2E_NAME="score $score" e2e_run -G -M1
  has_lines "$work/trace-$score.txt" 'popup Destroy both enemy tanks. Do not lose the headquarters. -> 0'
  frame="$work/frames-$score/frame-000110.tga"
  [ -f "$frame" ] || { echo "score $score: no frame 110: $(ls "$work/frames-$score")"; exit 1; }
  keep_artifact "$frame" "start_camera_$([ $score = 500 ] && echo 800 || echo 640).tga"
  python3 - "$frame" "$work/sample/data/maps/sample.TIL" "$work/dump-$score.txt" $score <<'PY'
import struct, sys
from frames import read
frame, til, dump, score = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
w, h, px = read(frame)
want = (800, 600) if score == '500' else (640, 480)
assert (w, h) == want, ((w, h), want)
# The map view is the screen below the 18-row menu bar, centred on the
# camera: the world point at its top left is the camera less half the view.
ox, oy = 464 - w // 2, 547 - (h - 18) // 2
t = open(til, 'rb').read()
land = [p & 0x7FFF for p in struct.unpack_from('<1024H', t, 8 + 1 * 2060 + 12)]
objects = {}
for line in open(dump):
    f = line.split()
    objects.setdefault(f[3], []).append((int(f[2]), int(f[5]), int(f[6])))
tanks = [(x, y) for uid, x, y in objects.get('US_Tank', []) if uid in (101, 102)]
assert len(tanks) == 2, objects.get('US_Tank')
for name, (x, y) in [('tank', tanks[0]), ('tank', tanks[1]), ('headquarters', (700, 500))]:
    sx, sy = x - ox, 18 + y - oy
    assert 20 <= sx < w - 20 and 38 <= sy < h - 160, '%s at %d,%d is off the view (screen %d,%d)' % (name, x, y, sx, sy)
    drawn = sum(1 for dy in range(-20, 21) for dx in range(-20, 21)
                if px[(sy + dy) * w + sx + dx] & 0x7FFF != land[((y + dy) % 32) * 32 + (x + dx) % 32])
    assert drawn > 150, '%s at %d,%d: only %d pixels drawn over the land' % (name, x, y, drawn)
print('%dx%d: tanks at %s and the headquarters in view' % (w, h, tanks))
PY
done
echo ok
