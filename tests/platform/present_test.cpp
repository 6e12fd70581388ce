#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/graphics/frame_capture.h"
#include "platform/profile_timers.h"

namespace {

TEST_F(DisplayTest, AnInactiveFullScreenFrameIsDroppedWithItsTriangles) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  SetCursorVisible(1);
  int32_t flips = OsGetNullDisplayState().flips;
  OsSetFocusForTest(0);  // the window lost the focus; the flag still says active
  ASSERT_EQ(gAppActive, 1);
  gFrameTriangleCount = 12;
  gBackBuffer[0] = 0x7FFF;
  PresentFrame();
  EXPECT_EQ(OsGetNullDisplayState().flips, flips);
  EXPECT_EQ(Shown(0, 0), 0);
  EXPECT_EQ(gFrameTriangleCount, 0);
  EXPECT_EQ(IsCursorBackgroundSaved(), 0);  // the cursor area is still put back
  EXPECT_EQ(gAppActive, 0);

  OsSetFocusForTest(1);
  PresentFrame();
  EXPECT_EQ(OsGetNullDisplayState().flips, flips + 1);
  EXPECT_EQ(Shown(0, 0), 0x7FFF);
}

// Every 5-5-5 value reaches a 5-6-5 screen as the conversion table has it,
// and a 5-5-5 screen as it is; each frame is shown whole after one flip.
TEST_F(DisplayTest, EveryColourReachesBothScreenFormatsExactly) {
  for (bool is565 : {false, true}) {
    if (is565) Fault(&OsNullDisplayFaults::format565);
    // Another mode each time, so the mode is built anew.
    const int32_t w = is565 ? 400 : 320, h = is565 ? 300 : 240;
    ASSERT_EQ(SetScreenMode(w, h, 16), 1);
    ASSERT_EQ(gDisplay555, is565 ? 0 : 1);
    for (int32_t frame = 0; frame < 2; ++frame) {
      // i x 7 meets every 16-bit value once in the first 65536 pixels.
      for (int32_t i = 0; i < w * h; ++i) gBackBuffer[i] = static_cast<uint16_t>(i * 7 + frame * 0x8001);
      PresentFrame();
      bool same = true;
      for (int32_t i = 0; i < w * h && same; ++i) {
        uint16_t v = static_cast<uint16_t>(i * 7 + frame * 0x8001);
        same = Shown(i % w, i / w) == (is565 ? gRgb555To565[v] : v);
        if (!same) ADD_FAILURE() << "frame " << frame << " pixel " << i << " value " << v;
      }
    }
  }
}

// A 5-bit channel widened to n bits at a shift, its top bits repeated below.
uint32_t Widen(uint32_t c, int32_t bits, int32_t shift) {
  uint32_t c8 = (c << 3) | (c >> 2);
  return (bits >= 8 ? c8 << (bits - 8) : c8 >> (8 - bits)) << shift;
}

