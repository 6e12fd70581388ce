// The skirmish set-up: the random set-up's sides, the Start countdown, the
// swatch frames, the difficulty selector, the screen run by the mouse, Escape
// that leaves without acting on the next page, and the loader's services.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "mission/mission_header.h"
#include "mission/mission_list.h"
#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "platform/graphics/cammo.h"
#include "platform/command_line.h"
#include "platform/random.h"
#include "sample/sample_front_end.h"
#include "sample/sample_skirmish.h"
#include "formats/sprite_writers.h"
#include "shell/game_options.h"
#include "shell/screens/pause_screen.h"
#include "shell/screens/skirmish_screen.h"
#include "shell/shell_fixture.h"

namespace {

using namespace shell_test;

// Over 500 seeds the two sides must differ in both colours and nation and stay in range. The sets
// collect what came up, to show at the end that every colour and both nations do occur.
TEST(SkirmishRandom, EverySeedGivesTwoDifferentValidSidesAgainAndAgain) {
  std::set<int32_t> cammos, nations;
  for (uint32_t seed = 0; seed < 500; ++seed) {
    SeedRandom(seed);
    // 7 is no valid nation, so the later comparison passes only if the set-up wrote the value
    // itself.
    gOwnNation = 7;
    ASSERT_EQ(SetupRandomSkirmish(51), 1);
    // Copied by value, because the second run of the same seed below writes over both slots.
    const NetPlayer player = gNetPlayers[SKIRMISH_PLAYER_SLOT];
    const NetPlayer computer = gNetPlayers[SKIRMISH_COMPUTER_SLOT];
    EXPECT_NE(player.camouflage, computer.camouflage) << seed;
    EXPECT_NE(player.faction, computer.faction) << seed;
    EXPECT_GE(player.camouflage, 0);
    EXPECT_LT(player.camouflage, SKIRMISH_CAMMO_COUNT);
    EXPECT_GE(computer.camouflage, 0);
    EXPECT_LT(computer.camouflage, SKIRMISH_CAMMO_COUNT);
    EXPECT_TRUE(player.faction == 0 || player.faction == 1);
    EXPECT_EQ(gOwnNation, player.faction) << "the player's nation, for the sound and damage rules";
    EXPECT_EQ(GetPlayerSide(SKIRMISH_PLAYER_SLOT), player.faction);
    EXPECT_EQ(gSkirmishGame, 1u);
    EXPECT_EQ(gCurrentMission, 51);
    // The mission number counts from 1 and the current mission from 0, so 51 goes with 52.
    EXPECT_EQ(gMissionNumber, 52);
    EXPECT_EQ(gPlayerIds[0], SKIRMISH_COMPUTER_ID);
    EXPECT_EQ(gPlayerIds[1], SKIRMISH_PLAYER_ID);
    cammos.insert(computer.camouflage);
    nations.insert(player.faction);
    // The same seed sets up the same game.
    SeedRandom(seed);
    SetupRandomSkirmish(51);
    EXPECT_EQ(gNetPlayers[SKIRMISH_PLAYER_SLOT].camouflage, player.camouflage);
    EXPECT_EQ(gNetPlayers[SKIRMISH_PLAYER_SLOT].faction, player.faction);
    EXPECT_EQ(gNetPlayers[SKIRMISH_COMPUTER_SLOT].camouflage, computer.camouflage);
  }
  EXPECT_EQ(cammos.size(), static_cast<size_t>(SKIRMISH_CAMMO_COUNT));
  EXPECT_EQ(nations.size(), 2u);
  gSkirmishGame = 0;
  gMissionNumber = 0;
}

// A click starts the countdown with a sound. A second click while it runs sets it back to 0
// without one.
TEST(SkirmishStart, ASecondClickWithinTenFramesCancels) {
  int32_t countdown = 0;
  bool sound = false;
  EXPECT_FALSE(StepSkirmishStart(&countdown, true, &sound));
  EXPECT_TRUE(sound);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(StepSkirmishStart(&countdown, false, &sound));
  EXPECT_FALSE(StepSkirmishStart(&countdown, true, &sound));
  EXPECT_FALSE(sound);
  EXPECT_EQ(countdown, 0);
  // Far more idle frames than a countdown takes, to show that a cancelled start does not come
  // back.
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(StepSkirmishStart(&countdown, false, &sound)) << i;
  // Uncancelled, the tenth frame starts.
  StepSkirmishStart(&countdown, true, &sound);
  int frames = 0;
  while (!StepSkirmishStart(&countdown, false, &sound)) ASSERT_LT(++frames, 20);
  // The loop counts only the frames that did not start; the one that did is the added 1. The limit
  // of 20 ends the test if the start never comes.
  EXPECT_EQ(frames + 1, SKIRMISH_START_FRAMES);
}

// The arguments are the swatch, the player's, the computer's and the hovered one, tried in that
// order. Swatch 3 is both the computer's and hovered and shows as the computer's.
TEST(SkirmishSwatches, ThePlayersFrameWinsOnASharedSwatch) {
  EXPECT_EQ(SkirmishSwatchLook(2, 2, 2, 2), SWATCH_PLAYER);
  EXPECT_EQ(SkirmishSwatchLook(3, 2, 3, 3), SWATCH_COMPUTER);
  EXPECT_EQ(SkirmishSwatchLook(4, 2, 3, 4), SWATCH_HOVERED);
  EXPECT_EQ(SkirmishSwatchLook(5, 2, 3, 4), SWATCH_OTHER);
  EXPECT_EQ(SkirmishSwatchX(0), 544);
  EXPECT_EQ(SkirmishSwatchX(5), 544 + 39 * 5);
  // The selector is read from the pointer's distance to its left end at 659: 10 is the first
  // level, 40 the second and 108 the third.
  EXPECT_EQ(SkirmishDifficultyAt(659 + 10, 659), 0);
  EXPECT_EQ(SkirmishDifficultyAt(659 + 40, 659), 1);
  EXPECT_EQ(SkirmishDifficultyAt(659 + 108, 659), 2);
}

// Writes the sample maps, menus and sprites the screen needs. Difficulty and nation start at 0, so
// the choices made by mouse can be told from the starting values.
class SkirmishScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteSampleFrontEnd(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteSpriteSamples(folder.str(), &error)) << error;
    OsForgetFolderListings();
    gSkirmishDifficulty = 0;
    gNetPlayers[SKIRMISH_PLAYER_SLOT].faction = 0;
  }
  void TearDown() override {
    gSkirmishGame = 0;
    gMissionNumber = 0;
    ShellTest::TearDown();
  }
};

