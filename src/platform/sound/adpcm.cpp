#include "adpcm.h"

#include <array>

namespace {

int32_t ClampIndex(int32_t i) { return i < 0 ? 0 : (i > ADPCM_STEP_COUNT - 1 ? ADPCM_STEP_COUNT - 1 : i); }
int32_t ClampSample(int32_t p) { return p < -32768 ? -32768 : (p > 32767 ? 32767 : p); }

// The decoder's work for one index and code, worked out once: the signed
// difference the code adds to the predictor and the index it leaves. A byte
// of a mono sound holds two codes, so a second table takes a whole byte at a
// time (both differences, and the index after both): one table read per byte
// is all that lies on the chain from one sample's index to the next. The
// predictor is still clamped after each code, so the samples are the same.
constexpr int32_t NibbleDifference(int32_t step, uint32_t code) {
  int32_t d = step >> 3;
  if (code & 4) d += step;
  if (code & 2) d += step >> 1;
  if (code & 1) d += step >> 2;
  return (code & 8) ? -d : d;
}

constexpr int32_t NextIndex(int32_t index, uint32_t code) {
  int32_t i = index + kAdpcmIndexTable[code];
  return i < 0 ? 0 : (i > ADPCM_STEP_COUNT - 1 ? ADPCM_STEP_COUNT - 1 : i);
}

struct NibbleStep {
  int32_t difference;
  int32_t next;
};

struct ByteStep {
  int32_t first, second;  // the high nibble's difference, then the low one's (up to 61,439 each)
  int32_t next;
};

constexpr std::array<NibbleStep, ADPCM_STEP_COUNT * 16> MakeNibbleSteps() {
  std::array<NibbleStep, ADPCM_STEP_COUNT * 16> t{};
  for (int32_t i = 0; i < ADPCM_STEP_COUNT; ++i)
    for (uint32_t c = 0; c < 16; ++c) t[i * 16 + c] = {NibbleDifference(kAdpcmStepTable[i], c), NextIndex(i, c)};
  return t;
}

constexpr std::array<ByteStep, ADPCM_STEP_COUNT * 256> MakeByteSteps() {
  std::array<ByteStep, ADPCM_STEP_COUNT * 256> t{};
  for (int32_t i = 0; i < ADPCM_STEP_COUNT; ++i)
    for (uint32_t b = 0; b < 256; ++b) {
      int32_t middle = NextIndex(i, b >> 4);
      t[i * 256 + b] = {NibbleDifference(kAdpcmStepTable[i], b >> 4), NibbleDifference(kAdpcmStepTable[middle], b & 15),
                        NextIndex(middle, b & 15)};
    }
  return t;
}

constexpr std::array<NibbleStep, ADPCM_STEP_COUNT * 16> kNibbleSteps = MakeNibbleSteps();
constexpr std::array<ByteStep, ADPCM_STEP_COUNT * 256> kByteSteps = MakeByteSteps();

}  // namespace

int16_t DecodeAdpcmNibble(AdpcmState* state, uint32_t code) {
  code &= 15;
  // The step comes from the index before this nibble moves it.
  int32_t step = kAdpcmStepTable[state->stepIndex];
  state->stepIndex = static_cast<int8_t>(ClampIndex(state->stepIndex + kAdpcmIndexTable[code]));
  int32_t d = step >> 3;
  if (code & 4) d += step;
  if (code & 2) d += step >> 1;
  if (code & 1) d += step >> 2;
  int32_t p = (code & 8) ? state->predictor - d : state->predictor + d;
  state->predictor = static_cast<int16_t>(ClampSample(p));
  return state->predictor;
}

uint32_t EncodeAdpcmSample(AdpcmState* state, int16_t sample) {
  int32_t step = kAdpcmStepTable[state->stepIndex];
  int32_t diff = sample - state->predictor;
  uint32_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int32_t d = step >> 3;
  if (diff >= step) {
    code |= 4;
    diff -= step;
    d += step;
  }
  if (diff >= (step >> 1)) {
    code |= 2;
    diff -= step >> 1;
    d += step >> 1;
  }
  if (diff >= (step >> 2)) {
    code |= 1;
    d += step >> 2;
  }
  int32_t p = (code & 8) ? state->predictor - d : state->predictor + d;
  state->predictor = static_cast<int16_t>(ClampSample(p));
  state->stepIndex = static_cast<int8_t>(ClampIndex(state->stepIndex + kAdpcmIndexTable[code]));
  return code;
}

void DecodeImaAdpcmMono(const uint8_t* data, int16_t* out, uint32_t samples, AdpcmState* state) {
  int32_t predictor = state->predictor, index = ClampIndex(state->stepIndex);
  const uint32_t pairs = samples / 2;
  for (uint32_t k = 0; k < pairs; ++k) {
    const ByteStep& b = kByteSteps[static_cast<uint32_t>(index) * 256 + data[k]];
    predictor = ClampSample(predictor + b.first);
    out[2 * k] = static_cast<int16_t>(predictor);
    predictor = ClampSample(predictor + b.second);
    out[2 * k + 1] = static_cast<int16_t>(predictor);
    index = b.next;
  }
  if (samples & 1) {
    const NibbleStep& n = kNibbleSteps[static_cast<uint32_t>(index) * 16 + (data[pairs] >> 4)];
    predictor = ClampSample(predictor + n.difference);
    out[samples - 1] = static_cast<int16_t>(predictor);
    index = n.next;
  }
  state->predictor = static_cast<int16_t>(predictor);
  state->stepIndex = static_cast<int8_t>(index);
}

void DecodeImaAdpcmStereo(const uint8_t* data, int16_t* first, int16_t* second, uint32_t bytes,
                          AdpcmState state[2]) {
  int32_t p0 = state[0].predictor, i0 = ClampIndex(state[0].stepIndex);
  int32_t p1 = state[1].predictor, i1 = ClampIndex(state[1].stepIndex);
  for (uint32_t i = 0; i < bytes; ++i) {
    const NibbleStep& a = kNibbleSteps[static_cast<uint32_t>(i0) * 16 + (data[i] >> 4)];
    const NibbleStep& b = kNibbleSteps[static_cast<uint32_t>(i1) * 16 + (data[i] & 15)];
    p0 = ClampSample(p0 + a.difference);
    p1 = ClampSample(p1 + b.difference);
    first[i] = static_cast<int16_t>(p0);
    second[i] = static_cast<int16_t>(p1);
    i0 = a.next;
    i1 = b.next;
  }
  state[0] = {static_cast<int16_t>(p0), static_cast<int8_t>(i0)};
  state[1] = {static_cast<int16_t>(p1), static_cast<int8_t>(i1)};
}

uint32_t ImaAdpcmEncode(const int16_t* pcm, uint8_t* out, uint32_t samples, AdpcmState* state) {
  uint32_t n = samples / 2;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t high = EncodeAdpcmSample(state, pcm[2 * k]);
    uint32_t low = EncodeAdpcmSample(state, pcm[2 * k + 1]);
    out[k] = static_cast<uint8_t>((high << 4) | low);
  }
  return n;
}
