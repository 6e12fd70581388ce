#!/usr/bin/env bash
# The game loads every sound cue of the sample data and runs with the null
# sound device; a missing cue file ends the run with exit code 1 and names it.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
for cue in ttype explode riveramb jungamb3 mull1 attk2; do
  head -c 4 "$work/sample/data/sounds/$cue.vag" | grep -q ZERU || { echo "$cue.vag is not a ZERU file"; exit 1; }
done
[ "$(ls "$work/sample/data/sounds" | wc -l)" -eq 71 ] || { echo "expected 66 cue files, 4 music tracks and the credits music"; exit 1; }
cd "$work/sample"
e2e_headless DOVRAK_MAX_FRAMES=20
DOVRAK_TRACE="$work/trace.txt" e2e_run -G
# The pack holds copies of the folder: without it the loose files are all there is.
rm data/bigfile.dat data/sounds/tankfire.vag
set +e
DOVRAK_TRACE="$work/trace-missing.txt" "$build/dovrak" -G 2>"$work/stderr.txt"
rc=$?
set -e
[ $rc -eq 1 ] || { echo "exit code $rc, expected 1"; exit 1; }
grep -qF 'Sound File data\sounds\tankfire.vag Not There..' "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
expect_trace "$work" "$work/trace.txt" "$work/trace-missing.txt"
echo ok
