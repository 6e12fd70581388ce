// The pause screen: the title taken from the mission's description line, the
// hints file (comments, blank lines, the 256 cap, overlong lines), the image
// variant fixed at its first loading, Enter resuming with its cue, the
// objective lines drawn in the box, and the world standing still meanwhile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/map_ui_art_writer.h"
#include "mission/mission_header.h"
#include "mission/triggers/objective_lines.h"
#include "mission/triggers/trigger_records.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/graphics/render_target.h"
#include "shell/screens/pause_screen.h"
#include "shell/shell_fixture.h"
#include "world/alerts.h"
#include "world/world_tick.h"

namespace {

using shell_test::ShellTest;

struct TitleCase {
  const char* line;
  std::string title;
};

// Without a quote the title is empty, and an unclosed quote ends at the line break. The buffer
// size given is respected as well as the title limit.
TEST(PauseTitle, TheTitleLiesBetweenTheFirstTwoQuotes) {
  const TitleCase cases[] = {
      {"MISSION_DESC The first sample mission", ""},
      {"MISSION_DESC \"River Crossing\" and more \"x\"", "River Crossing"},
      {"MISSION_DESC \"Hold The Ford\n", "Hold The Ford"},
      {"MISSION_DESC \"\"", ""},
  };
  char out[PAUSE_TITLE_LIMIT + 1];
  for (const TitleCase& c : cases) {
    ExtractMissionTitle(c.line, out, sizeof out);
    EXPECT_EQ(std::string(out), c.title) << c.line;
  }
  // 400 letters are cut to 256, which with the closing zero just fills the buffer.
  const std::string longLine = "MISSION_DESC \"" + std::string(400, 'a') + "\"";
  ExtractMissionTitle(longLine.c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 256u);
  // Eight bytes hold seven letters and the closing zero, so the title stops at g.
  char small[8];
  ExtractMissionTitle("\"abcdefghijk\"", small, sizeof small);
  EXPECT_STREQ(small, "abcdefg");
}

// The first argument says whether there are objective lines and picks the 1 or 2 image; the second
// says whether the font look-up is in use and picks the b form. The two choices are independent.
TEST(PauseImage, PauseTwoOnlyWithObjectiveLinesAndTheBFormsWithTheFontLookUp) {
  EXPECT_STREQ(PauseImageName(0, 0), "data\\tgas\\pause1.tga");
  EXPECT_STREQ(PauseImageName(1, 0), "data\\tgas\\pause2.tga");
  EXPECT_STREQ(PauseImageName(0, 1), "data\\tgas\\pause1b.tga");
  EXPECT_STREQ(PauseImageName(1, 1), "data\\tgas\\pause2b.tga");
}

// Sets up the art, the two fonts and empty texts for the pause screen. Hints, objectives and the
// mission description live in globals, so they are emptied both before and after each test.
class PauseScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(WriteMapInterfaceArt(folder.str(), &error)) << error;
    OsForgetFolderListings();
    LoadFontLookup();
    LoadFont(4, nullptr);
    LoadFont(12, nullptr);
    // Hints are read from the file only once. Lines left from an earlier test would keep this
    // test's hints file from being read at all.
    FreeHintLines();
    FreeHintText();
    FreeObjectiveLines();
    gMissionDescription[0] = 0;
    // Starts at the first hint, so which hint is drawn does not depend on earlier tests.
    gHintIndex = 0;
    gPauseFrameCounter = 0;
  }
  void TearDown() override {
    FreeHintLines();
    FreeHintText();
    FreeObjectiveLines();
    gMissionDescription[0] = 0;
    FreeFont(4);
    FreeFont(12);
    ShellTest::TearDown();
  }
  void Hints(const std::string& text) {
    WriteFile("data/hints.txt", std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Adds a line straight to the global table, cut to the line size if it is too long. Call it
  // before ShowPauseScreen: the lines present at the first loading also decide which image is
  // used.
  static void Objective(const char* text) {
    std::snprintf(gObjectiveLines[gObjectiveLineCount], OBJECTIVE_LINE_SIZE, "%s", text);
    ++gObjectiveLineCount;
  }
  // Copies a rectangle of the back buffer, with x1 and y1 left out. It is a copy, so it can be
  // compared with what a later frame draws over the same place.
  static std::vector<uint16_t> Region(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const RenderTarget& t = SyncRenderTarget();
    std::vector<uint16_t> v;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) v.push_back(t.pixels[static_cast<size_t>(y) * t.pitch + x]);
    return v;
  }
  // Non-black pixels of a rectangle of the back buffer.
  static int32_t Ink(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const RenderTarget& t = SyncRenderTarget();
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) n += t.pixels[static_cast<size_t>(y) * t.pitch + x] != 0;
    return n;
  }
};

TEST_F(PauseScreen, HintLinesSkipCommentsAndBlanksAndStopAt256) {
  // Four lines to be skipped come first: two kinds of comment, a blank line and one that starts
  // with a control character. First hint therefore takes index 0, and index 255 holds number 254.
  std::string text = "; a comment\n/ another\n\n\x01 control\nFirst hint\n";
  for (int32_t i = 0; i < 300; ++i) text += "Hint number " + std::to_string(i) + "\n";
  Hints(text);
  ShowPauseScreen(0);
  ASSERT_EQ(gHintCount, 256);
  EXPECT_STREQ(gHintLines[0], "First hint");
  EXPECT_STREQ(gHintLines[255], "Hint number 254");
  // Read once: a second call keeps them.
  Hints("Other\n");
  // The file now holds a single hint, yet the count stays at 256.
  ShowPauseScreen(0);
  EXPECT_EQ(gHintCount, 256);
}

