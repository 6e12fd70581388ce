#!/usr/bin/env bash
# The campaign from the front end through its first two missions, as a new
# player goes: CAMPAIGN opens the campaign page, whose menu opens only the
# first row ("First Contact"); its link opens the first briefing, START
# MISSION starts it; Enter closes the start popup and the opening pause
# screen, and the play of first_contact_played.sh (mouse only) wins it.
# Enter closes the result popup, Continue on the debriefing opens the second
# mission's own briefing ("Phase Line"), its MAIN MENU goes back to the menu
# and CAMPAIGN shows the page again: the first row now in the won colour and
# the second row open. The settings file keeps the first mission's win and
# best score, and the second's best score stays its own (none yet).
# Captures of the campaign page before and after the win and of the second
# briefing are kept in build/e2e-artifacts (campaign_before.tga,
# campaign_after.tga, campaign_second_briefing.tga).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# Where tools/sample/sample_front_end.cpp puts things: CAMPAIGN (400, 218),
# the first mission's link (160, 246), START MISSION (560, 490), MAIN MENU
# (246, 490); the debriefing's Continue (470, 564). The pointer rests off the
# menu's rows while the page is captured. The play is first_campaign_win
# of e2e_support.bash, as in debriefing_continue_replay.sh.
{
  { first_campaign_win; echo '16 move 700 560'; } | sort -n -s -k1,1
  click_at 2900 470 564
  echo '2906 move 700 420'
  click_at 3100 246 490
  click_at 3200 400 218
  echo '3206 move 700 560'
} > "$work/input.txt"
cd "$work/sample"
mkdir "$work/frames"
e2e_game DOVRAK_MAX_FRAMES=3300 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" \
  DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10
e2e_run
t="$work/trace.txt"
! grep -q '^order \|^attack ' "$t" || { echo "the run used test orders"; exit 1; }
in_order -x "$t" 'page data\idc\gamesel\campaign.swt' 'screen gamesel\brief10.swt' 'mission-start 10' \
  'mission-outcome 10 1' 'screen debriefing 1' 'screen debriefing closed 1' 'screen gamesel\brief11.swt' \
  'page data\idc\gamesel\page1a.swt' 'page data\idc\gamesel\campaign.swt' 'quit 0'
# Continue opened the briefing, not the mission: the menu came back instead.
! grep -qx 'mission-start 11' "$t" || { echo "the second mission started without its briefing's button"; exit 1; }
# The settings record: score[], won[] from 0x200, 4 bytes a mission.
i32() { od -An -td4 -j "$1" -N4 data/gamesave/config.gam | tr -d ' '; }
[ "$(i32 $((0x200 + 4 * 10)))" = 1 ] || { echo "mission 10 is not counted won"; exit 1; }
score=$(i32 $((4 * 10)))
[ "$score" -gt 0 ] || { echo "mission 10 kept no best score"; exit 1; }
grep -qx "debriefing score $score" "$t" || { echo "mission 10's best score $score is not the debriefing's"; exit 1; }
[ "$(i32 $((4 * 11)))" = 0 ] || { echo "mission 11 holds a best score it never earned"; exit 1; }
# The page before the win and after it, and the second briefing, found among
# the captures (numbered by presented frames, not by input frames): the
# campaign page by its BACK button's lit edge under the menu, the briefing by
# its two buttons and its link to the phase plan.
python3 - "$work/frames" > "$work/picks.txt" <<'PY'
import sys
from frames import captures, rows, channels
def campaign(r):
    return sum(1 for x in range(260, 540) if channels(r[441][x])[0] > 15) > 200
def buttons(r):
    return all(sum(1 for x in range(x0, x0 + 280) if channels(r[471][x])[0] > 15) > 200 for x0 in (106, 414))
def phase_link(r):
    return buttons(r) and sum(1 for y in range(300, 420) for p in r[y][120:280] if channels(p)[2] >= 28 and channels(p)[0] < 22) > 40
pages = []
for f in captures(sys.argv[1]):
    w, h, r = rows(f)
    pages.append((f, 'campaign' if campaign(r) else 'brief' if phase_link(r) else 'other'))
first = next(i for i, (f, k) in enumerate(pages) if k == 'campaign')
brief = next(i for i, (f, k) in enumerate(pages) if k == 'brief')
print(pages[first][0], pages[brief][0], [f for f, k in pages[brief:] if k == 'campaign'][-1])
PY
read -r before brief after < "$work/picks.txt"
python3 - "$before" "$after" <<'PY'
import sys
from frames import rows, channels
def row_colours(path, row):
    w, h, r = rows(path)
    y = 200 + 16 * row
    box = [channels(p) for yy in range(y - 8, y + 4) for p in r[yy][362:470]]
    def share(test):
        return sum(1 for c in box if test(*c))
    return {
        'open': share(lambda r, g, b: r >= 26 and g >= 26 and b >= 26),
        'locked': share(lambda r, g, b: 6 <= r <= 8 and 6 <= g <= 8 and 6 <= b <= 8),
        'won': share(lambda r, g, b: r <= 5 and 10 <= g <= 13 and 16 <= b <= 19),
    }
b0, b1 = row_colours(sys.argv[1], 0), row_colours(sys.argv[1], 1)
a0, a1 = row_colours(sys.argv[2], 0), row_colours(sys.argv[2], 1)
assert b0['open'] > 40 and b0['won'] == 0, ('before: the first row is not open', b0)
assert b1['locked'] > 40 and b1['open'] == 0, ('before: the second row is not locked', b1)
assert a0['won'] > 40 and a0['open'] == 0, ('after: the first row is not drawn as won', a0)
assert a1['open'] > 40 and a1['locked'] == 0, ('after: the second row is not open', a1)
PY
keep_artifact "$before" campaign_before.tga
keep_artifact "$after" campaign_after.tga
keep_artifact "$brief" campaign_second_briefing.tga
expect_trace "$work" "$t"
echo ok
