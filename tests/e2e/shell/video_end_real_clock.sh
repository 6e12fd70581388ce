#!/usr/bin/env bash
# Videos on the real clock, in a real (virtual) X display: after its last
# frame a video ends at once (a few frame times later) and the menu music
# starts, rather than the last picture holding silent. Two runs:
#  1. the front end's intro (60 frames at 24 a second, 2.5 s);
#  2. the briefing video of the sample campaign's first mission (60 frames at
#     24 a second), reached from the main menu by clicks: CAMPAIGN, then the
#     first mission's text link. It plays in the page, beside the menu music,
#     which goes on from the main page (the tune lasts 8 s): it must still be
#     playing, or start again, within 2 s of the end.
# Each run is watched with strace (tests/e2e/video_timing.py reads the log):
# the end must come within 2 s of the last frame, and the music within 2 s
# of the end.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
for tool in xvfb-run strace; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done
e2e_start "$1"
cd "$work/sample"
# No DOVRAK_CLOCK and no SDL_VIDEODRIVER: the real clock and the X display
# xvfb-run gives.
unset DOVRAK_CLOCK SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy DOVRAK_SEED=5
# LeakSanitizer cannot run under strace.
export ASAN_OPTIONS=detect_leaks=0
watch_video() {  # name, video as the trace names it, frames, processor score, music seconds or -, input lines...
  local name=$1 video=$2 frames=$3 score=$4 music=$5
  shift 5
  printf '%s\n' "$@" >"$work/$name.in"
  local trace="$work/$name.trace"
  # The shell that strace starts writes its own id and becomes the game.
  DOVRAK_CONFIG_DIR="$work/$name.config" DOVRAK_CPU_SCORE=$score DOVRAK_TRACE="$trace" \
    DOVRAK_INPUT="$work/$name.in" xvfb-run -a -s "-screen 0 1024x768x24" \
    strace -f -ttt -s 80 -e trace=openat,write,pread64 -o "$work/$name.strace" \
    bash -c 'echo $$ >"$1"; exec "$2" -G' game "$work/$name.pid" "$build/dovrak" &
  local runner=$!
  # Long enough for the menus, the video (2.5 s), its end and the music,
  # with room for a slow machine; a last frame held as before would take a
  # minute.
  for _ in $(seq 300); do
    grep -qxF "video-end $video" "$trace" 2>/dev/null && break
    sleep 0.1
  done
  sleep 3
  # The game ends through its quit path on SIGTERM.
  [ -s "$work/$name.pid" ] && kill -TERM "$(cat "$work/$name.pid")" 2>/dev/null || true
  wait $runner || true
  python3 "$e2e_dir/video_timing.py" "$work/$name.strace" data/bigfile.dat "$video" "$frames" 24 \
    ${music#-}
  grep -qxF "video-end $video" "$trace" || { echo "no video-end in the trace"; cat "$trace"; exit 1; }
}
# A processor score above 600 plays the full-size intro.
watch_video intro 'vids\intro.MPG' 60 700 - "1 move 790 590"
# Without the intro (score 500), CAMPAIGN from the main page, then the first
# mission's link: where tools/sample/sample_front_end.cpp puts them.
watch_video briefing 'vids\brief01.dod' 60 500 8 "$(click_at 10 400 218)" "$(click_at 40 160 246)" "60 move 790 590"
echo ok