TEST_F(SkirmishScreen, TheMouseChoosesMapNationColoursAndDifficulty) {
  // All the clicks are queued before the screen runs, six pumps apart, and played back in its own
  // loop. Nothing follows Start, because another click there would cancel it.
  ClickAt(6, 300, 105);                    // the second map
  ClickAt(12, 420, 390);                   // I.L.A.
  // Swatch 3 begins at 544 + 3 x 39 = 661, and 16 more puts the pointer inside it. The left button
  // sets the player's colour and the right one the computer's.
  ClickAt(18, SkirmishSwatchX(3) + 16, 429);  // the player's colour
  ClickAt(24, SkirmishSwatchX(5) + 16, 429, OS_BUTTON_RIGHT);  // the computer's
  ClickAt(30, 750, 328);                   // Hard
  ClickAt(36, 460, 589);                   // Start
  ASSERT_EQ(RunSkirmishSetup(), 1);
  EXPECT_EQ(gSkirmishGame, 1u);
  EXPECT_EQ(gCurrentMission, SAMPLE_SKIRMISH_FIRST + 1);
  EXPECT_EQ(gMissionNumber, SAMPLE_SKIRMISH_FIRST + 2);
  EXPECT_EQ(gNetPlayers[SKIRMISH_PLAYER_SLOT].faction, 1);
  // The computer takes the nation the player left, without a click of its own.
  EXPECT_EQ(gNetPlayers[SKIRMISH_COMPUTER_SLOT].faction, 0);
  EXPECT_EQ(gOwnNation, 1);
  EXPECT_EQ(gNetPlayers[SKIRMISH_PLAYER_SLOT].camouflage, 3);
  EXPECT_EQ(gNetPlayers[SKIRMISH_COMPUTER_SLOT].camouflage, 5);
  EXPECT_EQ(gSkirmishDifficulty, 2);
  EXPECT_EQ(gSkirmishScriptSet, 0);
  // The loader's passes take each slot's colours.
  LoadSkirmishSides();
  // Slot 0 is the computer's and slot 1 the player's. File numbers count from 1, so colour 5 loads
  // cammo6 and colour 3 loads cammo4.
  EXPECT_STREQ(gCammoImageNames[0], "data\\models\\cammo6.tga");
  EXPECT_STREQ(gCammoImageNames[1], "data\\models\\cammo4.tga");
  EXPECT_STREQ(gCammoAlphaImageNames[1], "data\\models\\cammo4a.tga");
}

TEST_F(SkirmishScreen, EscapeLeavesAndIsReleasedBeforeTheNextPage) {
  gPageResult = 0;
  At(5, KeyDown(VK_ESCAPE));
  // Escape stays down long after the screen has seen it. The screen must wait for the release, or
  // the next page would read the same key as its own.
  At(40, KeyUp(VK_ESCAPE));
  const uint32_t before = OsGetFullPumpCount();
  EXPECT_EQ(RunSkirmishSetup(), 0);
  EXPECT_GE(OsGetFullPumpCount() - before, 40u) << "waited for the release";
  EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
  EXPECT_EQ(gPageResult, PAGE_RESULT_SECOND_MENU);
  EXPECT_EQ(gSkirmishGame, 0u);
  EXPECT_EQ(gNetMode, 0);
}

TEST_F(SkirmishScreen, BackLeavesAndStartTwiceDoesNotStart) {
  ClickAt(6, 460, 589);
  ClickAt(10, 460, 589);  // within the ten frames: cancelled
  // Late enough that a countdown still running from either click would have started the game
  // before Back was reached.
  ClickAt(40, 60, 589);   // Back
  EXPECT_EQ(RunSkirmishSetup(), 0);
  EXPECT_EQ(gSkirmishGame, 0u);
}

}  // namespace

// The pause screen shows a map's quoted name as it stands, the map list with
// '_' as a blank: each sample map reads the same on both.
TEST_F(SkirmishScreen, ThePauseScreenNamesEachMapAsTheListDoes) {
  LoadMissionList(428, 74);
  ASSERT_GE(gMissionListCount, 2);
  for (int32_t i = 0; i < gMissionListCount; ++i) {
    // Works on a copy, so that changing the underscores does not alter the list itself.
    std::string listed = gMissionList[i].name;
    for (char& c : listed)
      if (c == '_') c = ' ';
    char path[64];
    std::snprintf(path, sizeof path, "data\\missions\\miss%02d.mis", gMissionList[i].mission);
    // Fills gMissionDescription, from which the title is then cut just as for the pause screen.
    ReadMissionHeader(path);
    char title[128];
    ExtractMissionTitle(gMissionDescription, title, sizeof title);
    EXPECT_EQ(std::string(title), listed) << path;
  }
  FreeMissionList();
}
