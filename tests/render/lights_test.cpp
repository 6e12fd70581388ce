/*
 * Checks how AddLight and FreeLight hand out, reuse and overflow the slots of the global light
 * table, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include "render/lights.h"

namespace {

class Lights : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearLightTable();
    gLightsEnabled = 1;
  }
};

TEST_F(Lights, NothingIsMadeWhileLightsAreOff) {
  gLightsEnabled = 0;
  EXPECT_EQ(AddLight(1, 2, 1, 10, 20, 30, 40, 0), 0);
  EXPECT_EQ(gLights[1].state, 0);
}

TEST_F(Lights, AttachedAndFreeStandingLights) {
  int32_t a = AddLight(5, 6, LIGHT_FADE_OUT, 10, 20, 30, 40, 7);
  // LIGHT_FREE_STANDING is added to the kind of light. It comes off again on the way in: state
  // keeps LIGHT_FLICKER alone and attached becomes 0.
  int32_t b = AddLight(5, 6, LIGHT_FREE_STANDING + LIGHT_FLICKER, 1, 2, 3, 4, 0);
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 2);
  EXPECT_EQ(gLights[a].state, LIGHT_FADE_OUT);
  EXPECT_EQ(gLights[a].fadeLevel, 40) << "a fade-out light starts at its size";
  EXPECT_EQ(gLights[a].attached, 1);
  EXPECT_EQ(gLights[a].z, 7);
  EXPECT_EQ(gLights[b].state, LIGHT_FLICKER);
  EXPECT_EQ(gLights[b].fadeLevel, 0);
  EXPECT_EQ(gLights[b].attached, 0);
  FreeLight(a);
  EXPECT_EQ(AddLight(0, 0, LIGHT_STEADY, 0, 0, 0, 1, 0), a) << "a freed slot is handed out again";
}

TEST_F(Lights, AFullTableOverwritesTheOverflowSlot) {
  // The lowest free slot is taken each time, so a cleared table fills in order.
  for (int32_t i = FIRST_LIGHT_SLOT; i <= LAST_LIGHT_SLOT; ++i) ASSERT_EQ(AddLight(0, 0, 1, 0, 0, 0, 1, 0), i);
  EXPECT_EQ(AddLight(0, 0, 1, 9, 0, 0, 1, 0), OVERFLOW_LIGHT_SLOT);
  EXPECT_EQ(AddLight(0, 0, 1, 8, 0, 0, 1, 0), OVERFLOW_LIGHT_SLOT);
  EXPECT_EQ(gLights[OVERFLOW_LIGHT_SLOT].red, 8);
  EXPECT_EQ(gLights[0].state, 0) << "slot 0 is never handed out";
  // No check follows, since these calls only have to return without a crash.
  FreeLight(0);
  FreeLight(256);
  FreeLight(-3);
}

}  // namespace
