#!/usr/bin/env bash
# -R stores the three folders in the key file (created, then found on the
# second run); the next start reads the data pack from the stored root, and a
# damaged pack there ends the run with exit code 1 and a message naming it;
# a wrong folder makes the message name the settings to remove.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1" install
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
e2e_headless DOVRAK_MAX_FRAMES=3
root="$work/install/"

expect_boxes() {  # word, stderr file
  for value in "$root" "${root}data\\" "${root}vids\\"; do
    grep -qxF "...: $1 Key $value" "$2" || { echo "missing \"$1 Key $value\" in:"; cat "$2"; exit 1; }
  done
}

DOVRAK_TRACE="$work/trace-first.txt" "$build/dovrak" -G "-R$root" 2>"$work/first.txt"
expect_boxes Created "$work/first.txt"
DOVRAK_TRACE="$work/trace-second.txt" "$build/dovrak" -G "-R$root" 2>"$work/second.txt"
expect_boxes Found "$work/second.txt"
grep -qxF "DataTree=sz:${root}data\\%00" "$work/config/settings.ini"
[ ! -e "$work/config/settings.ini.tmp" ]

# 1000 entries in a file of 8 bytes: the pack under the stored root is refused.
printf '\xe8\x03\x00\x00abcd' >"$work/install/data/bigfile.dat"
set +e
DOVRAK_TRACE="$work/trace-third.txt" "$build/dovrak" -G 2>"$work/third.txt"
rc=$?
set -e
[ $rc -eq 1 ] || { echo "exit code $rc with a damaged pack, expected 1"; cat "$work/third.txt"; exit 1; }
grep -q "data pack .*install/data\\\\BIGFILE.DAT: entry count 1000" "$work/third.txt" ||
  { echo "no message naming the pack:"; cat "$work/third.txt"; exit 1; }

# A pack of no entries is no pack: the game starts and quits normally.
printf '\x00\x00\x00\x00' >"$work/install/data/bigfile.dat"
DOVRAK_TRACE="$work/trace-fourth.txt" "$build/dovrak" -G 2>/dev/null

# A wrong -R folder: the next start fails, naming the folder settings and the
# file they are in, so that the player knows what to remove.
rm -rf "$work/config"
DOVRAK_TRACE="$work/trace-wrong-r.txt" "$build/dovrak" -G "-R$work/nowhere/" >/dev/null 2>&1 || true
set +e
DOVRAK_TRACE="$work/trace-wrong.txt" "$build/dovrak" -G 2>"$work/wrong.txt"
rc=$?
set -e
[ $rc -eq 1 ] || { echo "exit code $rc with a wrong folder, expected 1"; cat "$work/wrong.txt"; exit 1; }
grep -qF "the folder settings DirTree=$work/nowhere/, DataTree and VidTree come from $work/config/settings.ini: remove them from [Software\Dovrak] there, or run once with -R<installation folder>" "$work/wrong.txt" ||
  { echo "the message does not name the settings to remove:"; cat "$work/wrong.txt"; exit 1; }

# A folder without its trailing separator gets one, so the data folder is
# inside it and later runs find their files.
rm -rf "$work/install" "$work/config"
"$build/dovrak-mkdata" "$work/install"
DOVRAK_TRACE="$work/trace-fifth.txt" "$build/dovrak" -G "-R$work/install" 2>"$work/fourth.txt"
grep -qxF "DataTree=sz:$work/install\\data\\%00" "$work/config/settings.ini" ||
  { echo "no separator before data:"; cat "$work/config/settings.ini"; exit 1; }
export DOVRAK_TRACE="$work/trace.txt"
"$build/dovrak" -G 2>"$work/fifth.txt" || { echo "the next run fails:"; cat "$work/fifth.txt"; exit 1; }
grep -qx "quit 0" "$work/trace.txt"
expect_trace "$work" "$work"/trace-{first,second,third,fourth,fifth}.txt "$work/trace.txt"
echo ok
