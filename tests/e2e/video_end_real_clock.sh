#!/usr/bin/env bash
# The intro video on the real clock, in a real (virtual) X display: after
# its last frame the video ends at once (a few frame times later) and the
# menu music starts, rather than the last picture holding silent. The run
# is watched with strace: the times at which the game writes its
# "video-start" and "video-end" trace lines and reads the menu music (from
# the data pack, at its entry's offset, or as a loose file).
# The intro has 60 frames at 24 a second (2.5 s); its end must come within
# 2 s of its last frame, and the music within 2 s of the end.
set -euo pipefail
. "$(dirname "$0")/e2e_support.bash"
for tool in xvfb-run strace; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done
e2e_start "$1"
cd "$work/sample"
# No DOVRAK_CLOCK and no SDL_VIDEODRIVER: the real clock and the X display
# xvfb-run gives. A processor score above 600 plays the full-size intro.
unset DOVRAK_CLOCK SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy DOVRAK_CONFIG_DIR="$work/config" DOVRAK_SEED=5 DOVRAK_CPU_SCORE=700
export DOVRAK_TRACE="$work/trace.txt"
# LeakSanitizer cannot run under strace.
export ASAN_OPTIONS=detect_leaks=0
# The shell that strace starts writes its own id and becomes the game.
xvfb-run -a -s "-screen 0 1024x768x24" \
  strace -f -ttt -s 80 -e trace=openat,write,pread64 -o "$work/strace.txt" \
  bash -c 'echo $$ >"$1"; exec "$2" -G' game "$work/game.pid" "$build/dovrak" &
runner=$!
# Long enough for the intro (2.5 s), its end and the music, with room for a
# slow machine; a last frame held as before would take a minute.
for _ in $(seq 150); do
  grep -q 'video-end' "$work/trace.txt" 2>/dev/null && break
  sleep 0.1
done
sleep 3
# The game ends through its quit path on SIGTERM.
[ -s "$work/game.pid" ] && kill -TERM "$(cat "$work/game.pid")" 2>/dev/null || true
wait $runner || true
python3 - "$work/strace.txt" data/bigfile.dat <<'PY'
import re, struct, sys
# The menu music's offset in the data pack: a count, then 76-byte entries
# (name, hash, offset, size).
offset = None
pack = open(sys.argv[2], 'rb').read()
for i in range(struct.unpack_from('<i', pack, 0)[0]):
    name = pack[4 + 76 * i:4 + 76 * i + 64].split(b'\0')[0]
    if name.upper() == b'DATA\\IDC\\SOUNDS\\MENU.VAG':
        offset = struct.unpack_from('<I', pack, 4 + 76 * i + 68)[0]
start = end = music = None
for line in open(sys.argv[1], errors='replace'):
    m = re.match(r'\d+\s+(\d+\.\d+)\s+(\w+)\((.*)', line)
    if not m:
        continue
    t, call, args = float(m.group(1)), m.group(2), m.group(3)
    if call == 'write' and 'video-start vids\\\\intro.MPG' in args and start is None:
        start = t
    if call == 'write' and 'video-end vids\\\\intro.MPG' in args and end is None:
        end = t
    read_music = (call == 'openat' and re.search(r'menu\.vag', args, re.I)) or \
        (call == 'pread64' and offset is not None and re.search(r', %d\) = ' % offset, args))
    if read_music and end is not None and music is None:
        music = t
assert start is not None, 'the intro never started'
assert end is not None, 'the intro never ended'
played = end - start
last_frame = 60 / 24.0
print('intro: ended %.2f s after it started (last frame at %.2f s); music %.2f s after the end'
      % (played, last_frame, (music - end) if music else -1))
assert played <= last_frame + 2.0, 'the intro held its last frame: it ended %.2f s after it started' % played
assert music is not None, 'the menu music never started after the intro'
assert music - end <= 2.0, 'the menu music started %.2f s after the intro ended' % (music - end)
PY
grep -qx 'video-end vids\\intro.MPG' "$work/trace.txt" || { echo "no video-end in the trace"; cat "$work/trace.txt"; exit 1; }
echo ok
