/*
 * Follows a streamed sound from opening to idle on a device whose clock moves only through
 * AdvanceSoundDevice. Tracks are written into the fixture's folder, opened on stream 0 or 1, then
 * driven by advancing the device and calling UpdateSounds, in that order, as a frame loop would.
 * Results are read straight from gSoundStreams and, through SOUND_SLOT, from the device buffer
 * behind the stream. The last two tests let UpdateMusic open the files instead, with the calm
 * track on stream 0 and the attack track on stream 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/memory.h"
#include "platform/sound/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_streams.h"
#include "sound_fixture.h"

namespace {

using Streams = SoundTest;

// Output frames a stream of adpcmBytes lasts at rate.
int64_t DurationFrames(uint32_t adpcmBytes, uint32_t rate, bool stereo) {
  // A byte holds two 4-bit codes, which are two samples in mono but a single frame in stereo. So
  // 8,192 mono bytes and 16,384 stereo bytes both last 16,384 frames at the track's own rate.
  int64_t samples = stereo ? adpcmBytes : 2 * int64_t(adpcmBytes);
  return samples * SOUND_DEVICE_RATE / rate;
}

// Drives a stream as a frame loop would: 20 ms of audio, then UpdateSounds.
int64_t PlayUntilIdle(int32_t stream, int64_t limitFrames) {
  const int32_t step = SOUND_DEVICE_RATE / 50;
  int64_t played = 0;
  // The limit ends the loop if the stream never goes idle. Time is counted in whole 20 ms steps,
  // so the result can overshoot the true end by up to one step, which the callers' upper bounds
  // allow for.
  while (gSoundStreams[stream].state != STREAM_IDLE && played < limitFrames) {
    AdvanceSoundDevice(step);
    played += step;
    UpdateSounds();
  }
  return played;
}

void WriteTrack(SoundTest* t, const char* name, uint32_t frames, uint32_t rate, uint16_t channels) {
  std::vector<int16_t> pcm = MakeSine(frames * channels, rate, 330.0f, 15000.0f);
  t->Write(name, BuildZeruBytes(pcm, channels, rate));
}

TEST_F(Streams, ALongMonoStreamRefillsAndPlaysItsLastHalfToTheEnd) {
  // 2.6 chunks of 8,192 bytes: both halves refill and the end falls mid-half.
  const uint32_t frames = 2 * 8192 * 26 / 10;
  // 42,598 mono frames pack into 21,299 bytes: two full chunks of 8,192 and 4,915 bytes over.
  WriteTrack(this, "data/sounds/long.vag", frames, 22050, 1);
  OpenStream("data\\sounds\\long.vag", 1, 0);
  ASSERT_EQ(gSoundStreams[0].state, STREAM_PLAYING);
  EXPECT_EQ(gSoundStreams[0].phase, STREAM_STARTED);
  EXPECT_EQ(gSoundStreams[0].decoded, 8192u);
  int64_t played = PlayUntilIdle(0, 10 * SOUND_DEVICE_RATE);
  EXPECT_EQ(gSoundStreams[0].decoded, gSoundStreams[0].total);
  int64_t length = DurationFrames(gSoundStreams[0].total, 22050, false);
  // Going idle any sooner would cut off the tail that is still in the buffer after the last byte
  // is decoded.
  EXPECT_GE(played, length);
  // It stops within a half buffer of silence after its end.
  EXPECT_LT(played, length + DurationFrames(8192, 22050, false) + SOUND_DEVICE_RATE / 50);
  EXPECT_EQ(GetPlayingStreamsMask(), 0);
}

TEST_F(Streams, AStereoStreamEndsAfterAllItsFrames) {
  // At one byte a frame this is 37,768 bytes: two chunks of 16,384 and 5,000 bytes over.
  const uint32_t frames = 16384 * 2 + 5000;
  WriteTrack(this, "data/sounds/st.vag", frames, 22050, 2);
  OpenStream("data\\sounds\\st.vag", 1, 1);
  ASSERT_EQ(gSoundStreams[1].stereo, 1);
  EXPECT_EQ(gSoundStreams[1].chunk, 16384u);
  int64_t played = PlayUntilIdle(1, 10 * SOUND_DEVICE_RATE);
  int64_t length = DurationFrames(gSoundStreams[1].total, 22050, true);
  EXPECT_GE(played, length);
  EXPECT_LT(played, length + DurationFrames(16384, 22050, true) + SOUND_DEVICE_RATE / 50);
}

TEST_F(Streams, AStreamShorterThanAChunkIsIdleAtOnce) {
  WriteTrack(this, "data/sounds/short.vag", 4000, 22050, 1);
  OpenStream("data\\sounds\\short.vag", 1, 0);
  // 4,000 mono samples take 2,000 bytes, under one chunk of 8,192, so nothing is left to refill
  // and the buffer must not loop.
  EXPECT_EQ(gSoundStreams[0].phase, STREAM_WHOLE);
  EXPECT_EQ(gSoundStreams[0].looped, 0);
  UpdateSounds();
  EXPECT_EQ(gSoundStreams[0].state, STREAM_IDLE);
  // Idle means only that the stream needs no more feeding; its buffer is still sounding.
  EXPECT_TRUE(IsSoundBufferPlaying(gSoundSlots[SOUND_SLOT(0)].firstBuffer));
}

TEST_F(Streams, AMissingFileLeavesTheStreamIdle) {
  OpenStream("data\\sounds\\none.vag", 1, 0);
  EXPECT_EQ(gSoundStreams[0].state, STREAM_IDLE);
  UpdateSounds();
}

// Opening another file lets the old sound go first, whether the new one is
// damaged or missing; the old name no longer restarts a copy.
TEST_F(Streams, OpeningAnotherFileFreesTheOldSoundFirst) {
  WriteTrack(this, "data/sounds/long.vag", 60000, 22050, 1);
  // The header promises 255 data bytes but one follows.
  Write("data/sounds/bad.vag", {'Z', 'E', 'R', 'U', 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  OpenStream("data\\sounds\\none.vag", 1, 0);  // makes the stream's buffers
  for (const char* next : {"data\\sounds\\bad.vag", "data\\sounds\\none.vag"}) {
    // Measured once the buffers exist, so the only memory that can come and go between here and
    // the last check is the file's copy.
    const uint32_t before = GetMemoryInUse();
    OpenStream("data\\sounds\\long.vag", 1, 0);
    ASSERT_NE(gSoundStreams[0].memoryCopy, nullptr);
    OpenStream(next, 1, 0);
    EXPECT_EQ(gSoundStreams[0].memoryCopy, nullptr) << next;
    EXPECT_STREQ(gSoundStreams[0].name, "") << next;
    EXPECT_EQ(gSoundStreams[0].state, STREAM_IDLE) << next;
    EXPECT_EQ(GetMemoryInUse(), before) << next;
  }
}

TEST_F(Streams, PauseKeepsThePlaceAndResumeGoesOn) {
  WriteTrack(this, "data/sounds/long.vag", 60000, 22050, 1);
  OpenStream("data\\sounds\\long.vag", 1, 0);
  UpdateSounds();
  AdvanceSoundDevice(5000);
  int32_t buffer = gSoundSlots[SOUND_SLOT(0)].firstBuffer;
  uint32_t at = GetSoundBufferPosition(buffer);
  PauseStreams();
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PAUSED);
  AdvanceSoundDevice(5000);
  // The device ran on for 5,000 frames, yet the paused buffer's position must not move.
  EXPECT_EQ(GetSoundBufferPosition(buffer), at);
  ResumeStreams();
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PLAYING);
  AdvanceSoundDevice(100);
  EXPECT_GT(GetSoundBufferPosition(buffer), at);
}

TEST_F(Streams, PlayStreamRestartsTheSameCopy) {
  WriteTrack(this, "data/sounds/long.vag", 60000, 22050, 1);
  PlayStream("data\\sounds\\long.vag", 1, 0);
  uint8_t* copy = gSoundStreams[0].memoryCopy;
  // The track lasts about 2.7 seconds, so two seconds leave it part way through, with decoded past
  // the first chunk. A return to 8,192 below therefore shows a real restart.
  PlayUntilIdle(0, 2 * SOUND_DEVICE_RATE);
  PlayStream("data\\sounds\\long.vag", 1, 0);
  EXPECT_EQ(gSoundStreams[0].memoryCopy, copy);
  EXPECT_EQ(gSoundStreams[0].decoded, 8192u);
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PLAYING);
}

TEST_F(Streams, MusicStateTwoPausesTheCalmTrackInPlace) {
  WriteTrack(this, "data/sounds/mull1.vag", 60000, 22050, 1);
  WriteTrack(this, "data/sounds/attk1.vag", 60000, 22050, 1);
  // UpdateMusic picks the file names itself, so the two tracks above must be called exactly this.
  gMusicState = 1;
  UpdateMusic();
  EXPECT_EQ(gMusicStarted, 1);
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PLAYING);
  EXPECT_EQ(gSoundStreams[1].state, STREAM_PAUSED);
  UpdateSounds();
  AdvanceSoundDevice(8000);
  int32_t calm = gSoundSlots[SOUND_SLOT(0)].firstBuffer;
  int32_t attack = gSoundSlots[SOUND_SLOT(1)].firstBuffer;
  uint32_t calmAt = GetSoundBufferPosition(calm);
  gMusicState = 2;
  UpdateMusic();
  UpdateSounds();
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PAUSED);
  EXPECT_EQ(gSoundStreams[1].state, STREAM_PLAYING);
  AdvanceSoundDevice(3000);
  // Both tracks share the device clock, so 3,000 frames of the attack track must leave the calm
  // one at its old position.
  EXPECT_EQ(GetSoundBufferPosition(calm), calmAt);
  uint32_t attackAt = GetSoundBufferPosition(attack);
  EXPECT_GT(attackAt, 0u);
  gMusicState = 1;
  UpdateMusic();
  AdvanceSoundDevice(100);
  EXPECT_GT(GetSoundBufferPosition(calm), calmAt);  // resumed where it was
  EXPECT_EQ(gSoundStreams[1].state, STREAM_PAUSED);
}

TEST_F(Streams, AFadeKeepsTheOtherTrackGoing) {
  WriteTrack(this, "data/sounds/mull1.vag", 60000, 22050, 1);
  WriteTrack(this, "data/sounds/attk1.vag", 60000, 22050, 1);
  gMusicState = 1;
  UpdateMusic();
  UpdateSounds();
  gMusicState = 2;
  // A fade still counting needs both tracks audible, so the calm one is not paused as it was in
  // the test above.
  gMusicFadeIn = 8000;
  UpdateMusic();
  EXPECT_EQ(gSoundStreams[0].state, STREAM_PLAYING);
  EXPECT_EQ(gSoundStreams[1].state, STREAM_PLAYING);
  gMusicFadeIn = 0;
}

}  // namespace
