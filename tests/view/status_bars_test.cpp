// The health and morale bars: the unsigned width rule, where a bar is left
// out or cut, which picture gives which columns, and the z-mask stamp of the
// hardware-3D path.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "render/z_mask.h"
#include "view/status_bars.h"
#include "view/view_gauges.h"
#include "world/objects/objects.h"

namespace {

TEST(HealthBarFill, TheUnsignedWidthRule) {
  struct Case {
    int32_t maximum, stages, perStage, extra, W, f;
  };
  const Case cases[] = {
      {100, 0, 0, 0, 20, 19},    // undamaged: W - 1 full columns and one empty
      {100, 1, 25, 0, 20, 15},   // 75 left
      {100, 2, 25, 10, 20, 8},   // 40 left
      {100, 4, 25, 0, 20, 0},    // nothing left
      {100, 4, 25, 1, 20, 19},   // over-damaged: the negative remainder wraps, a full bar
      {100, 0, 0, 150, 20, 19},  // the same through the extra damage alone
      {3, 0, 0, 1, 20, 13},      // 2 x 20 / 3, truncated
      {0, 0, 0, 0, 20, 0},       // no maximum, no damage: empty
      {0, 1, 10, 0, 20, 19},     // no maximum with damage: -(10 x 20) wraps to a full bar
      {-5, 0, 0, 0, 20, 0},      // a negative maximum counts as none
      {100, 1, 50, 0, 40, 20},
      {100, 0, 0, 0, 0, 0},      // no picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(HealthBarFill(c.maximum, c.stages, c.perStage, c.extra, c.W), c.f)
        << c.maximum << " " << c.stages << "x" << c.perStage << "+" << c.extra << " W " << c.W;
}

TEST(MoraleBarFill, EighthsOfTheBarAtMostOneShortOfFull) {
  EXPECT_EQ(MoraleBarFill(8, 20), 19);
  EXPECT_EQ(MoraleBarFill(4, 20), 10);
  EXPECT_EQ(MoraleBarFill(1, 20), 2);
  EXPECT_EQ(MoraleBarFill(0, 20), 0);
  EXPECT_EQ(MoraleBarFill(-3, 20), 0);
  EXPECT_EQ(MoraleBarFill(12, 20), 19);
}

constexpr uint16_t kFull = 0x03E0, kEmpty = 0x7C00, kBack = 0x0421;

class StatusBar : public TargetTest {
 protected:
  void SetUp() override { UseTarget(100, 60, kBack); }
  void TearDown() override {
    gHardware3D = 0;
    FreeZMask();
    for (ImageRecord& image : gStatusImages) image = ImageRecord{};
    TargetTest::TearDown();
  }
  // Bars `w` columns wide and 5 rows high, each column numbered in its blue bits.
  void Pictures(int32_t w) {
    full_.resize(static_cast<size_t>(w) * 5);
    empty_.resize(full_.size());
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < w; ++x) {
        full_[y * w + x] = static_cast<uint16_t>(kFull | x);
        empty_[y * w + x] = static_cast<uint16_t>(kEmpty | x);
      }
    gStatusImages[STATUS_HEALTH_FULL] = ImageRecord{full_.data(), static_cast<uint32_t>(w), 5, 0x7C1F, 0, 0, 0};
    gStatusImages[STATUS_HEALTH_EMPTY] = ImageRecord{empty_.data(), static_cast<uint32_t>(w), 5, 0x7C1F, 0, 0, 0};
  }
  void Bar(int32_t x, int32_t y, int32_t f, bool stamp = false) {
    DrawStatusBar(&gStatusImages[STATUS_HEALTH_FULL], &gStatusImages[STATUS_HEALTH_EMPTY], x, y, f, stamp);
  }
  std::vector<uint16_t> full_, empty_;
};

TEST_F(StatusBar, FullColumnsFromTheFirstPictureTheRestFromTheSecond) {
  Pictures(20);
  Bar(10, 10, 7);
  for (int32_t x = 0; x < 20; ++x) {
    const uint16_t want = static_cast<uint16_t>((x < 7 ? kFull : kEmpty) | x);
    EXPECT_EQ(At(10 + x, 10), want) << x;
    EXPECT_EQ(At(10 + x, 14), want) << x;
  }
  EXPECT_EQ(At(30, 10), kBack);
  EXPECT_EQ(At(10, 15), kBack);
}

TEST_F(StatusBar, OffTheTargetNothingIsDrawn) {
  Pictures(20);
  struct Case {
    int32_t x, y;
    bool drawn;
  };
  const Case cases[] = {{-1, 10, false}, {0, 10, true}, {79, 10, true}, {80, 10, false},
                        {10, -1, false}, {10, 43, true}, {10, 44, false}};
  for (const Case& c : cases) {
    std::fill(buffer.begin(), buffer.end(), kBack);
    Bar(c.x, c.y, 5);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kBack) != static_cast<long>(buffer.size()), c.drawn)
        << c.x << "," << c.y;
  }
}

TEST_F(StatusBar, ABarPassingTheRightEdgeIsCutAndLosesItsEmptyPart) {
  Pictures(40);
  Bar(70, 10, 35);  // 70 + 35 passes 100: 30 full columns, no empty part
  EXPECT_EQ(At(99, 10), static_cast<uint16_t>(kFull | 29));
  Bar(50, 20, 10);  // fits: empty columns 10..39 follow
  EXPECT_EQ(At(60, 20), static_cast<uint16_t>(kEmpty | 10));
  EXPECT_EQ(At(89, 20), static_cast<uint16_t>(kEmpty | 39));
}

TEST_F(StatusBar, TheHardware3DPathStampsTheZMaskUnderTheBar) {
  Pictures(20);
  AllocateZMask(100, 60);
  gHardware3D = 1;
  ObjectRecord saved = gObjects[7];
  gObjects[7] = ObjectRecord{};
  gObjects[7].totalHitPoints = 100;
  DrawUnitStatusBar(7, 30, 20);
  gObjects[7] = saved;
  EXPECT_EQ(gZMask[20 * 100 + 30], ZMASK_INTERFACE);
  EXPECT_EQ(gZMask[24 * 100 + 49], ZMASK_INTERFACE);
  EXPECT_EQ(gZMask[25 * 100 + 30], ZMASK_CLEAR);
  EXPECT_EQ(gZMask[20 * 100 + 50], ZMASK_CLEAR);
  EXPECT_EQ(At(48, 20), static_cast<uint16_t>(kFull | 18));
  EXPECT_EQ(At(49, 20), static_cast<uint16_t>(kEmpty | 19)) << "an undamaged unit: one empty column";
}

}  // namespace
