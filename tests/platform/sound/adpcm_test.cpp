/*
 * Checks the IMA ADPCM coder, which turns 16-bit samples into 4-bit codes and back. An AdpcmState
 * carries the predictor and step index from one code to the next, so encoder and decoder must
 * start from the same state and codes must be decoded in order. Fixed values pin down single
 * codes, and a long byte pattern compares the whole-buffer decoders with the nibble decoder.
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
  EXPECT_EQ(state.stepIndex, 23);
}

TEST(Adpcm, NibbleZeroFromTheStartGivesZero) {
  AdpcmState state{0, 0};
  // Code 0 adds step >> 3, which is 0 for step 7, and its index change of -1 is held at 0.
  EXPECT_EQ(DecodeAdpcmNibble(&state, 0), 0);
  EXPECT_EQ(state.stepIndex, 0);
}

TEST(Adpcm, PredictorAndIndexStayInRange) {
  AdpcmState state{0, 0};
  // The index rises by 8 a code and meets its limit of 88 after 11 codes. Code 15 is code 7 with
  // the sign bit set, so the second loop drives the predictor down.
  for (int i = 0; i < 200; ++i) DecodeAdpcmNibble(&state, 7);
  EXPECT_EQ(state.predictor, 32767);
  EXPECT_EQ(state.stepIndex, 88);
  for (int i = 0; i < 400; ++i) DecodeAdpcmNibble(&state, 15);
  EXPECT_EQ(state.predictor, -32768);
}

TEST(Adpcm, StereoHighNibbleGoesToTheFirstBuffer) {
  const uint8_t data[1] = {0x7F};
  int16_t first[1], second[1];
  AdpcmState state[2] = {{0, 0}, {0, 0}};
  // One byte holds one sample for each side: 7 gives +11, and F is the same change negated.
  DecodeImaAdpcmStereo(data, first, second, 1, state);
  EXPECT_EQ(first[0], 11);
  EXPECT_EQ(second[0], -11);
}

TEST(Adpcm, EncoderDropsAnOddLastSample) {
  const int16_t pcm[3] = {100, 200, 300};
  uint8_t out[2] = {0xAA, 0xAA};
  AdpcmState state{0, 0};
  // Two samples make a byte and the result counts bytes; the 0xAA left in out[1] shows that the
  // third sample wrote nothing.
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
    noise += double(pcm[i] - back[i]) * (pcm[i] - back[i]);
  }
  // 30 dB means the summed squares of the signal are a thousand times those of the error.
  EXPECT_GT(10.0 * std::log10(signal / noise), 30.0);
}

}  // namespace

namespace {

// Bytes that drive the index and the predictor to both ends and back: runs
// of loud codes, of quiet ones, and a hash of the position between them.
std::vector<uint8_t> Workout() {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < 20000; ++i) {
    uint32_t phase = (i / 700) % 4;
    uint8_t hashed = static_cast<uint8_t>((i * 2654435761u) >> 24);
    bytes.push_back(phase == 0 ? 0x77 : phase == 1 ? 0xFF : phase == 2 ? 0x00 : hashed);
  }
  return bytes;
}

}  // namespace

// The whole-buffer decoders give what one nibble at a time gives, sample for
// sample and in the state they leave, for odd and even counts.
TEST(Adpcm, BufferDecodersAgreeWithTheNibbleDecoder) {
  std::vector<uint8_t> bytes = Workout();
  // 1401 samples end on the high nibble of byte 700, the first 0xFF after the run of 0x77, so the
  // state is also compared halfway through a byte.
  for (uint32_t samples : {0u, 1u, 2u, 3u, 1401u, 40000u}) {
    AdpcmState fast{0, 0}, slow{0, 0};
    // The extra element shows a write past the end.
    std::vector<int16_t> out(samples + 1, 0x5555);
    DecodeImaAdpcmMono(bytes.data(), out.data(), samples, &fast);
    for (uint32_t i = 0; i < samples; ++i) {
      // An odd sample passes its whole byte, so the nibble decoder must use the low four bits
      // only.
      int16_t want = DecodeAdpcmNibble(&slow, (i & 1) ? bytes[i >> 1] : bytes[i >> 1] >> 4);
      ASSERT_EQ(out[i], want) << samples << " samples, sample " << i;
    }
    EXPECT_EQ(out[samples], 0x5555);
    EXPECT_EQ(fast.predictor, slow.predictor);
    EXPECT_EQ(fast.stepIndex, slow.stepIndex);
  }
  AdpcmState fast[2] = {{0, 0}, {0, 0}}, slow[2] = {{0, 0}, {0, 0}};
  std::vector<int16_t> first(bytes.size()), second(bytes.size());
  DecodeImaAdpcmStereo(bytes.data(), first.data(), second.data(), static_cast<uint32_t>(bytes.size()), fast);
  for (size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(first[i], DecodeAdpcmNibble(&slow[0], bytes[i] >> 4)) << i;
    ASSERT_EQ(second[i], DecodeAdpcmNibble(&slow[1], bytes[i])) << i;
  }
  for (int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(fast[c].predictor, slow[c].predictor);
    EXPECT_EQ(fast[c].stepIndex, slow[c].stepIndex);
  }
}
