// The debriefing's rules (score, verdict, buttons, campaign progress, the
// settings it stores), the statistics sheet of a fought mission, the credits
// file's lines, and the screen run by keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/text/fonts.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "formats/image_writers.h"
#include "sample/sample_skirmish.h"
#include "art/view_art_writer.h"
#include "shell/screens/debriefing.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/shell_fixture.h"
#include "units/unit_statistics.h"

namespace {

using namespace shell_test;

// Zeroes every counter for both sides, so the figures a test sees come only from its own SetCount
// calls.
void ClearCounts() { std::memset(gAssetCounts, 0, sizeof gAssetCounts); }

// This machine's pair of a counter.
void SetCount(int32_t counter, uint32_t side1, uint32_t side2) {
  // In a built counter the first figure is the player's and the second the enemy's. In a lost
  // counter it is the other way round: the score and the sheet read the player's own losses from
  // the second figure.
  gAssetCounts[counter].pair[0][0] = side1;
  gAssetCounts[counter].pair[0][1] = side2;
}

// The debriefing works on globals, so the fixture sets them before each test and puts them back
// after it. A test that leaves a mission flag or a counter behind would otherwise change the score
// or the buttons of the next one.
class Debriefing : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetDefaultSettings();
    ClearCounts();
    gSkirmishGame = 0;
    gNetworkMission = gNetMode = 0;
    // -1 stands for no next mission, which hides Continue. The current mission must not be
    // negative, or the buttons are hidden as well.
    gNextMission = -1;
    gCurrentMission = 4;
  }
  void TearDown() override {
    ClearCounts();
    FreeDebriefImages();
    gNextMission = -1;
    gSkirmishGame = 0;
    gNetworkMission = gNetMode = 0;
    ShellTest::TearDown();
  }
};

// In mode 1 the score is the kept share of what was built, in percent: 120 built and 30 lost give
// 90 / 120 = 75. It is not clamped below, so 3 built and 9 lost give -200. Modes 0 and 2 score 0
// whatever the counts, and only mode 0 brings a verdict.
TEST_F(Debriefing, ScoreIsTheShareOfAssetsKept) {
  const struct {
    int32_t mode;
    uint32_t built, lost;
    int32_t score;
    const char* verdict;
  } cases[] = {
      {1, 120, 30, 75, nullptr},
      {1, 0, 0, 100, nullptr},
      {1, 0, 7, 100, nullptr},  // nothing built: full marks
      {1, 3, 3, 0, "All objectives were NOT met!!!"},
      {1, 3, 9, -200, "All objectives were NOT met!!!"},
      {0, 120, 30, 0, "All objectives were NOT completed!!!"},
      {2, 120, 30, 0, nullptr},
  };
  for (const auto& c : cases) {
    ClearCounts();
    // Spread over the classes: the first counts of the built counters and
    // the second counts of the lost counters make the score.
    SetCount(ASSET_CLASS_LAND, c.built / 2, 99);
    // Taking the rest instead of a second half keeps odd totals whole: 3 built becomes 1 land and
    // 2 air.
    SetCount(ASSET_CLASS_AIR, c.built - c.built / 2, 99);
    // The 99s sit in the figures that the score must not read. If the wrong side were added in,
    // every mode 1 case would miss its expected number.
    SetCount(ASSET_LOST_FIRST + ASSET_CLASS_SEA, 99, c.lost);
    const int32_t score = ComputeMissionScore(c.mode);
    EXPECT_EQ(score, c.score) << c.mode << " " << c.built << " " << c.lost;
    const char* verdict = DebriefVerdict(c.mode, score);
    // A null verdict and an empty one count as equal here.
    EXPECT_STREQ(verdict ? verdict : "", c.verdict ? c.verdict : "") << c.mode << " " << c.built;
  }
}

