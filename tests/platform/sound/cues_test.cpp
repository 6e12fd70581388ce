/*
 * Checks which sounds the game starts and how loud they are: volume and pitch from a place in
 * view, loading of cue files, unit speech and taunts. Most tests write small ZERU or WAV files
 * through the fixture, have them loaded into gSoundCues and then look at gSoundSlots to see
 * whether a sample started. The view, the switches and the speech table are globals, so a test
 * sets the ones it depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mission/blocks/unit_speech_table.h"
#include "mission/blocks/unit_speech_table.h"
#include "platform/memory.h"
#include "platform/sound/music.h"
#include "platform/random.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "units/unit_speech.h"
#include "platform/sound/zeru.h"
#include "world/objects/resource_record.h"
#include "render/view_transform.h"
#include "sound_fixture.h"
#include "world/objects/objects.h"

namespace {

TEST(PositionalSound, VolumesAndPitchFromThePlaceInView) {
  gViewCentreX = 1000.7f;  // truncated to 1000
  gViewCentreY = 500.0f;
  struct Case {
    const char* what;
    float zoom;
    int32_t x, y;
    bool heard;
    int32_t right, left, pitch;
  };
  // Each side loses 200 at zoom 1 and 600 at zoom 0.5, then 1.75 per unit of distance, cut to a
  // whole number: 250 gives 437. The side away from the sound also loses the sideways offset, up
  // to 300. Pitch moves by 20 at 360 above or below and by 40 at 560, but stays at 1024 for 360 at
  // half zoom.
  const int32_t full = 16384;
  const Case cases[] = {
      {"centre", 1.0f, 1000, 500, true, full - 200, full - 200, 1024},
      {"250 right", 1.0f, 1250, 500, true, full - 200 - 437, full - 200 - 250 - 437, 1024},
      {"250 left", 1.0f, 750, 500, true, full - 200 - 250 - 437, full - 200 - 437, 1024},
      {"far right", 1.0f, 1400, 500, true, full - 200 - 700, full - 200 - 300 - 700, 1024},
      {"zoomed out", 0.5f, 1000, 500, true, full - 600, full - 600, 1024},
      {"far below", 1.0f, 1000, 1060, true, full - 200 - 980, full - 200 - 980, 984},
      {"below", 1.0f, 1000, 860, true, full - 200 - 630, full - 200 - 630, 1004},
      {"above", 1.0f, 1000, 140, true, full - 200 - 630, full - 200 - 630, 1044},
      {"far above", 1.0f, 1000, -60, true, full - 200 - 980, full - 200 - 980, 1064},
      {"below at half zoom is near", 0.5f, 1000, 860, true, full - 600 - 630, full - 600 - 630, 1024},
      {"too far", 1.0f, 1000, 500 + 6908, false, 0, 0, 0},
      {"just heard", 1.0f, 1000, 500 + 6907, true, 4097, 4097, 984},
  };
  // Hearing ends at about a quarter of full volume: 6907 away loses 200 + 12087 and leaves 4097,
  // while 6908 would leave 4095 and is not heard.
  for (const Case& c : cases) {
    gCameraZoom = c.zoom;
    PositionalSound p{};
    ASSERT_EQ(ComputePositionalSound(full, full, c.x, c.y, &p), c.heard) << c.what;
    if (!c.heard) continue;
    EXPECT_EQ(p.right, c.right) << c.what;
    EXPECT_EQ(p.left, c.left) << c.what;
    EXPECT_EQ(p.pitch, c.pitch) << c.what;
  }
  gCameraZoom = 1.0f;
}

using Cues = SoundTest;

void WriteAllCues(SoundTest* t) {
  // The list ends at a name starting with '$'. Its names use backslashes, which become slashes for
  // the files written here.
  for (int32_t i = 0; gSoundCueFiles[i][0] != '$'; ++i) {
    std::string name = gSoundCueFiles[i];
    for (char& c : name)
      if (c == '\\') c = '/';
    t->Write(name, BuildZeruBytes(MakeSine(200, 11025, 400, 9000), 1, 11025));
  }
}

TEST_F(Cues, LoadSoundCuesLoadsEveryBuiltInCue) {
  WriteAllCues(this);
  // Set beforehand so that the check below proves loading clears it.
  gMusicStarted = 1;
  LoadSoundCues();
  EXPECT_EQ(gMusicStarted, 0);
  for (int32_t id = 1; id <= BUILT_IN_CUE_COUNT; ++id) EXPECT_NE(gSoundCues[id], nullptr) << id;
  EXPECT_EQ(gSoundCues[0], nullptr);
  EXPECT_EQ(gSoundCues[68], nullptr);
  EXPECT_EQ(gEffectsVolume, 16384);
  EXPECT_EQ(gMusicVolumeSetting, 16384);
}

TEST_F(Cues, AMissingCueIsFatal) {
  // No cue file is written in this test. The plain dots in the pattern match the backslashes of
  // the path.
  EXPECT_EXIT(LoadSoundCues(), ::testing::ExitedWithCode(1), "Sound File data.sounds.ttype.vag Not There\\.\\.");
}

TEST_F(Cues, ADamagedCueIsFatalAndSaysWhy) {
  // The 255 expected in the message is the 0xFF after the four letters.
  Write("data/sounds/x.vag", {'Z', 'E', 'R', 'U', 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_EXIT(LoadSoundCue("data\\sounds\\x.vag", 3), ::testing::ExitedWithCode(1), "x.vag is damaged.*255");
}

TEST_F(Cues, PlaySoundCueAtNeedsTheSwitch) {
  WriteAllCues(this);
  LoadSoundCues();
  gViewCentreX = gViewCentreY = 0;
  gPositionalSoundOn = 0;
  PlaySoundCueAt(3, 10, 10);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_EMPTY);
  gPositionalSoundOn = 1;
  // A cue without a position still plays. It is still running at the next call, which therefore
  // takes slot 1.
  PlaySoundCueAt(3, NO_POSITION, NO_POSITION);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_SAMPLE);
  PlaySoundCueAt(3, 10, 10);
  EXPECT_EQ(gSoundSlots[1].kind, SOUND_SLOT_SAMPLE);
  // At 20000 the distance alone costs 35000, more than the full volume of 16384.
  PlaySoundCueAt(3, 20000, 10);  // out of hearing
  EXPECT_EQ(gSoundSlots[2].kind, SOUND_SLOT_EMPTY);
}

TEST_F(Cues, UnitSpeechPicksAChecksCueOfTheClass) {
  WriteAllCues(this);
  LoadSoundCues();
  for (int32_t id : {80, 81}) {
    Write("data/sounds/v.vag", BuildZeruBytes(MakeSine(200, 11025, 500, 9000), 1, 11025));
    LoadSoundCue("data\\sounds\\v.vag", id);
  }
  gPositionalSoundOn = 1;
  gViewCentreX = 100, gViewCentreY = 100;
  gResources[5].responseClass = SPEECH_LAND;
  for (int32_t unit : {7, 8}) {
    gObjects[unit].holderSide = unit == 7 ? 1 : 2;
    gObjects[unit].resourceIndex = 5;
    gPlacements[unit].x = gPlacements[unit].y = 100.0f;
  }
  // e refers to the table itself, at row 3 for SPEECH_LAND and event 1, so the changes to e in the
  // loop reach PlayUnitSpeech.
  UnitSpeechEntry& e = gUnitSpeechCues[3 * SPEECH_EVENT_COUNT + 1];
  e = UnitSpeechEntry{2, {80, 81, 0, 0}};
  struct Case {
    const char* what;
    int32_t unit, event, count;
    bool plays;
  };
  const Case cases[] = {
      {"own unit", 7, 1, 2, true},          {"other side", 8, 1, 2, false},
      {"event past the table", 7, 9, 2, false}, {"a count past four is held to four", 7, 1, 99, true},
      {"empty entry", 7, 2, 2, false},
  };
  SeedRandom(1);
  for (const Case& c : cases) {
    StopAllSamples();
    e.count = c.count;
    // With a count held to four, the pick can fall on the last two entries, so they need a loaded
    // cue too.
    e.cue[2] = e.cue[3] = 80;
    PlayUnitSpeech(c.unit, c.event);
    EXPECT_EQ(gSoundSlots[0].kind == SOUND_SLOT_SAMPLE, c.plays) << c.what;
  }
  gResources[5].responseClass = 40;  // a class past the table plays nothing
  StopAllSamples();
  PlayUnitSpeech(7, 1);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_EMPTY);
}

TEST_F(Cues, TauntsPlayFromVagOrWav) {
  Write("data/taunts/1000.vag", BuildZeruBytes(MakeSine(400, 11025, 500, 9000), 1, 11025));
  // LoadSoundCues, which leaves this volume at full, is not called here, so the test sets it.
  gEffectsVolume = 16384;
  PlayTaunt(1000, 0);
  ASSERT_NE(gSoundCues[SOUND_CUE_TAUNT], nullptr);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_SAMPLE);
  // A WAV taunt is converted, not played as ADPCM: the header is a real one.
  Write("data/taunts/1001.wav", BuildWavBytes(MakeSine(600, 11025, 500, 9000), 1, 11025, true));
  PlayTaunt(1001, 2000);
  ZeruHeader h = ReadVagHeader(gSoundCues[SOUND_CUE_TAUNT]);
  // 600 samples at two to a byte make 300 bytes.
  EXPECT_EQ(h.dataBytes, 300u);
  EXPECT_EQ(h.rate, 11025u);
  EXPECT_EQ(gSoundSlots[1].kind, SOUND_SLOT_SAMPLE);
  PlayTaunt(1002, 0);  // neither file: nothing
  EXPECT_EQ(gSoundSlots[2].kind, SOUND_SLOT_EMPTY);
}

TEST_F(Cues, RandomTauntsStayInTheTable) {
  // Files exist for 1000 to 1013 only, so a pick outside them would leave slot 0 empty; even
  // groups -1 and 1000 must give a pick inside.
  for (int32_t n = 1000; n <= 1013; ++n)
    Write("data/taunts/" + std::to_string(n) + ".vag", BuildZeruBytes(MakeSine(100, 11025, 500, 9000), 1, 11025));
  gEffectsVolume = 16384;
  gIlaSpeech = 0;
  SeedRandom(7);
  for (int32_t group : {0, 1, 2, 3, 4, 5, -1, 1000}) {
    StopAllSamples();
    PlayRandomTaunt(group);
    EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_SAMPLE) << group;
  }
  gIlaSpeech = 1;
  StopAllSamples();
  PlayRandomTaunt(0);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_EMPTY);
  gIlaSpeech = 0;
}

}  // namespace
