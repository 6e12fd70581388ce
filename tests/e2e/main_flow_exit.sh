#!/usr/bin/env bash
# The real flow headless: the main menu page is left with Escape, "Exit
# Program?" is answered first with N (the second menu follows), then with Y;
# the program ends with 0 and the quit is the trace's last line.
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
cat > "$work/input.txt" <<'IN'
5 key-down 27
7 key-up 27
15 key-down 78
17 key-up 78
30 key-down 27
32 key-up 27
40 key-down 89
42 key-up 89
IN
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=2000
export DOVRAK_TRACE="$work/trace.txt" DOVRAK_CONFIG_DIR="$work/config" DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
export DOVRAK_INPUT="$work/input.txt"
set +e
"$build/dovrak" -G
rc=$?
set -e
[ $rc -eq 0 ] || { echo "exit code $rc, expected 0"; cat "$work/trace.txt"; exit 1; }
expect_trace "$work" "$work/trace.txt"
echo ok
