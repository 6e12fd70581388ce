#!/usr/bin/env bash
# scripts/run writes the sample data set afresh at every start
# (scripts/make_sample) and keeps what the player made: the save games and
# the options in data\gamesave are there after the rebuild, a data file the
# player deleted is back and a file the set no longer holds is gone.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
top=$(cd "$e2e_dir/../.." && pwd)
# The data writer here is this build's set, copied (what dovrak-mkdata writes).
printf '#!/usr/bin/env bash\n. "%s/e2e_support.bash"\nsample_data "%s" "$1"\n' "$e2e_dir" "$build" >"$work/mkdata"
chmod +x "$work/mkdata"
folder="$work/build/sample"
"$top/scripts/make_sample" "$work/mkdata" "$folder"
[ -f "$folder/data/bigfile.dat" ] || { echo "no data set written"; ls -R "$folder" | head; exit 1; }
saves=$(find "$folder/data" -mindepth 1 -maxdepth 1 -type d -iname gamesave -print -quit)
[ -n "$saves" ] || { saves="$folder/data/gamesave"; mkdir -p "$saves"; }
printf 'a saved game' >"$saves/game01.sav"
printf 'the options' >"$saves/config.gam"
rm "$folder/data/bigfile.dat"
printf 'old' >"$folder/data/left_over.txt"

"$top/scripts/make_sample" "$work/mkdata" "$folder"
[ "$(cat "$saves/game01.sav")" = "a saved game" ] || { echo "the save game is lost"; exit 1; }
[ "$(cat "$saves/config.gam")" = "the options" ] || { echo "the options are lost"; exit 1; }
[ -f "$folder/data/bigfile.dat" ] || { echo "the data set was not written again"; exit 1; }
[ ! -e "$folder/data/left_over.txt" ] || { echo "an old file stayed"; exit 1; }
[ ! -e "$folder.new" ] || { echo "the new set was left beside"; exit 1; }
grep -q '"$top/scripts/make_sample" "$top/build/dovrak-mkdata" "$top/build/sample"' "$top/scripts/run" ||
  { echo "scripts/run does not write the set through scripts/make_sample"; exit 1; }
echo ok