TEST_F(PauseScreen, ALongHintIsWrappedAtSixtyColumnsAndAnOverlongLineIsNotSplitIntoTwoHints) {
  const std::string words = "Keep your supply trucks behind the front because a tank without supply cannot fire";
  // Three lines must give three hints. If the 300 letters were read in pieces, the rest would
  // count as a hint of its own and Last would not be at index 2.
  Hints(words + "\n" + std::string(300, 'x') + "\nLast\n");
  ShowPauseScreen(0);
  ASSERT_EQ(gHintCount, 3);
  EXPECT_NE(std::strchr(gHintLines[0], '\n'), nullptr);
  // Walks the wrapped pieces of the first hint. Wrapping puts line breaks inside the one string,
  // so each piece runs to the next break, and the last to the end of the string.
  for (const char* line = gHintLines[0]; line;) {
    const char* end = std::strchr(line, '\n');
    EXPECT_LE((end ? end - line : static_cast<long>(std::strlen(line))), 60);
    line = end ? end + 1 : nullptr;
  }
  EXPECT_STREQ(gHintLines[2], "Last");
}

TEST_F(PauseScreen, EnterResumesAndTheObjectivesAndTheTitleAreDrawnInTheBox) {
  Objective("Destroy both enemy tanks.");
  Objective("Keep the headquarters standing.");
  std::snprintf(gMissionDescription, sizeof gMissionDescription, "MISSION_DESC \"River Crossing\"");
  Hints("Press F1 to pause.\n");
  ClearBackBuffer();
  EXPECT_EQ(ShowPauseScreen(1), 0);
  const RenderTarget& t = SyncRenderTarget();
  // The box is centred across the screen but sits a sixteenth of the screen height above the
  // middle; on 600 lines that is 37 pixels higher.
  const int32_t x0 = t.pitch / 2 - MAP_UI_PAUSE_WIDTH / 2;
  const int32_t y0 = t.height / 2 - MAP_UI_PAUSE_HEIGHT / 2 - t.height / 16;
  EXPECT_GT(Ink(x0, y0, x0 + MAP_UI_PAUSE_WIDTH, y0 + MAP_UI_PAUSE_HEIGHT), 10000) << "the box";
  // Against the same box without objectives and title, their rows differ.
  const std::vector<uint16_t> objectives = Region(x0 + 20, y0 + 136, x0 + 300, y0 + 176);
  const std::vector<uint16_t> title = Region(x0 + 200, y0 + 10, x0 + MAP_UI_PAUSE_WIDTH - 10, y0 + 30);
  const std::vector<uint16_t> hint = Region(x0 + 20, y0 + 40, x0 + 300, y0 + 60);
  // Only the texts are taken away. The image stays loaded and keeps its variant, so a difference
  // in the objective rows comes from the text and not from another picture.
  FreeObjectiveLines();
  gMissionDescription[0] = 0;
  ClearBackBuffer();
  ShowPauseScreen(1);
  EXPECT_NE(Region(x0 + 20, y0 + 136, x0 + 300, y0 + 176), objectives) << "the objectives";
  EXPECT_NE(Region(x0 + 200, y0 + 10, x0 + MAP_UI_PAUSE_WIDTH - 10, y0 + 30), title) << "the title";
  // The control for the two checks above: an area that should not change is the same in both
  // frames, so the differences are not just noise between two drawings.
  EXPECT_EQ(Region(x0 + 20, y0 + 40, x0 + 300, y0 + 60), hint) << "the same hint both times";
  // The key is queued and arrives through PumpMessages, so a few frames are allowed for it. The
  // screen returns 0 while it waits and 1 on the frame that resumes.
  Press(1, VK_RETURN);
  int32_t resumed = 0;
  for (int32_t i = 0; i < 6 && !resumed; ++i) {
    PumpMessages();
    resumed = ShowPauseScreen(1);
  }
  EXPECT_EQ(resumed, 1);
}

TEST_F(PauseScreen, TheVariantIsFixedWhenTheImageIsFirstLoaded) {
  // No objective lines at the first pause: pause1 stays until the image is freed.
  ShowPauseScreen(0);
  // The image is already loaded, so this line comes too late to change it.
  Objective("An objective after the first pause.");
  ClearBackBuffer();
  ShowPauseScreen(1);
  const RenderTarget& t = SyncRenderTarget();
  const int32_t x0 = t.pitch / 2 - MAP_UI_PAUSE_WIDTH / 2;
  const int32_t y0 = t.height / 2 - MAP_UI_PAUSE_HEIGHT / 2 - t.height / 16;
  // pause2 has a rule over the objectives at y0 + 116; pause1 does not.
  const uint16_t rule = t.pixels[static_cast<size_t>(y0 + 116) * t.pitch + x0 + 100];
  // Freeing the image makes the next call load again, and now the objective line is there to
  // choose pause2.
  FreePauseImage();
  ClearBackBuffer();
  ShowPauseScreen(1);
  EXPECT_NE(t.pixels[static_cast<size_t>(y0 + 116) * t.pitch + x0 + 100], rule);
}

// The dash value serves as the sign of a tick. The world is marked as running, so the pause alone
// can be what holds it. There is no fixture here, so both globals are put back by hand.
TEST(PauseWorld, APausedWorldDoesNotTick) {
  const uint32_t running = gWorldRunning, paused = gPaused;
  gWorldRunning = 1;
  gPaused = 1;
  const int32_t dash = gCommandLineDash;
  RunSimulationTick();
  EXPECT_EQ(gCommandLineDash, dash);
  gWorldRunning = running;
  gPaused = paused;
}

}  // namespace
