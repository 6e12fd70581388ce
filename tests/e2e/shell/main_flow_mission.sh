#!/usr/bin/env bash
# -M1 plays the mission of files 00 at once, without menus: the sample map
# project is loaded, the trigger file's start popup is shown and closed with
# Enter, and the world ticks until Escape asks whether to stand down, Escape
# answers No, and Y answers the exit question.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 100 13
  press_key 500 27
  press_key 506 27
  press_key 514 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=2000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run -G -M1
t="$work/trace.txt"
grep -qx 'mission-load 0' "$t"
grep -qx 'mission-map data\\maps\\sample.prj' "$t"
grep -qx 'mission-start 0' "$t"
grep -qx 'popup Destroy both enemy tanks. Do not lose the headquarters. -> 0' "$t"
grep -qx 'world-ticks 100' "$t"
if grep -q '^screen ' "$t"; then echo "a page was shown"; cat "$t"; exit 1; fi
[ "$(tail -n 2 "$t" | head -n 1)" = "popup Exit Program? -> 4" ] || { cat "$t"; exit 1; }
[ "$(tail -n 1 "$t")" = "quit 0" ] || { cat "$t"; exit 1; }
expect_trace "$work" "$t"
echo ok