// The buttons need a mission that is neither a skirmish nor a network game. Continue needs mode 1
// and a next mission on top of that, so the third row, mode 2, still shows buttons but no
// Continue.
TEST_F(Debriefing, ButtonsOnlyInCampaignMissions) {
  const struct {
    int32_t mode, skirmish, network, next;
    bool buttons, continues;
  } cases[] = {
      {1, 0, 0, 5, true, true},   {0, 0, 0, 5, true, false},  {2, 0, 0, 5, true, false},
      {1, 0, 0, -1, true, false}, {1, 1, 0, 5, false, false}, {1, 0, 1, 5, false, false},
  };
  for (const auto& c : cases) {
    gSkirmishGame = static_cast<uint32_t>(c.skirmish);
    gNetworkMission = c.network;
    gNextMission = c.next;
    EXPECT_EQ(DebriefButtonsShown(), c.buttons) << c.mode << c.skirmish << c.network;
    EXPECT_EQ(DebriefContinueShown(c.mode), c.continues) << c.mode << c.skirmish << c.network << c.next;
  }
  // With both flags back at 0, the negative mission number is the one thing left that can hide the
  // buttons.
  gSkirmishGame = 0;
  gNetworkMission = 0;
  gCurrentMission = -1;
  EXPECT_FALSE(DebriefButtonsShown());
}

// A next mission of -2 zeroes the entry of the campaign that the current mission belongs to: 15
// and 22 clear the US entry, 35 the ILA one, 23 neither. Other numbers are stored by range: 21 is
// still taken as US, 32 and 41 as ILA, while 22 and 42 fall outside both. A score of 0 or a next
// mission of -1 leaves both entries alone.
TEST_F(Debriefing, CampaignProgress) {
  const struct {
    int32_t next, current, score;
    int32_t us, ila;  // starting at 7 and 33
  } cases[] = {
      {-2, 15, 80, 0, 33}, {-2, 35, 80, 7, 0},  {-2, 22, 80, 0, 33}, {-2, 23, 80, 7, 33},
      {12, 11, 80, 12, 33}, {21, 20, 80, 21, 33}, {22, 21, 80, 7, 33}, {32, 31, 80, 7, 32},
      {41, 40, 80, 7, 41},  {42, 41, 80, 7, 33},  {12, 11, 0, 7, 33},  {-1, 11, 80, 7, 33},
  };
  for (const auto& c : cases) {
    // ApplyCampaignProgress writes into these two fields, so each case starts again from 7 and 33.
    gSettings.nextUsMission = 7;
    gSettings.nextIlaMission = 33;
    gNextMission = c.next;
    gCurrentMission = c.current;
    ApplyCampaignProgress(c.score);
    EXPECT_EQ(gSettings.nextUsMission, c.us) << c.next << " " << c.current;
    EXPECT_EQ(gSettings.nextIlaMission, c.ila) << c.next << " " << c.current;
  }
}

TEST_F(Debriefing, ResultsGoToTheMissionsEntryOnly) {
  // Three different counts, set in another order than the one stored, so that swapped columns
  // would show.
  SetCount(ASSET_CLASS_AIR, 3, 0);
  SetCount(ASSET_CLASS_LAND, 5, 0);
  SetCount(ASSET_CLASS_SEA, 2, 0);
  gSettings.score[9] = 60;
  StoreDebriefResults(9, 40);
  EXPECT_EQ(gSettings.score[9], 60) << "the best score stays";
  StoreDebriefResults(9, 90);
  EXPECT_EQ(gSettings.score[9], 90);
  // Land, Air, Sea.
  EXPECT_EQ(gSettings.lastUnitCounts[9][0], 5);
  EXPECT_EQ(gSettings.lastUnitCounts[9][1], 3);
  EXPECT_EQ(gSettings.lastUnitCounts[9][2], 2);
  // A mission number past the tables (from -M200, say) changes nothing.
  const GameSettings before = gSettings;
  // The numbers lie on both sides of the range. Comparing the whole struct also catches a write
  // that lands in some other field.
  for (int32_t m : {128, 200, -1}) {
    StoreDebriefResults(m, 100);
    EXPECT_EQ(std::memcmp(&before, &gSettings, sizeof gSettings), 0) << m;
  }
}

