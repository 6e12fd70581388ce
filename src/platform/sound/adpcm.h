// IMA ADPCM, 4 bits per sample, as every sound of the game stores it.
//
// Nibble order: the earlier sample of a mono byte is in the high nibble; a
// stereo byte holds one frame, the high nibble for the first output buffer
// (the second WAV channel) and the low nibble for the second.
#pragma once
#include <cstdint>

constexpr int32_t ADPCM_STEP_COUNT = 89;

inline constexpr int16_t kAdpcmStepTable[ADPCM_STEP_COUNT] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};
inline constexpr int8_t kAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The decoder (and encoder) state of one channel; both fields start at 0 for
// every sound.
struct AdpcmState {
  int16_t predictor;
  int8_t stepIndex;
};

// One nibble through the decoder; returns the new sample.
int16_t DecodeAdpcmNibble(AdpcmState* state, uint32_t code);
// One sample through the encoder; returns its 4-bit code.
uint32_t EncodeAdpcmSample(AdpcmState* state, int16_t sample);

// Decodes samples 16-bit samples from (samples + 1) / 2 bytes; an odd count
// uses only the high nibble of the last byte.
void DecodeImaAdpcmMono(const uint8_t* data, int16_t* out, uint32_t samples, AdpcmState* state);
// Decodes bytes frames: the high nibble with state[0] into first, the low
// nibble with state[1] into second.
void DecodeImaAdpcmStereo(const uint8_t* data, int16_t* first, int16_t* second, uint32_t bytes,
                          AdpcmState state[2]);
// Encodes pairs of samples into bytes, the first of each pair in the high
// nibble; an odd last sample is not written. Returns the bytes written.
uint32_t ImaAdpcmEncode(const int16_t* pcm, uint8_t* out, uint32_t samples, AdpcmState* state);
