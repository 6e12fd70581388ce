#!/usr/bin/env bash
# A damaged save is refused before play: the sample mission is saved, then
# the word assignedTransport (an "index + 1" of the object record) of the
# tank's slot is set to INT32_MIN, once in the whole file and once in a file
# without its closing checksum (as an older save would be). Loading either
# shows the refusal with the slot and the value, the game plays on with the
# world it had, and the run ends normally.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
{ press_key 100 13; printf '%s\n' '300 save 0'; } >"$work/in-save.txt"
e2e_game DOVRAK_MAX_FRAMES=400 DOVRAK_TRACE="$work/t-save.txt" DOVRAK_INPUT="$work/in-save.txt"
e2e_run -G1 -M1
grep -q '^file-saved data.gamesave.game01.sav' "$work/t-save.txt" || { echo "nothing saved"; cat "$work/t-save.txt"; exit 1; }
cp data/gamesave/game01.sav "$work/good.sav"
for form in whole cut; do
  python3 - "$work/good.sav" data/gamesave/game01.sav "$form" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
slot = 5
at = 64 + 16 + slot * 1272 + 108 + 292  # header, RESC tag, length and counts; the record's object part
b[at:at + 4] = struct.pack("<i", -2**31)
if sys.argv[3] == "cut":
    b = b[:-16]  # no closing SUMS chunk
open(sys.argv[2], "wb").write(b)
PY
  { press_key 100 13; printf '%s\n' '300 load 0'; } >"$work/in-load.txt"
  e2e_game DOVRAK_MAX_FRAMES=500 DOVRAK_TRACE="$work/t-$form.txt" DOVRAK_INPUT="$work/in-load.txt"
  e2e_run -G1 -M1
  grep -q '^save-refused data.gamesave.game01.sav: chunk RESC: slot 5 has assignedTransport -2147483648' "$work/t-$form.txt" ||
    { echo "the $form file was not refused for its index"; cat "$work/t-$form.txt"; exit 1; }
  ! grep -q '^file-loaded' "$work/t-$form.txt" || { echo "the $form file was loaded"; exit 1; }
  grep -q '^quit 0' "$work/t-$form.txt" || { echo "the run did not end normally"; exit 1; }
done
echo ok