TEST_F(Debriefing, NamesFromPeersLoseTheirEscapeBytes) {
  char out[DEBRIEF_ROW_SIZE];
  CopyShownName(out, "Ann\x85\xff");
  EXPECT_STREQ(out, "Ann");
  // Longer than a row, so the copy has to stop at DEBRIEF_ROW_SIZE - 1 characters and leave room
  // for the terminator.
  std::string longName(200, 'x');
  CopyShownName(out, longName.c_str());
  EXPECT_EQ(std::strlen(out), static_cast<size_t>(DEBRIEF_ROW_SIZE - 1));
}

// The sheet's pixels in a rectangle.
std::vector<uint16_t> Crop(const ImageRecord& image, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Pixels are taken row by row, so two crops of one size are equal exactly when every pixel
  // matches. The rectangle must lie inside the image.
  std::vector<uint16_t> v;
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) v.push_back(image.pixels[j * static_cast<int32_t>(image.width) + i]);
  return v;
}

// The sheet is checked without a stored picture: the expected numbers are drawn once more on a
// blank image with the same font, and small rectangles of both are compared.
TEST_F(Debriefing, TheSheetShowsTheCountsOfTheFight) {
  LoadFontLookup();
  ASSERT_NE(LoadFont(4, nullptr), nullptr);
  // A fight: the player deployed 6 tanks and lost 2 of them, the enemy
  // fielded 5 and lost 4; the player built 3 buildings and lost none.
  SetCount(ASSET_CLASS_LAND, 6, 5);
  SetCount(ASSET_LOST_FIRST + ASSET_CLASS_LAND, 4, 2);
  SetCount(4, 3, 1);
  // The rows come with the screen; the sheet is drawn once.
  gDebriefHook = nullptr;
  ComposeDebriefSheet();
  ASSERT_NE(gDebriefSheet.pixels, nullptr);
  const ImageRecord sheet = gDebriefSheet;
  // The ImageRecord copy above shares its pixel pointer with the sheet, so the pixels themselves
  // need a copy of their own.
  const std::vector<uint16_t> saved(sheet.pixels, sheet.pixels + DEBRIEF_SHEET_WIDTH * DEBRIEF_SHEET_HEIGHT);
  // The same numbers drawn alone where the sheet puts them: built right-aligned
  // to x 200, lost to x 300; the land row is the second (y 80 and 260).
  ImageRecord alone{};
  // Two bytes a pixel. The image is zeroed below because text is compared together with the
  // background around it.
  alone.pixels = static_cast<uint16_t*>(AllocateMemory(DEBRIEF_SHEET_WIDTH * DEBRIEF_SHEET_HEIGHT * 2));
  alone.width = DEBRIEF_SHEET_WIDTH;
  alone.height = DEBRIEF_SHEET_HEIGHT;
  std::memset(alone.pixels, 0, DEBRIEF_SHEET_WIDTH * DEBRIEF_SHEET_HEIGHT * 2);
  // Drawing goes to one global target, so it is saved before it is pointed at the image and
  // restored once the numbers are drawn.
  SaveRenderTarget();
  SetRenderTargetToImage(&alone);
  SetFont(4, 190, 190, 190);
  const struct {
    const char* text;
    int32_t right, y;
  } numbers[] = {{"  6", 200, 80}, {"  2", 300, 80}, {"  3", 200, 140}, {"  5", 200, 260}, {"  4", 300, 260}};
  // The leading blanks are part of the measured width, so the text ends at the right edge given.
  for (const auto& n : numbers) DrawTextAt(n.text, n.right - TextWidth(n.text), n.y);
  RestoreRenderTarget();
  std::memcpy(gDebriefSheet.pixels, saved.data(), saved.size() * 2);
  for (const auto& n : numbers) {
    // For the first number, right 200 and y 80, this covers x 160 to 199 and y 64 to 83.
    const std::vector<uint16_t> got = Crop(gDebriefSheet, n.right - 40, n.y - 16, 40, 20);
    EXPECT_EQ(got, Crop(alone, n.right - 40, n.y - 16, 40, 20)) << n.text << " at " << n.y;
    // Two blank crops would also be equal, so each must hold at least one pixel that is not 0.
    EXPECT_NE(std::count(got.begin(), got.end(), 0), static_cast<long>(got.size())) << n.text;
  }
  // The player's lost tanks differ from the enemy's: 2 against 4.
  EXPECT_NE(Crop(gDebriefSheet, 260, 64, 40, 20), Crop(gDebriefSheet, 260, 244, 40, 20));
  EXPECT_EQ(gDebriefSheetContentHeight, 320 + 10) << "two blocks, no snapshot";
  FreeMemory(alone.pixels);
}

