/*
 * Drives display mode changes on the null display and inspects the globals they leave behind. A
 * successful change builds a back buffer, which PresentFrame then copies or converts to the shown
 * surface; a failed one must leave no mode and no buffer. The force counter decides whether asking
 * for the current mode builds it again. The fixture resets the display around each test, but the
 * windowed option and the allocation tag are put back by the tests that change them.
 */
#include "display_fixture.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "shell/main_flow.h"

namespace {

// A rebuilt display has a fresh, cleared back buffer; an untouched one keeps
// the marker pixel.
bool KeptMarker() { return gBackBuffer && gBackBuffer[5] == 0x1234; }
// Writes without a null check, so call it only after a mode change that succeeded.
void SetMarker() { gBackBuffer[5] = 0x1234; }

// A mode is built when it differs from the current one or when the counter is not 0, and each
// build takes one off the counter. Starting at 0, two builds give -1 and -2; starting at 1, one
// build gives 0 and the next identical request does nothing.
TEST_F(DisplayTest, TheForceCounterRebuildsTheSameModeUntilTheOptionsSetIt) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  EXPECT_EQ(gModeForceCounter, -1);
  SetMarker();
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);  // the same mode is built again
  EXPECT_EQ(gModeForceCounter, -2);
  EXPECT_FALSE(KeptMarker());

  gModeForceCounter = 1;  // what the options screen does
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  EXPECT_EQ(gModeForceCounter, 0);
  SetMarker();
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);  // now a no-op
  EXPECT_EQ(gModeForceCounter, 0);
  EXPECT_TRUE(KeptMarker());

  ASSERT_EQ(SetScreenMode(1024, 768, 16), 1);  // another mode always changes
  EXPECT_EQ(gModeForceCounter, -1);
  EXPECT_EQ(gScreenWidth, 1024);
  EXPECT_EQ(gBackBufferBytes, 1024u * 768u * 2u);
}

TEST_F(DisplayTest, EveryGameModeWorksFullScreen) {
  const int32_t modes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}};
  // The modes follow each other without a release, so this also covers switching from one size to
  // the next.
  for (const auto& m : modes) {
    ASSERT_EQ(SetScreenMode(m[0], m[1], 16), 1) << m[0];
    int32_t w = 0, h = 0;
    EXPECT_EQ(GetBackBuffer(&w, &h), gBackBuffer);
    EXPECT_EQ(w, m[0]);
    EXPECT_EQ(h, m[1]);
    EXPECT_EQ(gWindowedDib, 0);
    EXPECT_EQ(OsGetNullDisplayState().fullscreen, 1);
  }
}

TEST_F(DisplayTest, AModeChangeBuildsWithTagZeroAndResetsTheFrameState) {
  SetAllocTag(ALLOC_TAG_GAME);
  // Values a reset cannot produce, so the checks below show that the mode change wrote both.
  gFrameTriangleCount = 99;
  gDepthBase = 0.1f;
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  EXPECT_EQ(GetAllocTag(), ALLOC_TAG_GAME);
  EXPECT_EQ(gFrameTriangleCount, 0);
  EXPECT_EQ(gDepthBase, 0.95f);
  FreeMemoryWithTag(ALLOC_TAG_GAME);  // the end of a game leaves the display alone
  // The buffer survives the freeing of game memory because it was not allocated under the tag that
  // was current at the call.
  EXPECT_NE(GetMemoryBackend(gBackBuffer), 0);
  SetAllocTag(ALLOC_TAG_PERMANENT);
}

// Red and green move up one bit and blue stays: 0x0021 has green 1 and blue 1, which become 0x40
// and 0x01, together 0x0041.
TEST_F(DisplayTest, TheConversionTableDropsBit15AndGreensLowestBit) {
  BuildRgb555To565();
  const uint16_t cases[][2] = {{0x7FFF, 0xFFDF}, {0xFFFF, 0xFFDF}, {0x7C00, 0xF800}, {0x03E0, 0x07C0},
                               {0x001F, 0x001F}, {0x8000, 0x0000}, {0x0021, 0x0041}};
  for (const auto& c : cases) EXPECT_EQ(gRgb555To565[c[0]], c[1]) << std::hex << c[0];
}

