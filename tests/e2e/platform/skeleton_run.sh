#!/usr/bin/env bash
# The real program starts headless, presents frames and quits with 0.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=30 DOVRAK_TRACE="$work/trace.txt"
e2e_run -G
grep -qx "start" "$work/trace.txt"
grep -qx "quit 0" "$work/trace.txt"
expect_trace "$work" "$work/trace.txt"
echo ok
