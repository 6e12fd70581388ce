/*
 * Runs the mouse cursor and the loading screen on a null display and checks the back buffer, the
 * flip and paint counts and the messages sent. The cursor tests follow a cycle of drawing, which
 * saves the background beneath, and restoring, which puts it back. The loading screen tests reuse
 * that fixture, add a font, and watch the strip's offset move from call to call. Cursor sets,
 * fonts, the visible flag and tick counters are globals that outlive a test, so they have to be
 * reset.
 */
#include <cstring>
#include <vector>

#include "platform/display_fixture.h"
#include "platform/image_test_support.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "net/fake_net.h"
#include "os/os_clock.h"
#include "os/os_display.h"
#include "platform/text/fonts.h"
#include "shell/screens/loading_screen.h"
#include "platform/memory.h"
#include "platform/window_state.h"
#include "formats/sprite_writers.h"
#include "world/loading_progress.h"
#include "world/world_tick.h"

namespace {

// A null display with the sample cursors and loading-screen art in a scratch folder.
class CursorTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    std::string error;
    ASSERT_TRUE(WriteSpriteSamples(".", &error)) << error;
  }
  // The selected set and the visible flag go back to 0 because later tests rely on it: the hidden
  // cursor test never sets the flag itself. The base display is torn down last, after what was
  // loaded on top of it.
  void TearDown() override {
    FreeAllCursors();
    FreeLoadingScreen();
    FreeAllFonts();
    SelectCursorSet(0);
    SetCursorVisible(0);
    DisplayTest::TearDown();
  }
  void Fill(uint16_t colour) {
    for (int32_t i = 0; i < gScreenWidth * gScreenHeight; ++i) gBackBuffer[i] = colour;
  }
  int32_t CountNot(uint16_t colour) const {
    int32_t n = 0;
    for (int32_t i = 0; i < gScreenWidth * gScreenHeight; ++i) n += gBackBuffer[i] != colour;
    return n;
  }
  uint16_t Back(int32_t x, int32_t y) const { return gBackBuffer[y * gScreenWidth + x]; }
  ScratchFolder folder;
};

void PointAt(int32_t x, int32_t y) { gWindowInput.rawX = x, gWindowInput.rawY = y; }

TEST_F(CursorTest, TheCursorIsDrawnAtThePointerAndItsBackgroundPutBack) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  SetCursorVisible(1);
  // The last two points lie close to opposite corners, so the arrow's picture may overhang the
  // screen and the saved background must still go back exactly.
  const int32_t points[][2] = {{100, 50}, {300, 200}, {2, 3}, {639, 479}};
  for (const auto& p : points) {
    Fill(0x1234);
    PointAt(p[0], p[1]);
    DrawMouseCursor();
    EXPECT_EQ(IsCursorBackgroundSaved(), 1);
    EXPECT_GT(CountNot(0x1234), 0) << p[0];
    EXPECT_NE(Back(p[0], p[1]), 0x1234) << p[0];  // the arrow's point is under the pointer
    if (p[0] > 20) {
      EXPECT_EQ(Back(p[0] + 7, p[1] - 8), 0x1234);
    }
    RestoreCursorBackground();
    EXPECT_EQ(IsCursorBackgroundSaved(), 0);
    EXPECT_EQ(CountNot(0x1234), 0) << p[0];
  }
}

TEST_F(CursorTest, AHiddenCursorDrawsNothing) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  Fill(0x1234);
  PointAt(100, 100);
  DrawMouseCursor();
  EXPECT_EQ(CountNot(0x1234), 0);
  EXPECT_EQ(IsCursorBackgroundSaved(), 0);
}

TEST_F(CursorTest, TheAnimationStepsByTwoAtMostOnceEvery125Ms) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  SetCursorVisible(1);
  SelectCursorSet(4);  // "select", six frames
  DrawMouseCursor();
  RestoreCursorBackground();
  const int32_t first = gCursorSets[4].currentFrame;
  // These draws come straight after one another and must all fit in one frame interval, which is
  // why the frame may not move. The sleeps below each pass the interval; starting from frame 0 the
  // steps would be 2, 4 and 0.
  for (int32_t i = 0; i < 20; ++i) {
    DrawMouseCursor();
    RestoreCursorBackground();
  }
  EXPECT_EQ(gCursorSets[4].currentFrame, first);
  const int32_t expected[] = {(first + 2) % 6, (first + 4) % 6, first};
  for (int32_t step : expected) {
    OsSleep(CURSOR_FRAME_MS + 1);
    DrawMouseCursor();
    RestoreCursorBackground();
    EXPECT_EQ(gCursorSets[4].currentFrame, step);
  }
}

