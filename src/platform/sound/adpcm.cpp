#include "adpcm.h"

const int16_t kAdpcmStepTable[ADPCM_STEP_COUNT] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};

const int8_t kAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {

int32_t ClampIndex(int32_t i) { return i < 0 ? 0 : (i > ADPCM_STEP_COUNT - 1 ? ADPCM_STEP_COUNT - 1 : i); }
int32_t ClampSample(int32_t p) { return p < -32768 ? -32768 : (p > 32767 ? 32767 : p); }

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
  for (uint32_t i = 0; i < samples; ++i) {
    uint8_t byte = data[i >> 1];
    out[i] = DecodeAdpcmNibble(state, (i & 1) ? byte : byte >> 4);
  }
}

void DecodeImaAdpcmStereo(const uint8_t* data, int16_t* first, int16_t* second, uint32_t bytes,
                          AdpcmState state[2]) {
  for (uint32_t i = 0; i < bytes; ++i) {
    first[i] = DecodeAdpcmNibble(&state[0], data[i] >> 4);
    second[i] = DecodeAdpcmNibble(&state[1], data[i]);
  }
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
