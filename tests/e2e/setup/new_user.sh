#!/usr/bin/env bash
# What a new user meets first: without a display (and no SDL_VIDEODRIVER asked
# for) the game fails at once with a clear message and exit code 1; so does a
# video driver that cannot start, with its message printed once; started
# outside its installation folder it names the folder it looked in; and
# SIGTERM, SIGINT and SIGHUP end it through the normal quit path; without a
# sound device it starts silent, with a notice on standard error and no box
# waiting for an answer.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/empty"
export SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_CONFIG_DIR="$work/config" DOVRAK_CPU_SCORE=500

run() {  # expected code, stderr file, arguments...
  local want=$1 err=$2
  shift 2
  set +e
  "$@" 2>"$err"
  local rc=$?
  set -e
  [ $rc -eq "$want" ] || { echo "$*: exit code $rc, expected $want"; cat "$err"; exit 1; }
}

cd "$work/sample"
run 1 "$work/none.txt" env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY DOVRAK_MAX_FRAMES=5 "$build/dovrak" -G1
grep -q "no display: set DISPLAY or run under a virtual display" "$work/none.txt" || { cat "$work/none.txt"; exit 1; }

run 1 "$work/x11.txt" env -u DISPLAY SDL_VIDEODRIVER=x11 "$build/dovrak" -G1
[ "$(grep -c "could not be started" "$work/x11.txt")" -eq 1 ] || { echo "not printed once:"; cat "$work/x11.txt"; exit 1; }

cd "$work/empty"
run 1 "$work/folder.txt" env SDL_VIDEODRIVER=dummy "$build/dovrak" -G1
grep -qF "Bad Targa Filename data\\fonts\\font10.tga (looked in $(pwd -P);" "$work/folder.txt" ||
  { cat "$work/folder.txt"; exit 1; }

cd "$work/sample"
export SDL_VIDEODRIVER=dummy
for signal in TERM INT HUP; do
  export DOVRAK_TRACE="$work/trace-$signal.txt"
  rm -f "$DOVRAK_TRACE"
  "$build/dovrak" -G1 2>/dev/null &
  pid=$!
  while kill -0 $pid 2>/dev/null && ! grep -q "^screen " "$DOVRAK_TRACE" 2>/dev/null; do sleep 0.1; done
  kill -s "$signal" $pid
  set +e
  wait $pid
  rc=$?
  set -e
  [ $rc -eq 0 ] || { echo "SIG$signal: exit code $rc"; cat "$DOVRAK_TRACE"; exit 1; }
  grep -q "^signal " "$DOVRAK_TRACE" || { echo "SIG$signal: not seen"; cat "$DOVRAK_TRACE"; exit 1; }
  [ "$(tail -n 1 "$DOVRAK_TRACE")" = "quit 0" ] || { echo "SIG$signal: no normal quit"; cat "$DOVRAK_TRACE"; exit 1; }
done

export DOVRAK_TRACE="$work/trace-silent.txt"
run 0 "$work/silent.txt" env SDL_AUDIODRIVER=no_such_device DOVRAK_MAX_FRAMES=5 "$build/dovrak" -G1
grep -qF "dovrak: Sound System Not Initialized (no sound device; the game runs silent)" "$work/silent.txt" ||
  { echo "no notice of the missing sound device:"; cat "$work/silent.txt"; exit 1; }
grep -qx "sound-off Sound System Not Initialized" "$DOVRAK_TRACE" || { cat "$DOVRAK_TRACE"; exit 1; }
if grep -q "^message-box" "$DOVRAK_TRACE"; then echo "a box was shown:"; cat "$DOVRAK_TRACE"; exit 1; fi
echo ok
