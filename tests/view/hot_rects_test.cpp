// The hot-rectangle list: sixteen slots, inclusive corners, the first
// registered rectangle wins, a seventeenth is dropped.
#include <gtest/gtest.h>

#include "os/os_events.h"
#include "platform/input.h"
#include "view/hot_rects.h"

namespace {

class HotRects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without focus the lookup answers 0, as the last test shows, so focus is forced on. The count
    // is a global and must start at 0 for the numbering to begin at 1.
    OsSetFocusForTest(1);
    gHotRectCount = 0;
  }
  void TearDown() override {
    gHotRectCount = 0;
    OsSetFocusForTest(-1);
  }
  // Gives the one-based number of the rectangle under (x, y), or 0 for none, and leaves the global
  // mouse position moved.
  static int32_t At(int32_t x, int32_t y) {
    gMouseX = x;
    gMouseY = y;
    return FindUiHotRectUnderMouse();
  }
};

TEST_F(HotRects, CornersAreInclusiveAndTheFirstOverlapWins) {
  struct Case {
    int32_t x, y, want;
  };
  AddUiHotRect(10, 10, 20, 20);
  AddUiHotRect(15, 15, 40, 40);  // overlaps the first
  AddUiHotRect(0, 0, 4, 599);
  // (16, 16) lies in the first two rectangles and gives 1; (21, 20) is one pixel past the first
  // one's right edge and gives 2.
  const Case cases[] = {
      {10, 10, 1}, {20, 20, 1}, {21, 20, 2}, {16, 16, 1}, {40, 40, 2}, {41, 40, 0},
      {9, 10, 0},  {4, 300, 3}, {5, 300, 0}, {0, 599, 3}, {0, 600, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(HotRects, TheSeventeenthRectangleIsDroppedAndTheMapGetsTheMouse) {
  for (int32_t i = 0; i < HOT_RECT_SLOTS; ++i) AddUiHotRect(i * 10, 0, i * 10 + 5, 5);
  EXPECT_EQ(gHotRectCount, HOT_RECT_SLOTS);
  AddUiHotRect(500, 500, 520, 520);
  EXPECT_EQ(gHotRectCount, HOT_RECT_SLOTS);
  EXPECT_EQ(At(510, 510), 0) << "a dropped widget does not keep the mouse from the map";
  // The last one kept, i = 15, covers x 150 to 155 and answers as number 16.
  EXPECT_EQ(At(152, 2), 16);
  gHotRectCount = 0;  // the frame starts collecting again
  AddUiHotRect(500, 500, 520, 520);
  EXPECT_EQ(At(510, 510), 1);
}

TEST_F(HotRects, NothingIsUnderTheMouseWhileTheWindowIsInactive) {
  AddUiHotRect(0, 0, 100, 100);
  OsSetFocusForTest(0);
  EXPECT_EQ(At(50, 50), 0);
}

}  // namespace
