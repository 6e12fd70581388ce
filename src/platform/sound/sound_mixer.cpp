// The mixer: every playing buffer, resampled by linear interpolation to the
// device rate, scaled by its two gains and summed with clipping.
#include <cstring>

#include "sound_buffers.h"
#include "sound_device.h"

namespace {

constexpr int32_t kBlockFrames = 512;

// The sample after frame i, for interpolation: the loop start for a looping
// buffer, silence past the end of a one-shot one.
inline int32_t NextSample(const SoundBuffer& b, uint32_t i) {
  if (i + 1 < b.frames) return b.samples[i + 1];
  return b.looping ? b.samples[0] : 0;
}

// Moves the position of b by one output frame; false when a one-shot buffer
// has played to its end (it stops and rewinds).
inline bool Step(SoundBuffer& b) {
  b.position += b.step;
  uint64_t end = static_cast<uint64_t>(b.frames) << 16;
  if (b.position < end) return true;
  if (b.looping) {
    b.position %= end;
    return true;
  }
  b.position = 0;
  b.playing = 0;
  return false;
}

void MixVoice(SoundBuffer& b, int32_t* acc, int32_t frames) {
  for (int32_t f = 0; f < frames; ++f) {
    uint32_t i = static_cast<uint32_t>(b.position >> 16);
    int32_t frac = static_cast<int32_t>(b.position & 0xFFFF);
    int32_t s0 = b.samples[i];
    int32_t s = s0 + static_cast<int32_t>((static_cast<int64_t>(NextSample(b, i) - s0) * frac) >> 16);
    acc[2 * f] += (s * b.gainLeft) >> 14;
    acc[2 * f + 1] += (s * b.gainRight) >> 14;
    if (!Step(b)) return;
  }
}

// Positions only (the null device): whole steps at once.
void SkipVoice(SoundBuffer& b, int32_t frames) {
  uint64_t end = static_cast<uint64_t>(b.frames) << 16;
  b.position += static_cast<uint64_t>(b.step) * static_cast<uint32_t>(frames);
  if (b.position < end) return;
  if (b.looping) {
    b.position %= end;
  } else {
    b.position = 0;
    b.playing = 0;
  }
}

inline int16_t Clip(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

void MixBlock(int16_t* out, int32_t frames) {
  int32_t acc[2 * kBlockFrames];
  std::memset(acc, 0, sizeof(int32_t) * 2 * frames);
  for (int32_t v = 1; v <= SOUND_BUFFER_COUNT; ++v) {
    SoundBuffer& b = gSoundBuffers[v];
    if (b.used && b.playing && b.frames) MixVoice(b, acc, frames);
  }
  for (int32_t k = 0; k < 2 * frames; ++k) out[k] = Clip(acc[k]);
}

}  // namespace

void MixSoundBuffers(int16_t* out, int32_t frames) {
  if (frames <= 0) return;
  if (!out) {
    for (int32_t v = 1; v <= SOUND_BUFFER_COUNT; ++v) {
      SoundBuffer& b = gSoundBuffers[v];
      if (b.used && b.playing && b.frames) SkipVoice(b, frames);
    }
    return;
  }
  for (int32_t done = 0; done < frames; done += kBlockFrames) {
    int32_t n = frames - done < kBlockFrames ? frames - done : kBlockFrames;
    MixBlock(out + 2 * done, n);
  }
}