TEST_F(Debriefing, ABigSnapshotStaysInsideTheSheet) {
  // A snapshot far larger than the sheet (a stale or tampered file).
  std::vector<uint16_t> px(600 * 1100, 0x1234);
  WriteFile("data/gamesave/scrnshot.tga", MakeTarga16(600, 1100, px, true));
  // A network mission with every player's statistics received, and an escape byte in each name, is
  // composed together with the large snapshot.
  gNetworkMission = 1;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    gPlayerStatsReceived[s] = 1;
    std::snprintf(gPlayerNames[s], NET_PLAYER_NAME_SIZE, "P%d\x85", s);
  }
  ComposeDebriefSheet();
  EXPECT_GT(gDebriefSheetContentHeight, DEBRIEF_SHEET_HEIGHT);
  // The content height may run past the sheet, but pixels stop at its last row, which still shows
  // the snapshot's colour.
  EXPECT_EQ(gDebriefSheet.pixels[(DEBRIEF_SHEET_HEIGHT - 1) * DEBRIEF_SHEET_WIDTH + 20], 0x1234);
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) gPlayerStatsReceived[s] = 0;
}

// Binary mode keeps the line ends as given. The temporary stream closes at the end of the
// statement, so the file is complete when the caller opens it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One call reads on through directive lines until it has a line to show. FONTSET changes the
// caller's style, SOUNDLINE gives its number to the text that follows, and BLANKLINE yields an
// empty text.
TEST_F(Debriefing, CreditsLines) {
  const std::string path = folder.str() + "/credits.txt";
  WriteText(path,
            "FONTSET 3 10 20 30\r\nFirst\r\nBLANKLINE\r\nSOUNDLINE 1004\r\nWith a taunt\r\nFONTSET 99 1 1 1\r\n"
            "Bad slot kept\r\nFONTSET %s 1\r\nFONTSET 5 1 2 3\r\n");
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  CreditsStyle style{14, 256, 256, 256};
  CreditsSlot slot{};
  ASSERT_TRUE(TakeCreditsLine(f, &slot, &style));
  EXPECT_STREQ(slot.text, "First");
  EXPECT_EQ(slot.font, 3);
  EXPECT_EQ(slot.blue, 30);
  ASSERT_TRUE(TakeCreditsLine(f, &slot, &style));
  EXPECT_STREQ(slot.text, "");
  // Cleared so that 1004 can only come from the next call.
  slot.taunt = 0;
  ASSERT_TRUE(TakeCreditsLine(f, &slot, &style));
  EXPECT_STREQ(slot.text, "With a taunt");
  EXPECT_EQ(slot.taunt, 1004);
  ASSERT_TRUE(TakeCreditsLine(f, &slot, &style));
  EXPECT_STREQ(slot.text, "Bad slot kept");
  EXPECT_EQ(slot.font, 3) << "a font slot outside the table is ignored";
  // A FONTSET line last in the file ends the roll.
  EXPECT_FALSE(TakeCreditsLine(f, &slot, &style));
  std::fclose(f);
  // A long line is cut to the slot.
  WriteText(path, std::string(300, 'w') + "\n");
  f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(TakeCreditsLine(f, &slot, &style));
  EXPECT_EQ(std::strlen(slot.text), static_cast<size_t>(DEBRIEF_ROW_SIZE - 1));
  std::fclose(f);
}