TEST_F(CursorTest, AMissingFrameIsSkipped) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  // No cursor files have this name. The set still counts four frames, each lookup leaving null
  // pixels, so drawing must test the frame and not only the count.
  LoadCursorSet(9, 4, "nothing");
  EXPECT_EQ(gCursorSets[9].frameCount, 4);
  EXPECT_EQ(gCursorSets[9].frames[0].pixels, nullptr);
  SetCursorVisible(1);
  SelectCursorSet(9);
  DrawMouseCursor();
  EXPECT_EQ(IsCursorBackgroundSaved(), 0);
}

class LoadingScreenTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    LoadFontLookup();
    ASSERT_NE(LoadFont(0, nullptr), nullptr);
  }
  // Copies the twelve rows around the message's base line. At a height of 600 the base is 600 - 50
  // = 550, giving rows 540 to 551.
  std::vector<uint16_t> MessageRows() const {
    const int32_t base = gScreenHeight - gScreenHeight / 12;
    return std::vector<uint16_t>(gBackBuffer + (base - 10) * gScreenWidth, gBackBuffer + (base + 2) * gScreenWidth);
  }
};

TEST_F(LoadingScreenTest, TheStripScrollsASixthOfItsWidthPerCall) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  SetCursorVisible(1);
  SetAllocTag(ALLOC_TAG_GAME);
  const int32_t flips = OsGetNullDisplayState().flips, offset = GetLoadingStripOffset();
  ShowLoadingScreen("Loading Map Data...");
  EXPECT_EQ(OsGetNullDisplayState().flips, flips + 1);
  // The sixth is a whole-number division, 800 / 6 = 133, and the offset wraps at the screen width.
  EXPECT_EQ(GetLoadingStripOffset(), (offset + 133) % 800);
  EXPECT_EQ(GetAllocTag(), ALLOC_TAG_GAME);
  EXPECT_EQ(GetCursorVisible(), 1);
  EXPECT_NE(Back(400, 300), 0);  // the 800 background is drawn
  const std::vector<uint16_t> first = MessageRows();
  // Neither an empty text nor a single character replaces the message on show, though both calls
  // still advance the strip or redraw the rows.
  ShowLoadingScreen("");
  EXPECT_EQ(GetLoadingStripOffset(), (offset + 266) % 800);
  ShowLoadingScreen("x");
  EXPECT_STREQ(GetLoadingMessage(), "Loading Map Data...");
  EXPECT_EQ(MessageRows(), first);
  // The clip rectangle is left on the band above the strip's last two rows.
  EXPECT_EQ(gClipRect.top, 600 - 16 - 2);
  EXPECT_EQ(gClipRect.bottom, 600 - 2);
  SetAllocTag(ALLOC_TAG_PERMANENT);
}

// While a network game loads, every loading frame tells the others this
// machine's world tick, the one their tick drivers wait on.
TEST_F(LoadingScreenTest, InANetworkGameAFrameSendsTheWorldTick) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  StartFakeSession(2, 0);
  // The two counters differ so that the 77 found in the message can only be the world tick.
  gTickCount = 77;
  gMissionTicks = 5;
  ShowLoadingScreen("Loading");
  // The datagrams are copied and the counters cleared before the first assertion, since a failed
  // ASSERT returns at once and would skip the cleanup.
  std::vector<FakeDatagram> sent = gFakeNet.sent;
  EndFakeSession();
  gTickCount = gMissionTicks = 0;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Type(), MSG_TICK);
  EXPECT_EQ(sent[0].Word(NH_TICK), 77);
  EXPECT_EQ(sent[0].bytes.size(), 16u);
}

TEST_F(LoadingScreenTest, TheNetworkFormShowsSixtySevenFramesOfTwoPixels) {
  // The window is painted whether or not it is active, so every frame counts.
  ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
  ShowLoadingScreen("Loading");
  const int32_t paints = OsGetNullDisplayState().paints, offset = GetLoadingStripOffset();
  const uint32_t start = OsGetTickCount();
  ShowLoadingScreenNet("Waiting For All Players..");
  // The offset moves 67 * 2 = 134 pixels in all. The time is checked only from below, as a slow
  // machine may take longer.
  EXPECT_EQ(OsGetNullDisplayState().paints, paints + 67);
  EXPECT_GE(OsGetTickCount() - start, 67u * LOADING_NET_FRAME_MS);
  EXPECT_EQ(GetLoadingStripOffset(), (offset + 134) % 800);
}

TEST_F(LoadingScreenTest, AWidthWithoutAPictureShowsNoBackground) {
  ASSERT_EQ(SetScreenMode(1280, 960, 16), 1);
  // A non-zero fill makes the 0 at the centre proof that the screen was cleared, not merely left
  // alone.
  Fill(0x1234);
  const int32_t flips = OsGetNullDisplayState().flips;
  ShowLoadingScreen("Loading");
  EXPECT_EQ(OsGetNullDisplayState().flips, flips + 1);
  EXPECT_EQ(Back(640, 480), 0);
  EXPECT_NE(Back(10, 950), 0);  // the strip, inside its band
  EXPECT_EQ(Back(10, 959), 0);  // its last two rows fall outside the band
}

}  // namespace
