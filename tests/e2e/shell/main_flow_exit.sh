#!/usr/bin/env bash
# The real flow headless: the main menu page is left with Escape, "Exit
# Program?" is answered first with N (the second menu follows), then with Y;
# the program ends with 0 and the quit is the trace's last line.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
{
  press_key 5 27
  press_key 15 78
  press_key 30 27
  press_key 40 89
} > "$work/input.txt"
cd "$work/sample"
e2e_game DOVRAK_MAX_FRAMES=2000 DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run -G
expect_trace "$work" "$work/trace.txt"
echo ok