// Every 16-bit value reaches a 32-bit screen (X8R8G8B8, and masks of another
// width) with each channel widened exactly and bit 15 dropped.
TEST_F(DisplayTest, EveryColourReachesWideScreensExactly) {
  for (bool is888 : {true, false}) {
    SCOPED_TRACE(is888 ? "8-8-8" : "10-10-10");
    OsNullDisplayFaults f = {};
    (is888 ? f.format888 : f.format101010) = true;
    OsSetNullDisplayFaults(f);
    const int32_t w = is888 ? 320 : 400, h = is888 ? 240 : 300;
    ASSERT_EQ(SetScreenMode(w, h, 16), 1);
    const int32_t bits = is888 ? 8 : 10;
    for (int32_t frame = 0; frame < 2; ++frame) {
      for (int32_t i = 0; i < w * h; ++i) gBackBuffer[i] = static_cast<uint16_t>(i * 7 + frame * 0x8001);
      PresentFrame();
      OsNullDisplayState s = OsGetNullDisplayState();
      int32_t wrong = 0;
      for (int32_t i = 0; i < w * h; ++i) {
        uint32_t v = static_cast<uint16_t>(i * 7 + frame * 0x8001);
        uint32_t want = Widen((v >> 10) & 31, bits, 2 * bits) | Widen((v >> 5) & 31, bits, bits) | Widen(v & 31, bits, 0);
        uint32_t got;
        std::memcpy(&got, s.front + static_cast<size_t>(i / w) * s.pitch + static_cast<size_t>(i % w) * 4, 4);
        if (got != want && ++wrong < 5) ADD_FAILURE() << "frame " << frame << " value " << std::hex << v << " got " << got;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(DisplayTest, AFailedLockSkipsTheFrameButRestoresTheCursorArea) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  SetCursorVisible(1);
  int32_t flips = OsGetNullDisplayState().flips;
  Fault(&OsNullDisplayFaults::failLock);
  PresentFrame();
  EXPECT_EQ(gLastLockResult, 0);
  EXPECT_EQ(OsGetNullDisplayState().flips, flips);
  EXPECT_EQ(IsCursorBackgroundSaved(), 0);
}

TEST_F(DisplayTest, TheWindowedPictureIsCentredOn400By300) {
  const int32_t cases[][4] = {{800, 600, 0, 0}, {640, 480, 80, 60}, {320, 200, 240, 200}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetWindowedMode(c[0], c[1], 16), 1);
    gBackBuffer[0] = 0x4321;
    OsSetFocusForTest(0);  // the window is painted even while inactive
    int32_t paints = OsGetNullDisplayState().paints;
    PresentFrame();
    OsNullDisplayState s = OsGetNullDisplayState();
    EXPECT_EQ(s.paints, paints + 1);
    EXPECT_EQ(s.paintX, c[2]);
    EXPECT_EQ(s.paintY, c[3]);
    EXPECT_EQ(s.paintW, c[0]);
    EXPECT_EQ(s.paintH, c[1]);
    EXPECT_EQ(s.paintFirstPixel, 0x4321);
  }
}

TEST_F(DisplayTest, APaintRequestOnlyValidates) {
  ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
  int32_t paints = OsGetNullDisplayState().paints;
  PaintDibFrame(1);
  EXPECT_EQ(OsGetNullDisplayState().paints, paints);
  PaintDibFrame(0);
  EXPECT_EQ(OsGetNullDisplayState().paints, paints + 1);
}

TEST_F(DisplayTest, CaptureCopiesTheBackBufferInSoftwareRendering) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  for (int32_t i = 0; i < 640 * 480; ++i) gBackBuffer[i] = static_cast<uint16_t>(i);
  SetCursorVisible(1);
  std::vector<uint16_t> out(640 * 480);
  EXPECT_EQ(CaptureScreen555(out.data()), 1);
  for (int32_t i = 0; i < 640 * 480; ++i) ASSERT_EQ(out[i], static_cast<uint16_t>(i));
  EXPECT_EQ(GetCursorVisible(), 1);
}

TEST_F(DisplayTest, CaptureReadsTheFiveSixFiveScreenBackToFiveFiveFive) {
  Fault(&OsNullDisplayFaults::format565);
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  gHardware3D = 1;  // the displayed picture is read, not the back buffer
  const uint16_t colours[] = {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x1234};
  for (int32_t i = 0; i < 5; ++i) gBackBuffer[i * 641] = colours[i];
  PresentFrame();
  for (int32_t i = 0; i < 5; ++i) gBackBuffer[i * 641] = 0;
  std::vector<uint16_t> out(640 * 480);
  ASSERT_EQ(CaptureScreen555(out.data()), 1);
  // The 5-6-5 round trip loses nothing: green's sixth bit was always 0.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(out[i * 641], colours[i]) << i;
  EXPECT_EQ(Shown(0, 0), 0xFFDF);
}

TEST_F(DisplayTest, CaptureGivesUpOnADisplayThatStaysLocked) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  gHardware3D = 1;
  Fault(&OsNullDisplayFaults::failFrontLock);
  std::vector<uint16_t> out(640 * 480);
  EXPECT_EQ(CaptureScreen555(out.data()), 0);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

TEST_F(DisplayTest, CapturedFramesHoldThePresentedBackBuffer) {
  char folder[] = "/tmp/dovrak-capture-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("DOVRAK_CAPTURE", folder, 1);
  setenv("DOVRAK_CAPTURE_EVERY", "2", 1);
  ResetFrameCaptureForTest();
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  for (int32_t frame = 0; frame < 3; ++frame) {
    for (int32_t i = 0; i < 640 * 480; ++i) gBackBuffer[i] = static_cast<uint16_t>((i + frame * 3) & 0x7FFF);
    PresentFrame();
  }
  unsetenv("DOVRAK_CAPTURE");
  unsetenv("DOVRAK_CAPTURE_EVERY");
  ResetFrameCaptureForTest();

  std::string base = std::string(folder) + "/frame-";
  EXPECT_TRUE(ReadFile(base + "000001.tga").empty());
  for (int32_t frame : {0, 2}) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.tga", frame);
    std::vector<uint8_t> bytes = ReadFile(base + name);
    ASSERT_EQ(bytes.size(), 18u + 640u * 480u * 2u) << name;
    for (int32_t i = 0; i < 640 * 480; ++i) {
      uint16_t p = static_cast<uint16_t>(bytes[18 + i * 2] | (bytes[19 + i * 2] << 8));
      ASSERT_EQ(p, static_cast<uint16_t>((i + frame * 3) & 0x7FFF)) << name << " pixel " << i;
    }
    std::remove((base + name).c_str());
  }
  std::remove(folder);
}

TEST_F(DisplayTest, FullScreenPointerMapsThroughTheScaling) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  int32_t bx, by;
  OsDisplayWindowToBuffer(799, 599, &bx, &by);
  EXPECT_EQ(bx, 799);
  EXPECT_EQ(by, 599);
  OsDisplayWindowToBuffer(-1, -1, &bx, &by);
  EXPECT_EQ(bx, -1);
  EXPECT_EQ(by, -1);
}

}  // namespace

namespace {

uint32_t gTicks = 0;
uint32_t FiveMsPerRead() { return gTicks += 5; }

// The report of a frame comes before that frame's copy is timed, so the copy
// of one frame shows in the next frame's report, and every slot is reset.
TEST_F(DisplayTest, TheCopyIsTimedAsWindowsBlitAndReportedNextFrame) {
  ASSERT_EQ(SetScreenMode(640, 480, 16), 1);
  SetProfileClock(FiveMsPerRead);
  gOptShowTimers = 1;
  ResetProfileTimers();
  ClearTimers();
  PresentFrame();
  EXPECT_STREQ(gProfileTimers[31].name, "Windows Blit");
  EXPECT_EQ(GetTimerValue(31), 5u);
  EXPECT_EQ(gProfileTimers[31].count, 0u);
  PresentFrame();  // the report folds frame 1's copy in, then resets the slot
  EXPECT_EQ(gProfileTimers[31].count, 1u);
  EXPECT_EQ(gProfileTimers[31].total, 5u);
  EXPECT_EQ(GetTimerValue(31), 5u);
  gOptShowTimers = 0;
  SetProfileClock(nullptr);
}

}  // namespace
