// IMA ADPCM, 4 bits per sample, as every sound of the game stores it.
//
// Nibble order: the earlier sample of a mono byte is in the high nibble; a
// stereo byte holds one frame, the high nibble for the first output buffer
// (the second WAV channel) and the low nibble for the second.
#pragma once
#include <cstdint>

constexpr int32_t ADPCM_STEP_COUNT = 89;

extern const int16_t kAdpcmStepTable[ADPCM_STEP_COUNT];
extern const int8_t kAdpcmIndexTable[16];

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
