#!/usr/bin/env bash
# The front end's videos and its campaign menu, headless on the virtual clock:
#  1. the first main page opens with the title intro: the display goes to
#     640 x 480 for it, the captured frames show a picture that changes as it
#     plays (the title falls in), and the menu at 800 x 600 follows;
#  2. Space held at the start skips the intro: at most a few frames of it;
#  3. the campaign page lists the sample campaign: the first U.S. mission
#     open, the second locked; with the first mission won (a settings
#     file whose won count for mission 10 is 1) the second opens;
#  4. the campaign page's flyover plays once and is hidden at its end: its
#     rectangle shows the page's art then, not a black box, and the video
#     plays on a screen in a rim that frames its dark last frames.
# A frame of each is kept in build/e2e-artifacts/.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
# A processor score above 600 plays the full-size intro.
e2e_headless DOVRAK_SEED=5 DOVRAK_CPU_SCORE=700
run() {  # name, frames, input lines...
  local name=$1 frames=$2
  shift 2
  mkdir -p "$work/$name"
  printf '%s\n' "$@" >"$work/$name.in"
  DOVRAK_MAX_FRAMES=$frames DOVRAK_TRACE="$work/$name.trace" DOVRAK_INPUT="$work/$name.in" \
    DOVRAK_CAPTURE="$work/$name" DOVRAK_CAPTURE_EVERY=5 E2E_NAME=$name e2e_run
}
run intro 260 "1 move 790 590"
run skipped 60 "1 move 790 590" "10 key-down 32" "24 key-up 32"
# CAMPAIGN, then the pointer off the menu's rows.
campaign_input=("10 key-down 32" "24 key-up 32" "40 move 400 218" "42 button-down left" "44 button-up left"
                "50 move 790 590")
run locked 90 "${campaign_input[@]}"
# The settings file: a short one replaces the start of the record only, so
# this is the 128 scores and the won counts of missions 0 to 10.
python3 - "$work/sample/data/gamesave/config.gam" <<'PY'
import struct, sys
won = [0] * 11
won[10] = 1
open(sys.argv[1], 'wb').write(struct.pack('<128i', *([0] * 128)) + struct.pack('<11i', *won))
PY
run unlocked 90 "${campaign_input[@]}"
run flown 160 "${campaign_input[@]}"

mkdir -p "$build/e2e-artifacts"
python3 - "$work" "$build/e2e-artifacts" <<'PY'
import os, shutil, sys
from frames import captures, colours as targa
work, artifacts = sys.argv[1], sys.argv[2]
def frames(name):
    return captures(os.path.join(work, name))
# 1. The intro: 640 x 480 frames that are not black and change as it plays.
intro = [(f, targa(f)) for f in frames('intro')]
video = [(f, px) for f, (w, h, px) in intro if (w, h) == (640, 480) and sum(1 for p in px if p) > 640 * 480 // 2]
assert len(video) >= 12, 'only %d intro frames were captured' % len(video)
first, last = video[0][1], video[-1][1]
changed = sum(1 for a, b in zip(first, last) if a != b)
assert changed > 640 * 480 // 10, 'the intro hardly changed: %d pixels' % changed
# The title's gold on its last frame, in the band where it lands.
gold = sum(1 for y in range(110, 230) for p in last[y * 640:(y + 1) * 640]
           if (p >> 10) & 31 >= 26 and 16 <= (p >> 5) & 31 <= 28 and p & 31 <= 14)
assert gold > 3000, 'the title is not there: %d gold pixels' % gold
assert intro[-1][1][:2] == (800, 600), 'the menu did not follow the intro'
shutil.copy(video[len(video) // 2][0], os.path.join(artifacts, 'front_end_intro.tga'))
# 2. Skipped: hardly any frame of it.
skipped = [f for f in frames('skipped') if targa(f)[:2] == (640, 480)]
assert len(skipped) <= 2, '%d intro frames after Space was held' % len(skipped)
# 3. The campaign menu's rows: the second U.S. mission at y 208..220 from x 362.
def bright(px, top):
    return sum(1 for y in range(top - 8, top + 4) for p in px[y * 800 + 362:y * 800 + 480]
               if (p >> 10) & 31 >= 25 and (p >> 5) & 31 >= 25 and p & 31 >= 25)
def won_blue(px, top):
    return sum(1 for y in range(top - 8, top + 4) for p in px[y * 800 + 362:y * 800 + 480]
               if (p >> 10) & 31 <= 6 and 9 <= (p >> 5) & 31 <= 14 and 15 <= p & 31 <= 21)
locked = targa(frames('locked')[-1])
unlocked = targa(frames('unlocked')[-1])
assert locked[:2] == (800, 600) and unlocked[:2] == (800, 600)
assert bright(locked[2], 200) > 40, 'the first mission is not open: %d' % bright(locked[2], 200)
assert bright(locked[2], 216) == 0, 'the second mission is open before the first is won'
assert bright(unlocked[2], 216) > 40, 'the second mission did not open after the win: %d' % bright(unlocked[2], 216)
assert won_blue(unlocked[2], 200) > 40, 'the won mission is not shown as won'
shutil.copy(frames('unlocked')[-1], os.path.join(artifacts, 'front_end_campaign_menu.tga'))
# 4. The flyover's rectangle (110, 306, 160 x 120): the video while it plays,
# the page's art once it has ended.
def box(px):
    return [p & 0x7FFF for y in range(306, 426) for p in px[y * 800 + 110:y * 800 + 270]]
flown = [box(targa(f)[2]) for f in frames('flown') if targa(f)[:2] == (800, 600)]
played = [b for b in flown if sum(1 for p in b if (p >> 5) & 31 > (p >> 10) & 31 + 4) > 160 * 120 // 2]
assert played, 'the flyover never showed its green ground'
black = sum(1 for p in flown[-1] if p == 0)
assert black < 160 * 120 // 10, 'the ended flyover leaves a black box: %d black pixels' % black
assert flown[-1] not in played, 'the ended flyover still shows a frame'
# The video plays on a screen in a steel rim, so the dark frames of its end
# lie inside the rim and the screen stays when the page hides the video.
shown = [targa(f)[2] for f in frames('flown') if targa(f)[:2] == (800, 600)]
last = max(k for k, px in enumerate(shown) if box(px) in played)
rims = [px[360 * 800 + 107] & 0x7FFF for px in shown[last:]]
steel = lambda p: 8 <= (p >> 10) & 31 <= (p >> 5) & 31 <= p & 31 <= 16
assert len(set(rims)) == 1 and steel(rims[0]), 'no screen rim round the flyover: %s' % sorted(set(rims))
assert any(sum(1 for p in box(px) if p == 0) == 160 * 120 for px in shown[last:]), 'no dark end frame seen'
PY
expect_trace "$work" "$work/intro.trace" "$work/skipped.trace" "$work/locked.trace" "$work/unlocked.trace"
echo ok
