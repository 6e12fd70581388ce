#!/usr/bin/env bash
# -M1 plays the mission of files 00 at once, without menus: the sample map
# project is loaded, the trigger file's start popup is shown and closed with
# Enter, and the world ticks until Escape asks whether to stand down, Escape
# answers No, and Y answers the exit question.
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
cat > "$work/input.txt" <<'IN'
100 key-down 13
102 key-up 13
500 key-down 27
502 key-up 27
506 key-down 27
508 key-up 27
514 key-down 89
516 key-up 89
IN
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=2000
export DOVRAK_TRACE="$work/trace.txt" DOVRAK_CONFIG_DIR="$work/config" DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
export DOVRAK_INPUT="$work/input.txt"
set +e
"$build/dovrak" -G -M1
rc=$?
set -e
[ $rc -eq 0 ] || { echo "exit code $rc, expected 0"; cat "$work/trace.txt"; exit 1; }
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
