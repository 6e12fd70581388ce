#!/usr/bin/env bash
# Every mission start takes the battle snapshot: a 320 x 256 16-bit picture in
# data\gamesave\scrnshot.tga of the working folder, the folder made when it is
# missing (a second run of -M1 after the folder was removed).
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
press_key 100 13 >"$work/input.txt"
e2e_game DOVRAK_MAX_FRAMES=200 DOVRAK_INPUT="$work/input.txt"

snapshot_written() {  # what the run was
  local file
  file=$(find data -mindepth 2 -maxdepth 2 -ipath data/gamesave/scrnshot.tga -print -quit)
  [ -n "$file" ] || { echo "$1: no data/gamesave/scrnshot.tga"; ls -R data | head -20; exit 1; }
  # Width, height (little-endian) and bits per pixel of the Targa header.
  [ "$(od -An -tu2 -j12 -N4 "$file" | tr -s ' ')" = " 320 256" ] || { echo "$1: not 320 x 256"; exit 1; }
  [ "$(od -An -tu1 -j16 -N1 "$file" | tr -d ' ')" = 16 ] || { echo "$1: not 16 bits a pixel"; exit 1; }
}

DOVRAK_TRACE="$work/trace-first.txt" e2e_run -G1 -M1
snapshot_written "a start with the folder"
rm -rf data/gamesave
DOVRAK_TRACE="$work/trace-second.txt" e2e_run -G1 -M1
snapshot_written "a start without the folder"
grep -qx 'mission-start 0' "$work/trace-second.txt"
echo ok
