// The alert ticker drawn into an image: it flashes over its 64 ticks, darkens
// its box and is registered as a box only in the frames it was drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/image_test_support.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "view/alert_ticker.h"
#include "world/alerts.h"

namespace {

class AlertTicker : public TargetTest {
 protected:
  void SetUp() override {
    savedWidth_ = gScreenWidth;
    gScreenWidth = 320;
    UseTarget(320, 80, 0x7FFF);
    LoadFontLookup();
    LoadFont(12, nullptr);
    gMouseX = gMouseY = 0;  // far from the box
    ClearAlertTicker();
  }
  void TearDown() override {
    FreeAllFonts();
    LoadFontLookup();
    gScreenWidth = savedWidth_;
    TargetTest::TearDown();
  }
  int32_t savedWidth_ = 0;
};

TEST_F(AlertTicker, APostedAlertFlashesForSixtyFourTicks) {
  PostAlert("Tank\nis under fire...");
  SetAlertPosition(100, 200);
  EXPECT_EQ(gAlertJumpX, 100);
  int32_t shown = 0, frames = 0;
  while (gAlertTicks > 0 && frames < 100) {
    DrawAlertTicker(1);
    ++frames;
    if (gAlertBoxWidth != 0) {
      ++shown;
      int32_t phase = gAlertTicks & 7;
      EXPECT_GE(phase, 4) << "drawn only in phases 4..7";
    }
    EraseAlertBox();
    EXPECT_EQ(gAlertBoxWidth, 0);
  }
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(shown, 32);
  EXPECT_NE(At(320 - 30, 40), 0x7FFF) << "the box is darkened";
  EXPECT_EQ(At(5, 40), 0x7FFF) << "nothing outside the box";
  // A frame without a tick neither counts nor draws.
  PostAlert("Again");
  DrawAlertTicker(0);
  EXPECT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
  EXPECT_EQ(gAlertBoxWidth, 0);
}

TEST_F(AlertTicker, TheTextIsCutToItsBufferAndNeverAFormat) {
  std::string longText(600, 'x');
  PostAlert(longText.c_str());
  EXPECT_EQ(std::string(gAlertText).size(), static_cast<size_t>(ALERT_TEXT_SIZE - 1));
  PostAlert("%s%n%d");
  EXPECT_STREQ(gAlertText, "%s%n%d");
  for (int32_t i = 0; i < 8; ++i) DrawAlertTicker(1);
}

}  // namespace
