#!/usr/bin/env bash
# -E2 checks the desert's global resource file: on the sample data it loads
# every picture, animation and model the file names and reports nothing
# (exit 0). On a copy whose file has a name of 32 characters it shows the
# message box naming the file and line and goes on (exit 0); on a copy whose
# file names a picture that is not there it ends with the fatal error naming
# the picture, the file and the line (exit 1).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
[ -f "$work/sample/data/editor/lodgmenu.tga" ] || { echo "no lodgment menu picture"; exit 1; }
e2e_headless DOVRAK_MAX_FRAMES=200

run() {  # folder, trace name; sets rc
  set +e
  (cd "$1" && DOVRAK_TRACE="$work/$2" "$build/dovrak" -E2 2>"$work/$2.stderr")
  rc=$?
  set -e
}

run "$work/sample" trace.txt
[ $rc -eq 0 ] || { echo "exit code $rc on the sample"; cat "$work/trace.txt.stderr"; exit 1; }
[ ! -s "$work/trace.txt.stderr" ] || { echo "the sample is reported:"; cat "$work/trace.txt.stderr"; exit 1; }

# The broken copies read loose files only: the pack holds copies of the sound ones.
cp -r "$work/sample" "$work/long"
rm "$work/long/data/bigfile.dat"
res="$work/long/data/maps/desert.res"
line=$(grep -n '^UNIQUE_RESOURCE Commando' "$res" | cut -d: -f1)
sed -i 's/^UNIQUE_RESOURCE Commando/UNIQUE_RESOURCE CommandoOfTheDesertPatrolUnitsAB/' "$res"
run "$work/long" trace-long.txt
[ $rc -eq 0 ] || { echo "exit code $rc for a long name, expected 0"; exit 1; }
grep -qF "(data\\maps\\desert.res, line $((line + 1)))" "$work/trace-long.txt.stderr" ||
  { echo "the long name is not placed at line $((line + 1))"; cat "$work/trace-long.txt.stderr"; exit 1; }

cp -r "$work/long" "$work/missing"
cp "$work/sample/data/maps/desert.res" "$work/missing/data/maps/desert.res"
res="$work/missing/data/maps/desert.res"
rm "$work/missing/data/missions/art/Commando.tga"
line=$(grep -n 'Commando.tga' "$res" | cut -d: -f1)
run "$work/missing" trace-missing.txt
[ $rc -eq 1 ] || { echo "exit code $rc for a missing picture, expected 1"; exit 1; }
grep -qF "(data\\maps\\desert.res, line $line)" "$work/trace-missing.txt.stderr" ||
  { echo "the missing picture is not placed at line $line"; cat "$work/trace-missing.txt.stderr"; exit 1; }
expect_trace "$work" "$work/trace.txt" "$work/trace-long.txt" "$work/trace-missing.txt"
echo ok
