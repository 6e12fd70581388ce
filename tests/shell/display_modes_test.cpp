// The mission screen mode on the null display (which fails chosen modes), the
// benchmark's threshold and the battle snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/cpu_speed.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/soft_target.h"
#include "shell/display_modes.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "world/battle_activity.h"

namespace {

class DisplayModesTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    windowed = gOptWindowed;
    resolution = gSettings.options.resolution;
    gOptWindowed = 0;
  }
  void TearDown() override {
    gOptWindowed = windowed;
    gSettings.options.resolution = resolution;
    ShellTest::TearDown();
  }
  static void FailModes(std::initializer_list<std::pair<int32_t, int32_t>> modes) {
    OsNullDisplayFaults f{};
    int32_t i = 0;
    for (const auto& m : modes) {
      f.failModes[i][0] = m.first;
      f.failModes[i][1] = m.second;
      ++i;
    }
    OsSetNullDisplayFaults(f);
  }
  int32_t windowed = 0;
  uint32_t resolution = 0;
};

TEST_F(DisplayModesTest, TheResolutionBitsChooseTheModeAndFailuresFallBack) {
  struct Case {
    uint32_t bits;
    std::initializer_list<std::pair<int32_t, int32_t>> failing;
    int32_t w, h;  // what the mission runs at
  };
  const Case cases[] = {
      {0, {}, 640, 480},
      {1, {}, 640, 480},
      {2, {}, 800, 600},
      {3, {}, 800, 600},     // bits 1 and 2: 2 is tested first
      {4, {}, 1024, 768},
      {12, {}, 1024, 768},   // bits 4 and 8: 4 first
      {8, {}, 1280, 960},
      {8, {{1280, 960}}, 1280, 1024},
      {8, {{1280, 960}, {1280, 1024}}, 640, 480},  // back to the size before
      {4, {{1024, 768}}, 640, 480},
      {2, {{800, 600}}, 640, 480},
  };
  for (const Case& c : cases) {
    OsSetNullDisplayFaults({});
    ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
    gViewWidth = 640;  // the fall-back the mission set-up gives
    gViewHeight = 480;
    gSettings.options.resolution = c.bits;
    FailModes(c.failing);
    SetGameScreenMode();
    EXPECT_EQ(gViewWidth, c.w) << "bits " << c.bits;
    EXPECT_EQ(gViewHeight, c.h) << "bits " << c.bits;
    EXPECT_EQ(gScreenWidth, c.w) << "bits " << c.bits;
    EXPECT_EQ(gScreenHeight, c.h) << "bits " << c.bits;
    EXPECT_EQ(gMapViewWidth, c.w);
    EXPECT_EQ(gMapViewHeight, c.h - 18);  // 1006 for 1280 x 1024
    EXPECT_EQ(gMapViewTop, 18);
    EXPECT_EQ(gSoftTargetWidth, c.w);
    EXPECT_EQ(gSoftTarget, gBackBuffer);
    EXPECT_EQ(gPopupBoxX, c.w / 2 - 160);
  }
}

TEST_F(DisplayModesTest, TheWindowKeepsEightHundredBySixHundredWithoutAModeChange) {
  gOptWindowed = 1;
  gSettings.options.resolution = RESOLUTION_1024;
  const uint16_t* before = gBackBuffer;
  SetGameScreenMode();
  EXPECT_EQ(gViewWidth, 800);
  EXPECT_EQ(gViewHeight, 600);
  EXPECT_EQ(gWindowedDib, 1);
  EXPECT_EQ(gBackBuffer, before);
}

TEST_F(DisplayModesTest, RestoringTheDisplayGoesBackToTheFrontEndsMode) {
  gSettings.options.resolution = RESOLUTION_1024;
  SetGameScreenMode();
  ASSERT_EQ(gScreenWidth, 1024);
  SetZBufferEnabled(1);
  RestoreGameDisplay();
  EXPECT_EQ(gScreenWidth, 800);
  EXPECT_EQ(gScreenHeight, 600);
  EXPECT_EQ(gSoftTargetWidth, 800);
  EXPECT_EQ(SyncRenderTarget().pixels, gBackBuffer);
  EXPECT_EQ(gZBufferEnabled, 0);
}