TEST_F(DisplayTest, AFiveSixFiveDisplayShowsConvertedPixelsAtItsPitch) {
  Fault(&OsNullDisplayFaults::format565);
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  EXPECT_EQ(gDisplay555, 0);
  gBackBuffer[0] = 0x7FFF;
  // The last pixel of the last row lands in the right place only if each row starts at the
  // display's own pitch.
  gBackBuffer[640 * 479 + 639] = 0x7C00;
  PresentFrame();
  EXPECT_EQ(Shown(0, 0), 0xFFDF);
  EXPECT_EQ(Shown(639, 479), 0xF800);
}

TEST_F(DisplayTest, AFiveFiveFiveDisplayShowsTheBackBufferAsItIs) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  EXPECT_EQ(gDisplay555, 1);
  // Because 7 is odd, the 16-bit values do not repeat within 65536 pixels, about 102 rows, so a
  // shifted row or column shows up.
  for (int32_t i = 0; i < 640 * 480; ++i) gBackBuffer[i] = static_cast<uint16_t>(i * 7);
  PresentFrame();
  for (int32_t y : {0, 1, 240, 479})
    for (int32_t x : {0, 1, 638, 639}) ASSERT_EQ(Shown(x, y), static_cast<uint16_t>((y * 640 + x) * 7));
}

TEST_F(DisplayTest, AFailingFullScreenModeFallsBackToTheWindow) {
  Fault(&OsNullDisplayFaults::failFullscreen);
  EXPECT_EQ(SetScreenMode(800, 600, 16), 0);
  // Nothing is left that could be drawn into or taken for the set mode.
  EXPECT_EQ(gScreenWidth, 0);
  EXPECT_EQ(gBackBuffer, nullptr);
  EXPECT_EQ(gModeForceCounter, 0);
  // Presenting without a back buffer must simply return.
  PresentFrame();

  // Asks for full screen while the fault is still set, so the front end has to switch the option
  // to windowed itself.
  gOptWindowed = 0;
  SetFrontEndDisplayMode();
  EXPECT_EQ(gOptWindowed, 1);
  EXPECT_EQ(gWindowedDib, 1);
  EXPECT_EQ(gScreenWidth, 800);
  ASSERT_NE(gBackBuffer, nullptr);
  gOptWindowed = 0;
}

// The counter is 0 after the failure, so if the failed size were remembered, the second request
// would do nothing and leave no buffer.
TEST_F(DisplayTest, AfterAFailureTheSameModeIsBuiltNotTakenAsSet) {
  Fault(&OsNullDisplayFaults::failFullscreen);
  EXPECT_EQ(SetScreenMode(800, 600, 16), 0);
  OsSetNullDisplayFaults({});
  EXPECT_EQ(SetScreenMode(800, 600, 16), 1);
  EXPECT_NE(gBackBuffer, nullptr);
}

TEST_F(DisplayTest, NoDeviceFailsTheModeChange) {
  Fault(&OsNullDisplayFaults::failDevice);
  EXPECT_EQ(SetScreenMode(800, 600, 16), 0);
  EXPECT_EQ(gBackBuffer, nullptr);
}

TEST_F(DisplayTest, ReleaseDisplayClearsTheMode) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  ReleaseDisplay();
  EXPECT_EQ(gScreenWidth, 0);
  EXPECT_EQ(gScreenHeight, 0);
  EXPECT_EQ(gScreenBpp, 0);
  EXPECT_EQ(gBackBuffer, nullptr);
  // The windowed path has its own flag, which the release must clear as well.
  ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
  ReleaseDisplay();
  EXPECT_EQ(gWindowedDib, 0);
  EXPECT_EQ(gBackBuffer, nullptr);
}

}  // namespace
