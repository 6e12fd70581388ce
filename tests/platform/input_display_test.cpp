/*
 * Covers the places where input and display meet, on the null display: regained focus must repaint
 * once, and placing the pointer must move the game's position only in full screen.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "os/os_events.h"

namespace {

class InputDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OsResetEventsForTest();
    ClearInputState();
  }
  void TearDown() override {
    OsResetEventsForTest();
    DisplayTest::TearDown();
  }
};

TEST_F(InputDisplayTest, ComingBackRepaintsTheWindowOnce) {
  ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
  OsSetFocusForTest(0);
  EXPECT_EQ(IsAppActive(), 0);
  // Taken after the loss of focus has been noticed, so the one extra paint belongs to the return.
  const int32_t paints = OsGetNullDisplayState().paints;
  OsSetFocusForTest(1);
  EXPECT_EQ(IsAppActive(), 1);
  EXPECT_EQ(OsGetNullDisplayState().paints, paints + 1);
  EXPECT_EQ(IsAppActive(), 1);
  EXPECT_EQ(OsGetNullDisplayState().paints, paints + 1);
  // A paint message only validates the window.
  MainWindowProc(WM_PAINT, 0, 0);
  EXPECT_EQ(OsGetNullDisplayState().paints, paints + 1);
}

TEST_F(InputDisplayTest, FullScreenPointerPlacementMovesTheGamePointer) {
  ASSERT_EQ(SetScreenMode(800, 600, 16), 1);
  OsSetFocusForTest(1);
  SetMousePosition(123, 456);
  PumpMessages();
  EXPECT_EQ(gMouseX, 123);
  EXPECT_EQ(gMouseY, 456);
  // The first half left 123 in gMouseX, so a windowed placement that got through would show as 5.
  ASSERT_EQ(SetWindowedMode(800, 600, 16), 1);
  SetMousePosition(5, 5);  // a windowed display leaves the pointer alone
  PumpMessages();
  EXPECT_EQ(gMouseX, 123);
}

}  // namespace
