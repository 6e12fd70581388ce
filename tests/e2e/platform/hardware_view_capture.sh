#!/usr/bin/env bash
# -H1 draws the mission through OpenGL (Mesa's llvmpipe on SDL's offscreen
# driver): the sample mission's first frames are captured on the hardware
# path and on the software path of the same run (same data, seed, clock and
# input) and each pair must agree. Once at 800 x 600, once at 640 x 480 (a
# processor score of 300 picks it), where the mission's display change comes
# after the front end's 800 x 600 and every page made before it (the
# cursor's) must come through. The frames compared are the mission's first
# under the start message (40, 80) and after it is closed (120, 160); the
# last pair is kept under build/e2e-artifacts/ for a person to compare.
#
# Tolerance: a pixel agrees when each 5-bit channel is within 4 of the
# software frame's; at most 0.2 % of the pixels of a frame may disagree.
# The device fills model faces with the rasterizer's own spans, texels and
# depth steps, so what is left is the hardware colour formula (vertex
# colours over 280, the specular add) where it lands past 4 steps. The machine's OpenGL (Mesa, installed by
# scripts/setup) is needed: without an OpenGL 3.3 context the test fails,
# unless DOVRAK_GL_OPTIONAL=1 says this machine has none, when it skips.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
press_key 100 13 > "$work/input.txt"
cd "$work/sample"
run() {  # name, score, options...
  local name=$1 score=$2
  shift 2
  mkdir -p "$work/$name"
  set +e
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_MAX_FRAMES=161 \
    DOVRAK_CAPTURE="$work/$name" DOVRAK_CAPTURE_EVERY=40 DOVRAK_CONFIG_DIR="$work/config-$name" \
    DOVRAK_TRACE="$work/$name.trace" DOVRAK_CPU_SCORE=$score DOVRAK_SEED=13 DOVRAK_INPUT="$work/input.txt" \
    "$build/dovrak" "$@" -M1 2>"$work/$name.err"
  local rc=$?
  set -e
  if grep -q -e "video system could not be started" -e "Could not find a D3D driver" "$work/$name.err"; then
    echo "no OpenGL 3.3 context on SDL's offscreen driver: $(tr '\n' ' ' <"$work/$name.err")"
    if [ "${DOVRAK_GL_OPTIONAL:-0}" = 1 ]; then echo "skipped (DOVRAK_GL_OPTIONAL=1)"; exit 0; fi
    exit 1
  fi
  [ $rc -eq 0 ] || { echo "$name: exit code $rc"; cat "$work/$name.err"; exit 1; }
  for f in $frames; do
    [ -f "$work/$name/frame-000$f.tga" ] || { echo "$name: no frame $f"; exit 1; }
  done
}
frames="040 080 120 160"
for score in 500 300; do
  run "gl-$score" $score -H1
  run "software-$score" $score
  keep_artifact "$work/gl-$score/frame-000160.tga" hardware_view_gl_$score.tga
  keep_artifact "$work/software-$score/frame-000160.tga" hardware_view_software_$score.tga
  # Both paths play the same game.
  diff "$work/software-$score.trace" "$work/gl-$score.trace" || { echo "score $score: the traces differ"; exit 1; }
  for f in $frames; do
  python3 - "$work/gl-$score/frame-000$f.tga" "$work/software-$score/frame-000$f.tga" $score $f <<'PY'
import sys
from frames import channels, read as load
w, h, gl = load(sys.argv[1])
sw_w, sw_h, sw = load(sys.argv[2])
want = (800, 600) if sys.argv[3] == '500' else (640, 480)
assert (w, h) == (sw_w, sw_h) == want, ((w, h), (sw_w, sw_h), want)
far = exact = 0
for a, b in zip(gl, sw):
    if (a & 0x7FFF) == (b & 0x7FFF):
        exact += 1
    elif max(abs(x - y) for x, y in zip(channels(a), channels(b))) > 4:
        far += 1
share = 100.0 * far / (w * h)
print('frame %s, %dx%d: %d pixels equal, %d within 4, %d apart (%.3f %%)' % (sys.argv[4], w, h, exact, w * h - exact - far, far, share))
assert share <= 0.2, 'the OpenGL frame %s differs from the software frame in %.3f %% of its pixels' % (sys.argv[4], share)
# The frame is a picture, not one colour: the models and the map show.
assert len(set(p & 0x7FFF for p in gl)) > 50, 'the OpenGL frame has too few colours'
PY
  done
done
echo ok
