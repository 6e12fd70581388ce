#!/usr/bin/env bash
# -M1 on the virtual clock draws the mission view: the sample map's tiles at
# the camera, seen by the units about them, and the units as their models. A
# frame after the start popup is closed must hold, block by block, the pixels
# of the map's own tiles wherever no object stands, and the two tanks' models
# where they stand; the frame is kept as build/e2e-artifacts/mission_view_capture.tga
# for a person to look at.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# The pointer is put in the middle of the screen at once: left at the top-left
# corner it would scroll the view there, under the start message too.
{ echo '1 move 400 300'; press_key 100 13; } > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=161 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=160 \
  DOVRAK_DUMP="$work/dump.txt" DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run -G -M1
frame="$work/frames/frame-000160.tga"
[ -f "$frame" ] || { echo "no frame 160: $(ls "$work/frames")"; exit 1; }
keep_artifact "$frame" mission_view_capture.tga

# The camera starts where the trigger file's GAME_STARTPOS puts it, (464,
# 547): the 800 x 582 map view below the 18-pixel menu bar shows the world
# from (64, 256), so world point (x, y) is screen (x - 64, y - 256 + 18) and
# map tile (c, r) the screen's tile (c - 2, r - 8). The sample map's paint
# (tools/sample/sample_map.cpp): land, a river down column 12 turning east
# along row 14, a bridge over it at columns 20 and 21, the road along row 22.
# Tile file record k + 1 holds tile kind k; the map is textured, so a kind's
# cells may also use records after the kinds' own (its other grains, its banks
# or kerbs), which keep the kind's terrain word.
python3 - "$frame" "$work/sample/data/maps/sample.TIL" "$work/dump.txt" <<'PY'
import struct, sys
from frames import read
frame, til, dump = sys.argv[1], sys.argv[2], sys.argv[3]
w, h, px = read(frame)
assert (w, h) == (800, 600), (w, h)
t = open(til, 'rb').read()
records = (len(t) - 8) // 2060
tiles = [struct.unpack_from('<1024H', t, 8 + k * 2060 + 12) for k in range(records)]
words = [struct.unpack_from('<H', t, 8 + k * 2060)[0] for k in range(records)]
def block(sx, sy, rows=32):
    return tuple(px[(sy + y) * w + sx + x] & 0x7FFF for y in range(rows) for x in range(32))
def tile(k, rows=32):
    return tuple(p & 0x7FFF for p in tiles[k][:rows * 32])
LAND, RIVER, ROAD, BRIDGE = 1, 4, 5, 9
OX, OY = 64, 256  # the world point at the view's top left
known = {tile(k): k for k in range(1, records)}
# Named tiles where the paint puts them (map columns and rows); the road's
# lower rows lie under the lower panels' plate (from screen row 476), so
# only its top ten rows are compared.
for (col, row, kind, rows) in [(2, 9, LAND, 32), (11, 9, LAND, 32), (12, 8, RIVER, 32), (12, 10, RIVER, 32),
                               (16, 14, RIVER, 32), (20, 14, BRIDGE, 32), (21, 13, BRIDGE, 32), (24, 17, LAND, 32),
                               (19, 22, ROAD, 10)]:
    part = {tile(k, rows): k for k in range(1, records)}
    got = part.get(block(col * 32 - OX, 18 + row * 32 - OY, rows))
    assert got is not None and words[got] == words[kind], 'tile %d,%d is not kind %d (got record %s)' % (col, row, kind, got)
# The objects at the end of the run (dump: tick slot id name side x y ...);
# they stand still, so they stood there at frame 160 too.
objects = {}
for line in open(dump):
    f = line.split()
    objects[int(f[2])] = (f[3], int(f[5]), int(f[6]))
# The radar station's mast and dish stand tall: it reaches further up.
def near_object(c, r):  # a screen tile
    return any(abs(x - OX - (c * 32 + 16)) < 56 and -56 - (100 if name == 'US_Radar' else 0) < (r * 32 + 16) - (y - OY) < 56
               for name, x, y in objects.values())
