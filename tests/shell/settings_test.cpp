/*
 * Pins how game settings are built, laid out as bytes, stored and applied. The first tests work on
 * values in memory: slider conversion, score-based defaults, fixed byte offsets. The file tests
 * then write a config file into a scratch folder, read it into the global gSettings and look at
 * that record or at the switches and volumes derived from it. Since these are process-wide
 * globals, the fixture resets the ones it relies on before each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/command_line.h"
#include "platform/cpu_speed.h"
#include "platform/device3d.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "render/lights.h"
#include "repro_inputs.h"
#include "shell/settings.h"
#include "units/combat/effect_objects.h"
#include "world/effects.h"
#include "world/map/map_store.h"
#include "shell_fixture.h"
#include "world/fog.h"

namespace {

using shell_test::ShellTest;

std::vector<uint8_t> Encoded(const GameSettings& s) {
  std::vector<uint8_t> bytes(SETTINGS_FILE_SIZE);
  EncodeSettings(s, bytes.data());
  return bytes;
}

// Reads a little-endian 32-bit value. The top byte is cast before its shift because a byte of 0x80
// or more, promoted to int, would be shifted into the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The rows from 1 to 1024 fit 13000 + 3.1 x slider with the fraction cut: 625 gives 14937.5, so
// 14937. Zero and below are silent instead of 13000, and 1100 would give 16410, so it is held to
// 16384.
TEST(SliderToVolume, Table) {
  const struct {
    int32_t slider, volume;
  } cases[] = {{1024, 16174}, {968, 16000}, {625, 14937}, {11, 13034}, {1, 13003}, {0, 0}, {-5, 0},
               // past the slider's end: full volume, never a conversion out of range
               {1100, 16384}, {INT32_MAX, 16384}, {INT32_MIN, 0}};
  for (const auto& c : cases) EXPECT_EQ(SliderToVolume(c.slider), c.volume) << c.slider;
}

// The step up to 800 needs a score above 400; exactly 400 stays at 640.
TEST(SettingsDefaults, OptionsAndResolutionByScore) {
  gHardware3D = 0;
  const struct {
    float score;
    uint32_t resolution;
  } cases[] = {{400.0f, RESOLUTION_640}, {400.5f, RESOLUTION_800}, {0.0f, RESOLUTION_640}};
  for (const auto& c : cases) {
    gCpuScore = c.score;
    SetDefaultSettings();
    EXPECT_EQ(gSettings.options.resolution, c.resolution) << c.score;
  }
  // The record encoded here comes from the last row, score 0.
  std::vector<uint8_t> b = Encoded(gSettings);
  EXPECT_EQ(U32At(b, 0x600), 1024u);
  EXPECT_EQ(U32At(b, 0x604), 1024u);
  EXPECT_EQ(U32At(b, 0x608), 625u);
  EXPECT_EQ(U32At(b, 0x60C), 0u);  // lights
  EXPECT_EQ(U32At(b, 0x610), 1u);  // trails
  EXPECT_EQ(U32At(b, 0x628), 1u);  // shadows
  EXPECT_EQ(U32At(b, 0x630), 1u);  // fog display
  EXPECT_EQ(U32At(b, 0xC68), 0u);
  EXPECT_EQ(b[0xC70], 0);
  gCpuScore = 0;
}

// Each field gets a distinct value, so a shifted table shows up at its offset. The three mission
// tables hold 128 four-byte entries each, starting at 0, 0x200 and 0x400: the last entry of the
// third lies at 0x400 + 127 x 4 = 0x5FC.
TEST(SettingsBytes, LayoutOfEveryTable) {
  GameSettings s{};
  s.score[1] = 75;
  s.won[2] = 3;
  s.endedWithoutVictory[127] = -1;
  s.keyPairs.keys[22][1] = 'C';
  s.lastUnitCounts[1][2] = 9;
  s.nextUsMission = 12;
  s.nextIlaMission = 31;
  std::strcpy(s.playerName, "Alpha");
  std::vector<uint8_t> b = Encoded(s);
  EXPECT_EQ(U32At(b, 4), 75u);
  EXPECT_EQ(U32At(b, 0x208), 3u);
  EXPECT_EQ(U32At(b, 0x5FC), 0xFFFFFFFFu);
  // Key pairs take two bytes each, so keys[22][1] is byte 22 x 2 + 1 = 45 of its table.
  EXPECT_EQ(b[0x638 + 45], 'C');
  // A row holds three four-byte counts: 12 bytes skip row 0, 8 more reach column 2.
  EXPECT_EQ(U32At(b, 0x668 + 12 + 8), 9u);
  EXPECT_EQ(U32At(b, 0xC68), 12u);
  EXPECT_EQ(U32At(b, 0xC6C), 31u);
  // Six bytes, so the terminating zero is compared too.
  EXPECT_EQ(std::memcmp(b.data() + 0xC70, "Alpha", 6), 0);
  GameSettings back{};
  DecodeSettings(b.data(), SETTINGS_FILE_SIZE, &back);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

class SettingsFileTest : public ShellTest {
 protected:
  // The score must be set before the defaults are built, because they depend on it.
  void SetUp() override {
    ShellTest::SetUp();
    gCpuScore = 500;
    gHardware3D = 0;
    SetDefaultSettings();
    std::memset(gPlayerName, 0, sizeof gPlayerName);
  }
  void TearDown() override {
    std::memset(gPlayerName, 0, sizeof gPlayerName);
    gCpuScore = 0;
    ShellTest::TearDown();
  }
};

// 100 bytes fill exactly 25 four-byte scores, 0 to 24. Everything after them must keep the value
// it had before the read.
TEST_F(SettingsFileTest, ShortFileKeepsTheDefaultsPastItsEnd) {
  WriteFile("data/gamesave/config.gam", std::vector<uint8_t>(100, 0x11));
  ASSERT_EQ(ReadSettingsFile(), 1);
  EXPECT_EQ(gSettings.score[24], 0x11111111);
  EXPECT_EQ(gSettings.score[25], 0);
  EXPECT_EQ(gSettings.options.effectsVolume, 1024u);
  EXPECT_EQ(gSettings.options.musicVolume, 625u);
}

// A settings file whose effects slider (bytes 0x600..0x603, "SAVE") is far past its end.
TEST_F(SettingsFileTest, AHugeVolumeSliderGivesFullVolume) {
  const std::vector<uint8_t> bytes = ReproBytes("settings/music-volume-huge.gam");
  ASSERT_FALSE(bytes.empty());
  WriteFile("data/gamesave/config.gam", bytes);
  ASSERT_EQ(ReadSettingsFile(), 1);
  ApplySettingsVolumes();
  for (int32_t v : {gMusicVolumeSetting, gSpeechVolumeSetting, gEffectsVolumeSetting}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, SOUND_FULL_VOLUME);
  }
  // Too large a slider must end at full volume, not wrap round to silence or a negative value.
  EXPECT_EQ(gEffectsVolumeSetting, SOUND_FULL_VOLUME) << gSettings.options.effectsVolume;
}

TEST_F(SettingsFileTest, LongFileIsReadOnlyUpToTheRecord) {
  GameSettings stored = gSettings;
  stored.won[5] = 2;
  std::strcpy(stored.playerName, "Stored");
  std::vector<uint8_t> bytes = Encoded(stored);
  // The 0xEE tail lies past the record; if any of it were read in, the comparison with the stored
  // settings would fail.
  bytes.resize(4000, 0xEE);
  WriteFile("data/gamesave/config.gam", bytes);
  ASSERT_EQ(ReadSettingsFile(), 1);
  EXPECT_EQ(std::memcmp(&gSettings, &stored, sizeof stored), 0);
}

// All 64 bytes of the name are filled, leaving no zero in the file. The reader has to end the
// string itself, which costs the last character: 63 remain.
TEST_F(SettingsFileTest, StoredNameIsAlwaysTerminated) {
  std::vector<uint8_t> bytes = Encoded(gSettings);
  std::memset(bytes.data() + 0xC70, 'x', 64);
  WriteFile("data/gamesave/config.gam", bytes);
  ASSERT_EQ(ReadSettingsFile(), 1);
  EXPECT_EQ(std::strlen(gSettings.playerName), 63u);
}

TEST_F(SettingsFileTest, SaveThenReadGivesTheSameBytes) {
  gSettings.score[7] = 90;
  gSettings.options.detail = 1;
  std::strcpy(gSettings.playerName, "Bravo");
  std::filesystem::remove_all(folder.path / "data/gamesave");  // the folder is made when missing
  // The folder was removed behind the file layer's back, so its remembered listings must be
  // dropped.
  OsForgetFolderListings();
  SaveSettingsFile();
  std::vector<uint8_t> written = ReadFile("data/gamesave/config.gam");
  EXPECT_EQ(written, Encoded(gSettings));
  GameSettings saved = gSettings;
  // Puts other values in gSettings first, so that the match below can only come from the file.
  SetDefaultSettings();
  ASSERT_EQ(ReadSettingsFile(), 1);
  EXPECT_EQ(std::memcmp(&gSettings, &saved, sizeof saved), 0);
}

// A name already in gPlayerName is kept and does not replace the stored one; an empty gPlayerName
// takes the name from the file.
TEST_F(SettingsFileTest, CommandLineNameWinsOverTheStoredOne) {
  std::strcpy(gSettings.playerName, "Stored");
  SaveSettingsFile();
  SetDefaultSettings();
  std::strcpy(gPlayerName, "Given");
  LoadSettingsAtStartUp();
  EXPECT_STREQ(gPlayerName, "Given");
  EXPECT_STREQ(gSettings.playerName, "Stored");
  gPlayerName[0] = 0;
  LoadSettingsAtStartUp();
  EXPECT_STREQ(gPlayerName, "Stored");
}

TEST_F(SettingsFileTest, ApplyingWithAndWithoutAFile) {
  // Without a file both switches are on although the stored light field is 0.
  gSmokeDetail = 1;
  // The argument tells whether a settings file was read.
  ApplySettingsAtStartUp(0);
  EXPECT_EQ(gLightsEnabled, 1);
  EXPECT_EQ(gTrailsEnabled, 1);
  EXPECT_EQ(gSmokeDetail, 0) << "no settings file: no burning smoke";
  EXPECT_EQ(gSettings.options.lights, 0u);
  EXPECT_EQ(gFogMode, 3);
  EXPECT_EQ(gSettings.keyPairs.keys[17][0], VK_ESCAPE);
  EXPECT_EQ(gSettings.keyPairs.keys[0][0], VK_CONTROL);
  EXPECT_EQ(gSettings.keyPairs.keys[0][1], 'H');
  // With one the switches follow the stored fields.
  gSettings.options.trails = 0;
  gSettings.options.fogDisplay = 0;
  gSettings.options.detail = 1;
  gSettings.options.hardware3D = 0;
  ApplySettingsAtStartUp(1);
  // The light field is still the default 0 seen above, and now it counts.
  EXPECT_EQ(gLightsEnabled, 0);
  EXPECT_EQ(gTrailsEnabled, 0);
  EXPECT_EQ(gFogMode, 1);
  EXPECT_EQ(gMapWaterFlag, 1);
  EXPECT_EQ(gSmokeDetail, 1) << "the detail option switches the burning smoke";
  EXPECT_EQ(gSettings.options.detailCopy, 1u);
  // The options screen switches the smoke with the detail option.
  gSettings.options.detail = 0;
  ApplySettingsAfterOptions();
  EXPECT_EQ(gSmokeDetail, 0);
  gSettings.options.detail = 1;
  ApplySettingsAfterOptions();
  EXPECT_EQ(gSmokeDetail, 1);
}

// An index outside 0..127 becomes 0, not the nearest end: 128 gives 0, not 127.
TEST(MissionIndex, BoundedToTheTables) {
  EXPECT_EQ(BoundMissionIndex(0), 0);
  EXPECT_EQ(BoundMissionIndex(127), 127);
  EXPECT_EQ(BoundMissionIndex(128), 0);
  EXPECT_EQ(BoundMissionIndex(-1), 0);
}

}  // namespace