TEST_F(Debriefing, SpaceEndsTheCreditsAndTheFadeFollows) {
  std::string error;
  ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
  ASSERT_TRUE(WriteViewArt(folder.str(), &error)) << error;
  // The samples were written after the fixture was set up, so remembered folder listings have to
  // be dropped for the new files to be found.
  OsForgetFolderListings();
  At(3, KeyDown(VK_SPACE));
  At(400, KeyUp(VK_SPACE));
  const uint32_t start = OsGetTickCount();
  RunCreditsRoll();
  // 75 fade steps at 32 ms at least.
  EXPECT_GE(OsGetTickCount() - start, 75u * 32u);
  EXPECT_FALSE(IsFontLoaded(14));
}

TEST_F(Debriefing, EnterGoesBackToTheMenusAndTheSettingsAreSaved) {
  std::string error;
  ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
  OsForgetFolderListings();
  // 4 built and 1 lost make the 75 expected below.
  SetCount(ASSET_CLASS_LAND, 4, 0);
  SetCount(ASSET_LOST_FIRST + ASSET_CLASS_LAND, 0, 1);
  gSkirmishGame = 1;
  gCurrentMission = 50;
  gMissionNumber = 51;
  Press(60, VK_RETURN);
  RunDebriefing(1);
  EXPECT_EQ(gMissionScore, 75);
  EXPECT_EQ(gPageResult, PAGE_RESULT_SECOND_MENU);
  EXPECT_EQ(gSkirmishGame, 0u);
  EXPECT_EQ(gMissionNumber, 0);
  EXPECT_EQ(gSettings.score[50], 75);
  EXPECT_EQ(ReadFile("data/gamesave/config.gam").size(), SETTINGS_FILE_SIZE);
}

TEST_F(Debriefing, ContinueTakesTheNextMission) {
  std::string error;
  ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
  OsForgetFolderListings();
  // Nothing was built, so mode 1 scores 100. That is above 0, so the next mission, 13, also goes
  // into the US entry.
  gCurrentMission = 12;
  gNextMission = 13;
  ClickAt(60, 470, 560);
  RunDebriefing(1);
  EXPECT_EQ(gPageResult, PAGE_RESULT_CONTINUE);
  EXPECT_EQ(gCurrentMission, 13);
  EXPECT_EQ(gSettings.nextUsMission, 13);
}

// Whichever button leaves the screen, the best score and the counts are the
// mission's just fought: Continue has made the next mission current by then.
TEST_F(Debriefing, TheResultsStayWithTheMissionFought) {
  std::string error;
  ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
  OsForgetFolderListings();
  const struct {
    const char* button;
    int32_t x, y, result, current;
  } cases[] = {
      {"Continue", 470, 560, PAGE_RESULT_CONTINUE, 13},
      {"Replay", 470, 584, PAGE_RESULT_CONTINUE, 12},
      {"Back", 30, 584, PAGE_RESULT_SECOND_MENU, 12},
  };
  for (const auto& c : cases) {
    // Each run stores into the settings, and Continue moves the current mission on to 13, so
    // everything is set anew for each button.
    SetDefaultSettings();
    ClearCounts();
    SetCount(ASSET_CLASS_LAND, 4, 0);
    SetCount(ASSET_LOST_FIRST + ASSET_CLASS_LAND, 0, 1);
    gCurrentMission = 12;
    gNextMission = 13;
    // A lower score than the 75 just earned: results stored under mission 13 by mistake would
    // replace it.
    gSettings.score[13] = 10;
    ClickAt(60, c.x, c.y);
    RunDebriefing(1);
    EXPECT_EQ(gPageResult, c.result) << c.button;
    EXPECT_EQ(gCurrentMission, c.current) << c.button;
    EXPECT_EQ(gSettings.score[12], 75) << c.button;
    EXPECT_EQ(gSettings.lastUnitCounts[12][0], 4) << c.button;
    EXPECT_EQ(gSettings.score[13], 10) << c.button << ": the next mission's best score is its own";
    EXPECT_EQ(gSettings.lastUnitCounts[13][0], 0) << c.button;
  }
}

}  // namespace
