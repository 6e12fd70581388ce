#!/usr/bin/env bash
# A key pressed and let go within one frame is still seen: the main menu's
# CAMPAIGN, then the campaign page's "Load a saved game" link opens the save
# and load screen, and an Escape whose press and release come in the same
# frame (a quick tap, or a tool that sends both at once) leaves it.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
# Buttons and links where tools/sample/sample_front_end.cpp puts them.
{
  click_at 10 400 218
  click_at 40 640 462
  printf '%s\n' '70 key-down 27' '70 key-up 27'
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=160 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run
in_order -x "$work/trace.txt" 'screen save-load load-only' 'screen save-load closed 0' 'quit 0'
expect_trace "$work" "$work/trace.txt"
echo ok
