#!/usr/bin/env bash
# The SDL display device, full screen and windowed, on SDL's offscreen video
# driver: the run presents its frames and quits with 0. Skipped where SDL has
# no offscreen driver.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
e2e_headless SDL_VIDEODRIVER=offscreen DOVRAK_MAX_FRAMES=20
for option in "" "-G"; do
  export DOVRAK_TRACE="$work/trace$option.txt"
  set +e
  "$build/dovrak" $option 2>"$work/err.txt"
  rc=$?
  set -e
  if grep -q "video system could not be started" "$work/err.txt"; then echo "skipped: no offscreen driver"; exit 0; fi
  [ $rc -eq 0 ] || { echo "option '$option': exit code $rc"; cat "$work/err.txt"; exit 1; }
  grep -qx "quit 0" "$DOVRAK_TRACE" || { echo "option '$option': no normal quit"; exit 1; }
done
expect_trace "$work" "$work/trace.txt" "$work/trace-G.txt"
echo ok
