#!/usr/bin/env bash
# The real front end headless, with no options: the main menu's CAMPAIGN
# button opens the campaign page, its first mission's text link starts the
# campaign's first briefing, whose START MISSION button starts the mission;
# the start popup and the opening pause screen are closed with Enter, Escape
# and Y leave the mission, Enter
# leaves the debriefing, and on the menus EXIT and Y quit. The trace names each page and the
# mission. A capture of the main page is compared with the page's own art
# (the picture, a plain button, the lit button under the pointer, the title
# and the radar) and kept as build/e2e-artifacts/front_end_main_page.tga.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
# Buttons and links where tools/sample/sample_front_end.cpp puts them.
{
  click_at 10 400 218
  click_at 40 160 246
  click_at 80 560 490
  press_key 150 13
  press_key 162 13
  press_key 200 27
  press_key 210 89
  press_key 300 13
  click_at 400 400 458
  press_key 430 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=3000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=8
e2e_run
t="$work/trace.txt"
has_lines "$t" 'page data\idc\gamesel\page1.swt' 'page data\idc\gamesel\campaign.swt' \
  'page data\idc\gamesel\brief10.swt' 'mission-start 10' 'screen debriefing 2' 'quit 0'
if grep -q '^page-refused' "$t"; then echo "a sample page line was refused"; cat "$t"; exit 1; fi
frame="$work/frames/frame-000008.tga"
[ -f "$frame" ] || { echo "no frame 8: $(ls "$work/frames" | head)"; exit 1; }
keep_artifact "$frame" front_end_main_page.tga

# tools/sample/sample_front_end.cpp: the picture fills the screen; buttons 300 x 44
# from (250, 196) every 60 rows, their labels from x = 316 on; the pointer
# starts at (320, 240), over the first button; the title's glyphs between
# rows 68 and 96; the radar (64 x 64) at (40, 480).
python3 - "$frame" "$work/sample/data/idc/art" <<'PY'
import sys
from frames import colours as targa
frame, art = sys.argv[1], sys.argv[2]
w, h, px = targa(frame)
assert (w, h) == (800, 600), (w, h)
_, _, back = targa(art + '/menuback.tga')
bw, bh, button = targa(art + '/button.tga')
_, _, lit = targa(art + '/buttonlit.tga')
# The picture above the title, untouched.
for y in range(0, 60):
    assert px[y * w:(y + 1) * w] == back[y * w:(y + 1) * w], 'row %d is not the background picture' % y
# The buttons left of their labels: every non-key pixel is the button's own,
# the first (under the pointer) lit, the others plain.
key = button[0]
for i, pic in enumerate([lit, button, button, button, button]):
    top = 196 + 60 * i
    for y in range(bh):
        for x in range(60):
            if pic[y * bw + x] != key:
                got = px[(top + y) * w + 250 + x]
                assert got == pic[y * bw + x], 'button %d pixel %d,%d: %04x, not %04x' % (i, x, y, got, pic[y * bw + x])
# The title: golden glyph pixels over the sky.
gold = [p for y in range(64, 100) for p in px[y * w + 290:y * w + 520] if (p >> 10) & 31 >= 28 and (p >> 5) & 31 >= 20 and p & 31 < 16]
assert len(gold) > 400, 'title: only %d golden pixels' % len(gold)
# The radar: green scope pixels where the picture had none.
scope = [1 for y in range(480, 544) for x in range(40, 104) if px[y * w + x] != back[y * w + x]]
assert len(scope) > 1500, 'radar: only %d pixels drawn' % len(scope)
PY
expect_trace "$work" "$t"
echo ok
