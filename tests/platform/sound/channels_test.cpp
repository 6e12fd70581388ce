/*
 * Checks how samples are played: first the volume and pan arithmetic, then slots driven through
 * PlaySample, the null device and UpdateSounds. SineBlock makes the data, a slot holds one or two
 * device buffers, and UpdateSounds gives finished slots back. Volume arguments go right before
 * left, while mixed frames hold left before right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "os/os_clock.h"
#include "platform/memory.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/zeru.h"
#include "sound_fixture.h"

namespace {

TEST(SoundRules, ScaleVolume) {
  const int32_t cases[][2] = {{16384, 0}, {8192, -5000}, {0, -9998}, {4096, -7500}, {20000, 0}, {-500, -9998}, {-2147483647, -9998}};
  for (const auto& c : cases) EXPECT_EQ(ScaleVolume(c[0]), c[1]) << c[0];
}

TEST(SoundRules, PanFromRightAndLeft) {
  // The columns are right, left and pan. Swapping the sides flips the sign, and a difference of 1
  // already gives 1010.
  const int32_t cases[][3] = {
      {16384, 16384, 0},     {0, 0, 0},           {16384, 0, 10000},      {0, 16384, -10000},
      {16384, 8192, 2000},   {8192, 16384, -2000}, {16384, 16383, 1010},  {16383, 16384, -1010},
      {16384, 100, 10000},   {100, 16384, -10000},
  };
  for (const auto& c : cases) EXPECT_EQ(PanFromVolumes(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(SoundRules, EverySlotLooksBusyWhileSoundIsOff) {
  // There is no fixture here to set the state, so the test first makes sure that sound is off.
  ASSERT_EQ(gSoundOn, 0);
  EXPECT_EQ(IsSoundPlaying(0), 1);
  EXPECT_EQ(FindIdleSampleSlot(), -1);
}

// A ZERU block of a sine at rate, made by the game's encoder.
uint8_t* SineBlock(uint32_t frames, uint32_t rate, uint16_t channels = 1) {
  std::vector<int16_t> pcm = MakeSine(frames * channels, rate, 500.0f, 20000.0f);
  std::vector<uint8_t> z = BuildZeruBytes(pcm, channels, rate);
  ZeruHeader h{};
  // EXPECT is used because ASSERT needs a function returning void. The caller must free the block
  // returned below.
  EXPECT_TRUE(ParseZeruHeader(z.data(), uint32_t(z.size()), &h));
  return BuildZeruBlock(h, z.data() + ZERU_HEADER_SIZE);
}

// Energy of each side over a mix of frames.
void MixEnergy(int32_t frames, double* left, double* right) {
  std::vector<int16_t> out(2 * frames);
  MixSoundBuffers(out.data(), frames);
  *left = *right = 0;
  for (int32_t f = 0; f < frames; ++f) {
    *left += double(out[2 * f]) * out[2 * f];
    *right += double(out[2 * f + 1]) * out[2 * f + 1];
  }
}

using Channels = SoundTest;

TEST_F(Channels, VolumesLandOnTheirSide) {
  uint8_t* block = SineBlock(11025, 11025);
  struct Case {
    int32_t right, left;
    bool rightLouder;
  };
  const Case cases[] = {{16384, 0, true}, {0, 16384, false}, {16384, 4000, true}, {3000, 16384, false}};
  for (const Case& c : cases) {
    // PlaySample skips a slot that is still playing, so slot 0 is emptied before each case.
    StopAllSamples();
    ASSERT_EQ(PlaySample(block, 0, c.right, c.left, 1024, 0), 0);
    double left, right;
    MixEnergy(2000, &left, &right);
    EXPECT_GT(c.rightLouder ? right : left, 10 * (c.rightLouder ? left : right)) << c.right << "," << c.left;
  }
  FreeMemory(block);
}

TEST_F(Channels, PitchChangesThePlayRate) {
  uint8_t* block = SineBlock(22050, 22050);
  ASSERT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 0), 0);
  ASSERT_EQ(PlaySample(block, 1, 16384, 16384, 2048, 0), 0);
  AdvanceSoundDevice(SOUND_DEVICE_RATE / 4);
  uint32_t normal = GetSoundBufferPosition(gSoundSlots[0].firstBuffer);
  uint32_t doubled = GetSoundBufferPosition(gSoundSlots[1].firstBuffer);
  // Positions are in bytes: a quarter of a second is 5512 samples of 2 bytes, or 11024. Pitch 1024
  // is normal speed, so 2048 doubles that.
  EXPECT_NEAR(normal, 22050 / 4 * 2, 4);
  EXPECT_NEAR(doubled, 2 * normal, 4);
  EXPECT_EQ(GetSoundBufferFrequency(gSoundSlots[1].firstBuffer), 44100u);
  FreeMemory(block);
}

TEST_F(Channels, ASampleEndsAndItsSlotIsReleased) {
  uint8_t* block = SineBlock(1000, 11025);
  ASSERT_EQ(PlaySample(block, 3, 16384, 16384, 1024, 0), 0);
  EXPECT_EQ(IsSoundPlaying(3), 1);
  EXPECT_EQ(PlaySample(block, 3, 16384, 16384, 1024, 0), 0);  // still playing: skipped
  // This is the length of 1000 samples in device frames; the division rounds down, so 2 more
  // frames make sure the end is passed.
  AdvanceSoundDevice(1000 * SOUND_DEVICE_RATE / 11025 + 2);
  EXPECT_EQ(IsSoundPlaying(3), 0);
  UpdateSounds();
  EXPECT_EQ(gSoundSlots[3].kind, SOUND_SLOT_EMPTY);
  EXPECT_EQ(gSoundSlots[3].firstBuffer, 0);
  FreeMemory(block);
}

TEST_F(Channels, StereoSamplesUseTwoBuffersSpreadApart) {
  uint8_t* block = SineBlock(2000, 11025, 2);
  ASSERT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 0), 0);
  EXPECT_NE(gSoundSlots[0].secondBuffer, 0);
  EXPECT_EQ(GetSoundBufferFrequency(gSoundSlots[0].firstBuffer), 11025u);
  FreeMemory(block);
}

TEST_F(Channels, AllSixteenBusyPlaysNothing) {
  uint8_t* block = SineBlock(1000, 11025);
  gSoundCues[1] = block;
  for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot) ASSERT_EQ(PlaySample(block, slot, 16384, 16384, 1024, 1), 0);
  // With the sample slots full, one search gives -1 and the other 0, so callers must test the two
  // results differently.
  EXPECT_EQ(FindIdleSampleSlot(), -1);
  EXPECT_EQ(FindIdleSoundChannel(), 0);
  PlaySoundCue(1, 16384, 16384);
  for (int32_t slot = SAMPLE_SLOT_COUNT; slot < SOUND_SLOT_COUNT; ++slot)
    EXPECT_NE(gSoundSlots[slot].kind, SOUND_SLOT_SAMPLE);
  StopAndReleaseSlot(5);
  PlaySoundCue(1, 16384, 16384);
  EXPECT_EQ(gSoundSlots[5].kind, SOUND_SLOT_SAMPLE);
  FreeMemory(gSoundCues[1]);
}

TEST_F(Channels, AnInactiveWindowReleasesSamplesAndStartsNone) {
  uint8_t* block = SineBlock(1000, 11025);
  ASSERT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 1), 0);
  // The window loses the focus between two frames: the flag still says active.
  OsSetFocusForTest(0);
  ASSERT_EQ(gAppActive, 1);
  UpdateSounds();
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_EMPTY);
  // The flag is set again so that PlaySample has to notice the lost focus itself. It returns 0
  // although nothing starts, so only the slot tells the difference.
  gAppActive = 1;
  EXPECT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 1), 0);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_EMPTY);
  FreeMemory(block);
}

TEST_F(Channels, TheNullDeviceKeepsTimeWithTheClock) {
  SetSoundDeviceManual(false);
  uint8_t* block = SineBlock(1000, 11025);
  ASSERT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 0), 0);
  // The sample lasts about 91 ms; the loop allows some 200 * 5 ms before giving up.
  for (int i = 0; i < 200 && IsSoundPlaying(0); ++i) {
    OsSleep(5);
    UpdateSounds();
  }
  EXPECT_EQ(IsSoundPlaying(0), 0);
  FreeMemory(block);
}

}  // namespace
