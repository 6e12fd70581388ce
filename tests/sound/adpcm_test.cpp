/*
 * Checks the IMA ADPCM decoder and encoder, which pack each 16-bit sample into a 4-bit nibble.
 * Every nibble changes a running predictor and step index kept in AdpcmState, so results depend on
 * the nibbles before it and each stream starts from {0, 0}. Hand-worked values come first, then
 * limits, then a full round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/adpcm.h"
#include "formats/sound_writers.h"

namespace {

TEST(Adpcm, TablesAreTheStandardOnes) {
  EXPECT_EQ(kAdpcmStepTable[0], 7);
  EXPECT_EQ(kAdpcmStepTable[8], 16);
  EXPECT_EQ(kAdpcmStepTable[44], 494);
  EXPECT_EQ(kAdpcmStepTable[88], 32767);
  const int8_t index[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kAdpcmIndexTable[i], index[i]) << i;
}

TEST(Adpcm, KnownBytesDecodeHighNibbleFirst) {
  // 7 from the start: step 7 gives 0 + 7 + 3 + 1 = 11, index 8; 7 again with
  // step 16: +30; F with step 34: -63; 0 with step 73: +9.
  const uint8_t data[2] = {0x77, 0xF0};
  int16_t out[4];
  AdpcmState state{0, 0};
  DecodeImaAdpcmMono(data, out, 4, &state);
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[1], 41);
  EXPECT_EQ(out[2], -22);
  EXPECT_EQ(out[3], -13);
  // The index moves 0, 8, 16, 24, and the final 0 nibble takes one off.
  EXPECT_EQ(state.stepIndex, 23);
}

// Step 7 shifted right by 3 adds 0, and the index, lowered by 1, is held at 0.
TEST(Adpcm, NibbleZeroFromTheStartGivesZero) {
  AdpcmState state{0, 0};
  EXPECT_EQ(DecodeAdpcmNibble(&state, 0), 0);
  EXPECT_EQ(state.stepIndex, 0);
}

TEST(Adpcm, PredictorAndIndexStayInRange) {
  AdpcmState state{0, 0};
  for (int i = 0; i < 200; ++i) DecodeAdpcmNibble(&state, 7);
  EXPECT_EQ(state.predictor, 32767);
  EXPECT_EQ(state.stepIndex, 88);
  // Nibble 15 is 7 with the sign bit set, so it pulls the predictor down by the largest amount.
  for (int i = 0; i < 400; ++i) DecodeAdpcmNibble(&state, 15);
  EXPECT_EQ(state.predictor, -32768);
}

// Each channel has its own state, so both nibbles start from step 7: 7 gives +11 and F gives -11.
TEST(Adpcm, StereoHighNibbleGoesToTheFirstBuffer) {
  const uint8_t data[1] = {0x7F};
  int16_t first[1], second[1];
  AdpcmState state[2] = {{0, 0}, {0, 0}};
  DecodeImaAdpcmStereo(data, first, second, 1, state);
  EXPECT_EQ(first[0], 11);
  EXPECT_EQ(second[0], -11);
}

// Two samples fill a byte; the third has no partner, and the 0xAA marker shows that no second byte
// is written.
TEST(Adpcm, EncoderDropsAnOddLastSample) {
  const int16_t pcm[3] = {100, 200, 300};
  uint8_t out[2] = {0xAA, 0xAA};
  AdpcmState state{0, 0};
  EXPECT_EQ(ImaAdpcmEncode(pcm, out, 3, &state), 1u);
  EXPECT_EQ(out[1], 0xAA);
}

TEST(Adpcm, EncodeThenDecodeKeepsASineAbove30Db) {
  std::vector<int16_t> pcm = MakeSine(22050, 22050, 440.0f, 20000.0f);
  std::vector<uint8_t> adpcm(pcm.size() / 2);
  AdpcmState enc{0, 0}, dec{0, 0};
  ASSERT_EQ(ImaAdpcmEncode(pcm.data(), adpcm.data(), static_cast<uint32_t>(pcm.size()), &enc), adpcm.size());
  std::vector<int16_t> back(pcm.size());
  DecodeImaAdpcmMono(adpcm.data(), back.data(), static_cast<uint32_t>(back.size()), &dec);
  double signal = 0, noise = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    signal += double(pcm[i]) * pcm[i];
    // Multiplied as double, since the square of a large difference would overflow an int.
    noise += double(pcm[i] - back[i]) * (pcm[i] - back[i]);
  }
  // 30 dB means the signal's energy is over 1000 times that of the error.
  EXPECT_GT(10.0 * std::log10(signal / noise), 30.0);
}

}  // namespace
