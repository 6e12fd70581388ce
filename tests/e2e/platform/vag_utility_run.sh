#!/usr/bin/env bash
# -V1 runs the sound converter headless over the sample's sounds.lst: C
# converts a WAV picked in the file picker (data\wavs\chime.wav) into a .VAG of
# its own name and plays it; W plays the stereo WAV and then refuses the 8-bit
# one with a message; a right click on the first listed sound converts the
# stereo WAV into it; a left click on the second plays it; P plays the
# converted chime; Escape quits. The trace shows every pick, conversion and
# play; the capture shows the list over the grid with the help text.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
mkdir "$work/frames"
cd "$work/sample"

frame=5
events=()
click() {  # button at (x, y), then two quiet frames
  events+=("$frame move $2 $3" "$((frame + 1)) button-down $1" "$((frame + 2)) button-up $1")
  frame=$((frame + 5))
}
to_wavs() {  # the first picker starts at data\maps\: back to data\, then wavs\
  for _ in 1 2 3 4 5; do tap_key 8; done
  for k in 87 65 86 83 220; do tap_key "$k"; done
}
pick_row() {  # the picker's names are 12 pixels apart from y = 96
  click left 40 $((92 + 12 * $1))
  tap_key 13
  frame=$((frame + 4))
}
tap_key 67               # C: convert a WAV to its own .VAG
to_wavs
pick_row 0               # chime.wav
tap_key 87               # W: play a WAV
pick_row 1               # engine.wav (stereo)
tap_key 87
pick_row 2               # whistle8.wav: 8-bit, refused
click right 40 60        # the first listed sound: convert a WAV into it
pick_row 1               # engine.wav
click left 40 78         # the second listed sound: play it
tap_key 80               # P: play a .VAG
pick_row 0               # chime.VAG, made above
frame=$((frame + 6))
events+=("$frame key-down 27")
printf '%s\n' "${events[@]}" >"$work/input.txt"

e2e_headless DOVRAK_MAX_FRAMES=3000 DOVRAK_CAPTURE="$work/frames" DOVRAK_CAPTURE_EVERY=10 \
  DOVRAK_TRACE="$work/trace.txt" DOVRAK_INPUT="$work/input.txt"
e2e_run -V1 2>"$work/stderr.txt"

# The converted chime: a ZERU file, mono, 11,025 Hz, a quarter of the WAV's data bytes.
python3 - data/wavs/chime.wav data/wavs/chime.VAG data/wavs/engine.wav data/sounds/explode.vag <<'PY'
import struct, sys
def check(wav, vag, channels):
    w = open(wav, 'rb').read(); v = open(vag, 'rb').read()
    n = struct.unpack_from('<I', w, 40)[0]
    assert v[:4] == b'ZERU', vag
    length, rate, stereo = struct.unpack_from('<IIH', v, 4)
    frames = n // (2 * channels)
    want = frames // 2 if channels == 1 else frames & ~1
    assert (length, stereo) == (want, channels - 1), (vag, length, stereo, want)
    assert rate == struct.unpack_from('<I', w, 24)[0], (vag, rate)
    assert len(v) == 14 + length, (vag, len(v))
check(sys.argv[1], sys.argv[2], 1)
check(sys.argv[3], sys.argv[4], 2)
PY
[ ! -e data/wavs/whistle8.VAG ] && [ ! -e data/wavs/whistle8.vag ] || { echo "the 8-bit WAV was converted"; exit 1; }
grep -qF 'data\wavs\whistle8.WAV could not be converted:' "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
# A frame with the list (light grey text from x = 20) and the red help at x = 500.
python3 - "$work/frames" <<'PY'
import sys
from frames import count, last
if not last(sys.argv[1], lambda rows: count(rows, 20, 50, 200, 200, lambda p: p & 0x7FFF == 0x6318) > 100
            and count(rows, 500, 4, 700, 170, lambda p: (p >> 10) & 31 >= 28 and p & 0x3FF == 0) > 100):
    sys.exit("no frame shows the list and the help")
PY
expect_trace "$work" "$work/trace.txt"
echo ok
