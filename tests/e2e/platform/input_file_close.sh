#!/usr/bin/env bash
# Input from DOVRAK_INPUT: a window close at frame 5 ends the run through the
# normal quit path with 0; so does Alt+F4, let go of or held to the end of the
# file; a malformed file ends it with 1 and names the line.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=1000

cat >"$work/input.txt" <<'INPUT'
# a click, a few keys, then the window's close box
1 move 400 300
2 button-down left
2 button-up left
3 key-down 65
4 key-up 65
5 close
INPUT
DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt" e2e_run -G
grep -qx "close-request 2 pump 5" "$work/trace.txt" || { echo "no close at pump 5:"; cat "$work/trace.txt"; exit 1; }
grep -qx "quit 0" "$work/trace.txt"

printf '10 key-down 18\n11 key-down 115\n13 key-up 115\n14 key-up 18\n' >"$work/alt_f4.txt"
DOVRAK_TRACE="$work/trace-alt-f4.txt" DOVRAK_INPUT="$work/alt_f4.txt" e2e_run -G
grep -qx "close-request 2 pump 11" "$work/trace-alt-f4.txt" || { echo "Alt+F4 did not close:"; cat "$work/trace-alt-f4.txt"; exit 1; }
printf '10 key-down 18\n11 key-down 115\n' >"$work/alt_f4_held.txt"
DOVRAK_TRACE="$work/trace-alt-f4-held.txt" DOVRAK_INPUT="$work/alt_f4_held.txt" e2e_run -G
grep -qx "close-request 2 pump 11" "$work/trace-alt-f4-held.txt" || { echo "a held Alt+F4 did not close:"; cat "$work/trace-alt-f4-held.txt"; exit 1; }
grep -qx "quit 0" "$work/trace-alt-f4-held.txt"

printf '1 move 400 300\n2 wheel up\n' >"$work/bad.txt"
set +e
DOVRAK_TRACE="$work/trace-bad.txt" DOVRAK_INPUT="$work/bad.txt" "$build/dovrak" -G 2>"$work/stderr.txt"
rc=$?
set -e
[ $rc -eq 1 ] || { echo "exit code $rc for a bad input file, expected 1"; exit 1; }
grep -q 'line 2: wheel distance "up"' "$work/stderr.txt" || { echo "error not named:"; cat "$work/stderr.txt"; exit 1; }
grep -qx "quit 1" "$work/trace-bad.txt"
expect_trace "$work" "$work/trace.txt" "$work/trace-alt-f4.txt" "$work/trace-alt-f4-held.txt" "$work/trace-bad.txt"
echo ok