TEST_F(DisplayModesTest, FourMillionOneHundredFiftyThousandPassesScoreFourHundredAndTheSmallMode) {
  const float score = CpuScoreFromPasses(4150000);
  EXPECT_EQ(score, 400.0f);
  const float kept = gCpuScore;
  gCpuScore = score;
  SetDefaultSettings();
  EXPECT_EQ(gSettings.options.resolution, RESOLUTION_640);  // 400 is not above 400
  gCpuScore = CpuScoreFromPasses(4150011);
  SetDefaultSettings();
  EXPECT_EQ(gSettings.options.resolution, RESOLUTION_800);
  gCpuScore = kept;
}

// A back buffer whose every pixel tells where it is.
uint16_t Marker(int32_t x, int32_t y) { return static_cast<uint16_t>((x * 7 + y * 13) & 0x7FFF); }

TEST_F(DisplayModesTest, TheThumbnailIsA320By256TargaOfNearestSamples) {
  ASSERT_EQ(gScreenWidth, 800);
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) gBackBuffer[y * 800 + x] = Marker(x, y);
  std::filesystem::create_directories(folder.path / "data/gamesave");
  SaveScreenThumbnail(BATTLE_SNAPSHOT_FILE, 0, 20, SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT);
  const std::vector<uint8_t> f = ReadFile("data/gamesave/scrnshot.tga");
  ASSERT_EQ(f.size(), 18u + 163840u);
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 1, 0, 1, 16, 0x20};
  EXPECT_EQ(std::memcmp(f.data(), header, 18), 0);
  auto pixel = [&](int32_t c, int32_t r) {
    size_t at = 18 + (static_cast<size_t>(r) * 320 + c) * 2;
    return static_cast<uint16_t>(f[at] | (f[at + 1] << 8));
  };
  // Steps 800 / 320 = 2.5 across and 580 / 256 = 2.265625 down, truncated.
  EXPECT_EQ(pixel(0, 0), Marker(0, 20));
  EXPECT_EQ(pixel(1, 1), Marker(2, 22));
  EXPECT_EQ(pixel(3, 3), Marker(7, 26));      // 7.5 and 26.796875
  EXPECT_EQ(pixel(319, 255), Marker(797, 597));  // 797.5 and 597.734375
  EXPECT_EQ(pixel(160, 128), Marker(400, 310));
}

TEST_F(DisplayModesTest, AThumbnailThatCannotBeWrittenIsSkipped) {
  SaveScreenThumbnail("data\\nofolder\\deeper\\scrnshot.tga", 0, 20, 320, 256);
  EXPECT_TRUE(ReadFile("data/nofolder/deeper/scrnshot.tga").empty());
}

TEST_F(DisplayModesTest, TheSnapshotFollowsItsScheduleOverARunOfFrames) {
  if (!OsClockIsVirtual()) GTEST_SKIP() << "needs DOVRAK_CLOCK=virtual";
  std::filesystem::create_directories(folder.path / "data/gamesave");
  ResetBattleSnapshot();
  gBattleActivity = 0;
  // One drawn frame every 50 ms with the given battle events before it; the
  // snapshot count after each.
  auto frames = [](int32_t n, int32_t activity) {
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < n; ++i) {
      gBattleActivity += activity;
      OsSleep(50);
      UpdateBattleSnapshot();
      counts.push_back(gBattleSnapshot.count);
    }
    return counts;
  };
  // The first picture of a mission comes in its fifth drawn frame, fighting or not.
  EXPECT_EQ(frames(6, 0), (std::vector<int32_t>{0, 0, 0, 0, 1, 1}));
  EXPECT_FALSE(ReadFile("data/gamesave/scrnshot.tga").empty());
  // Within 4 s of it the events are thrown away.
  EXPECT_EQ(frames(70, 20), std::vector<int32_t>(70, 1));
  EXPECT_EQ(gBattleActivity, 0);
  OsSleep(4000);
  // Quiet: no delay starts however long it lasts.
  EXPECT_EQ(frames(30, 0), std::vector<int32_t>(30, 1));
  // Eight events within one period start the delay: the picture four frames later.
  EXPECT_EQ(frames(1, 8), (std::vector<int32_t>{1}));
  EXPECT_EQ(frames(4, 0), (std::vector<int32_t>{1, 1, 1, 2}));
  EXPECT_EQ(gBattleActivity, 0);
  OsSleep(4000);
  // One event per eight frames is cleared at the end of each period.
  for (int32_t round = 0; round < 6; ++round) {
    EXPECT_EQ(frames(1, 1).back(), 2);
    EXPECT_EQ(frames(7, 0).back(), 2);
  }
  EXPECT_LT(gBattleActivity, 2);
}

}  // namespace
