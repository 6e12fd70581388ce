#!/usr/bin/env bash
# -M<n> for a mission the data set does not have (the sample has no files
# 04, so -M5 names none) says so and ends with exit code 1 at once, instead
# of playing an empty black map without an end; -M1, which exists, still
# starts its mission.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
[ ! -e data/missions/miss04.mis ] || { echo "the sample now has a mission 04: choose another number"; exit 1; }
e2e_game DOVRAK_MAX_FRAMES=400 DOVRAK_TRACE="$work/trace.txt"
set +e
"$build/dovrak" -G -M5 2>"$work/err.txt"
rc=$?
set -e
[ $rc -eq 1 ] || { echo "exit code $rc, expected 1"; cat "$work/err.txt" "$work/trace.txt"; exit 1; }
grep -q 'there is no mission data.missions.miss04.mis' "$work/err.txt" ||
  { echo "the message does not name the mission:"; cat "$work/err.txt"; exit 1; }
! grep -q '^mission-start' "$work/trace.txt" || { echo "a mission was started:"; cat "$work/trace.txt"; exit 1; }
DOVRAK_MAX_FRAMES=40 DOVRAK_TRACE="$work/trace1.txt" e2e_run -G -M1
has_lines "$work/trace1.txt" 'mission-start 0'
echo ok
