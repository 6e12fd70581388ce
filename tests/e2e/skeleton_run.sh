#!/usr/bin/env bash
# The real program starts headless, presents frames and quits with 0.
set -euo pipefail
. "$(dirname "$0")/expect_trace.bash"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample"
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=30
export DOVRAK_TRACE="$work/trace.txt" DOVRAK_CONFIG_DIR="$work/config"
set +e
"$build/dovrak" -G
rc=$?
set -e
[ $rc -eq 0 ] || { echo "exit code $rc, expected 0"; exit 1; }
grep -qx "start" "$work/trace.txt"
grep -qx "quit 0" "$work/trace.txt"
expect_trace "$work" "$work/trace.txt"
echo ok
