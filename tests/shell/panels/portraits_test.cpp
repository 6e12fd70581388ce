// The portraits' turning: a full circle every 128 portraits drawn, and the
// fixed heading of the type dragged at the pointer.
#include <gtest/gtest.h>

#include "shell/panels/portraits.h"
#include "world/objects/resource_record.h"

namespace {

TEST(Portraits, ATurnEvery128FramesAndAFixedHeadingAtThePointer) {
  const int32_t savedCount = gResourceCount;
  gResourceCount = 3;
  gResources[2] = ResourceRecord{};  // nothing to draw: only the spin moves
  gPortraitSpin = 0;
  int32_t last = -1;
  for (int32_t frame = 1; frame <= 128; ++frame) {
    DrawResourceInBox(10, 10, 32, 24, 2);
    const int32_t heading = PortraitHeading(gPortraitSpin);
    EXPECT_NE(heading, last);
    last = heading;
  }
  EXPECT_EQ(PortraitHeading(gPortraitSpin), 0);
  DrawResourceAtPoint(100, 100, 2);
  EXPECT_EQ(PortraitHeading(gPortraitSpin), 3328);
  // No type, or one past the table, draws nothing and does not turn.
  const int32_t spin = gPortraitSpin;
  DrawResourceInBox(10, 10, 32, 24, 0);
  DrawResourceInBox(10, 10, 32, 24, 99999);
  EXPECT_EQ(gPortraitSpin, spin);
  gResourceCount = savedCount;
}

}  // namespace