# Every whole tile in the view is one of the map's tiles, but where an object
# stands, the two (one above the other) that the pointer, in the middle of
# the screen, lies over, the two under the mission clock's text at the
# bottom (x 734 from the panel origin, -156: x 578, y 590), and those under the screen's frame: the menu
# title at the top left (72 x 28), the lower-left panel's tab (rows from
# 453, columns 0..143) and the lower panels on their plate
# (from y 476, columns 0..655): the unit information page (from x 10, y
# 489) and the resource list with its class tab (x 348..615 from y 463).
clock = {(18, 17), (19, 17)}
# The HUD on the lower frame (panel origin -156, 0): the zoom knob at
# x 346 + 58 - 3, y 461 and the mini-map and selection-list buttons (16 x 16)
# at x 435 and 766, y 462; the mini-map window, laid out at the lower right
# for the 800 x 600 screen (its 128 x 96 picture at 788 - 128, 600 - 96 - 24,
# in its frame).
hud = [(245, 461, 252, 474), (279, 462, 295, 478), (610, 462, 626, 478), (648, 468, 800, 600)]
def under_frame(c, r):
    x0, y0 = c * 32, 18 + r * 32
    if any(x0 < hx1 and x0 + 32 > hx0 and y0 < hy1 and y0 + 32 > hy0 for hx0, hy0, hx1, hy1 in hud):
        return True
    return (x0 < 72 and y0 < 28) or (x0 < 144 and y0 + 31 >= 453) or (x0 < 616 and y0 + 31 >= 463)
wrong = [(c, r) for r in range(18) for c in range(25)
         if not near_object(c, r) and (c, r) not in clock and not under_frame(c, r)
         and block(c * 32, 18 + r * 32) not in known]
assert len(wrong) <= 2 and all(c == wrong[0][0] for c, r in wrong), 'tiles that are none of the map\'s: %s' % wrong
# Each tank is drawn as its model where it stands: many pixels around its
# place are none of the land tile's, in several colours (hull, tracks, turret).
lands = [tile(k) for k in range(1, records) if words[k] == words[LAND]]
checked = 0
for uid in (101, 102):
    name, x, y = objects[uid]
    assert name == 'US_Tank', (uid, name)
    x, y = x - OX, y - OY  # on the screen, above the menu bar's 18 rows
    if x - 20 < 144 and 18 + y + 20 >= 453:
        continue  # behind the lower-left panel
    checked += 1
    drawn = [px[(18 + y + dy) * w + x + dx] & 0x7FFF for dy in range(-20, 21) for dx in range(-20, 21)
             if all(px[(18 + y + dy) * w + x + dx] & 0x7FFF != land[((y + OY + dy) % 32) * 32 + (x + OX + dx) % 32] for land in lands)]
    assert len(drawn) > 150, 'tank %d at %d,%d: only %d pixels drawn' % (uid, x, y, len(drawn))
    assert len(set(drawn)) > 8, 'tank %d: the model shows only %d colours' % (uid, len(set(drawn)))
assert checked == 2, 'a tank is behind the panel: %s' % objects
PY
# The lower panels' plate (the strip picture, drawn from row 453)
# fills the middle of the lower panel between the information page and the
# resource list, where the map still takes clicks.
python3 - "$frame" "$work/sample/data/tgas/jmenu1.tga" <<'PY'
import sys
from frames import read
w, h, px = read(sys.argv[1])
sw, sh, strip = read(sys.argv[2])
top = 600 - sh
gap = [(x, y) for y in range(480, 596, 5) for x in range(302, 342, 3)
       if px[y * w + x] & 0x7FFF != strip[(y - top) * sw + x] & 0x7FFF]
assert not gap, 'the plate is not drawn between the panels at %s' % gap[:4]
PY
expect_trace "$work" "$work/trace.txt"
echo ok
