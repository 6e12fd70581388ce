// Fonts for the text tests: the built-in font in slot 0, the doubled sheet in
// slot 1, and the built-in lookup again afterwards.
#pragma once
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "platform/text/font_state.h"
#include "platform/text/fonts.h"
#include "platform/cpu_speed.h"

class FontTest : public TargetTest {
 protected:
  void SetUp() override {
    gFontSpacingSetting = 0;
    LoadFontLookup();
    ASSERT_NE(LoadFont(0, nullptr), nullptr);
    SetFont(0, 256, 256, 256);
    SetTextEffects(0, 0, 0, 0);
  }
  void TearDown() override {
    FreeAllFonts();
    SetTextEffects(0, 0, 0, 0);
    gFontSpacingSetting = 0;
    gCpuScore = 0.0f;
    gTextState.slot = 0;
    LoadFontLookup();
    TargetTest::TearDown();
  }
};
