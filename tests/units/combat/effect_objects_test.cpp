// Effect objects played through their handlers: how long they last, how
// craters fade, the follow-up they hand over to, and the launcher reload.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/sprite_animation.h"
#include "units/combat/effect_objects.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/map/map_store.h"
#include "world_fixture.h"

namespace {

// An in-memory sprite animation block: only its frame count is read here.
std::vector<uint32_t> AnimationBlock(uint32_t frames) { return std::vector<uint32_t>(64, frames); }

class Effects : public WorldFixture {
 protected:
  // Handlers are run by id through the behaviour table, so they are registered before a test
  // creates an effect.
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterUnitBehaviours();
    gAnimationStep = 1;
    // All 64 words hold 8, so the frame count reads as 8 whichever word is consulted. The vector
    // is a member because the resource keeps a raw pointer into its storage, so it must not be
    // resized or freed while a test runs.
    block_ = AnimationBlock(8);
    anim_ = AddResource("Blast");
    gResources[anim_].graphicWord = GRAPHIC_2DANIM_WORD;
    gResources[anim_].image.pixels = reinterpret_cast<uint16_t*>(block_.data());
    still_ = AddResource("Still");
    // Takes an object slot before the tests create theirs, which expect effect indices above 0.
    AddObject({still_, 1.0f, 1.0f, 0, SIDE_NEUTRAL});
  }
  // Drops the pointer into block_ before the vector is destroyed with the fixture.
  void TearDown() override { gResources[anim_].image.pixels = nullptr; }
  // Ticks until the effect's handler removes it (END installed); -1 if never within limit.
  int32_t TicksToRemoval(int32_t e, int32_t limit = 2000) {
    // Counting from 1 makes the result include the call that installed END, so an effect finished
    // by its first step returns 1.
    for (int32_t t = 1; t <= limit; ++t) {
      // The handler is read again on each pass because a call may replace it.
      RunBehaviourHandler(gObjects[e].behaviourHandler, e);
      if (gObjects[e].behaviourHandler == HANDLER_END) return t;
    }
    return -1;
  }
  static constexpr uint32_t GRAPHIC_2DANIM_WORD = 0x20000000u;
  std::vector<uint32_t> block_;
  int32_t anim_ = 0, still_ = 0;
};

TEST_F(Effects, HandlersPlayTheirFramesThenRemoveTheEffect) {
  ASSERT_EQ(EffectFrameCount(CreateEffect(anim_, 10, 10, 0, -1, 0, 2)), 8);
  struct Case {
    int32_t slot;
    // 0 picks the 8-frame animation, anything else the still image.
    int32_t resource;
    int32_t ticks;
  };
  // Expected ticks follow from frames times ticks per frame: 8 frames at 2 ticks each give 16, at
  // 4 ticks each 32.
  const Case cases[] = {
      {PLAY_EFFECT_ONCE, 0, 8},
      {PLAY_EFFECT_ONCE, 1, 1},  // a still image is done at its first step
      {PLAY_ANIMATION_THEN_REMOVE, 0, 8},
      {PLAY_ANIMATION_EACH_TICK, 0, 8},
      {PLAY_ANIMATION_EVERY_2_TICKS, 0, 16},
      {PLAY_ANIMATION_EVERY_4_TICKS, 0, 32},
      {PLAY_ANIMATION_FAST, 0, 2},
      {RISE_AND_DRIFT, 0, 16},
      {PLAY_LONG_EFFECT, 0, 1025},
  };
  for (const Case& c : cases) {
    int32_t e = CreateEffect(c.resource == 0 ? anim_ : still_, 50, 50, 0, c.slot, 0, 2);
    ASSERT_GT(e, 0);
    EXPECT_EQ(TicksToRemoval(e), c.ticks) << "slot " << c.slot << " resource " << c.resource;
  }
  int32_t loop = CreateEffect(anim_, 50, 50, 0, LOOP_ANIMATION, 0, 2);
  EXPECT_EQ(TicksToRemoval(loop, 100), -1);
  // 100 steps are twelve full rounds of 8 plus 4, so the loop stands at frame 4.
  EXPECT_EQ(gObjects[loop].frame, 100 % 8);
}

TEST_F(Effects, ACraterFadesOnlyOutOfView) {
  int32_t e = CreateEffect(anim_, 50, 50, 0, FADE_OUT, -1, 10);
  gObjects[e].screenCellX = gObjects[e].screenCellY = 0;  // in view
  EXPECT_EQ(TicksToRemoval(e, 1000), -1);
  EXPECT_EQ(gObjects[e].frame, 7) << "the last frame is held";
  gObjects[e].screenCellX = -1;  // out of view
  // The 320 ticks are counted from leaving view; the 1000 ticks before, though more than three
  // times as many, removed nothing.
  EXPECT_EQ(TicksToRemoval(e, 1000), 320);
}

TEST_F(Effects, APlayedOutEffectHandsOverToItsFollowUp) {
  int32_t smoke = AddResource("Smoke", "LAND");
  gResources[anim_].animSpawn = smoke;
  int32_t e = CreateEffect(anim_, 70, 80, 0, PLAY_EFFECT_ONCE, 0, 2);
  // Read after the effect exists, so only the follow-up can raise the count, and its index equals
  // the old count.
  int32_t before = gObjectCount;
  EXPECT_EQ(TicksToRemoval(e), 8);
  ASSERT_EQ(gObjectCount, before + 1);
  EXPECT_EQ(gObjects[before].resourceIndex, smoke);
  EXPECT_EQ(static_cast<int32_t>(gPlacements[before].x), 70);
  EXPECT_EQ(gPlacements[before].side, SIDE_NEUTRAL);
  gResources[anim_].animSpawn = 0;
}

TEST_F(Effects, ALauncherReloadResetsItsMissile) {
  int32_t launcher = AddResource("Launcher", "LAND", 68);
  int32_t missile = AddResource("Missile");
  int32_t l = AddObject({launcher, 200.0f, 200.0f, 0, SIDE_LOCAL});
  int32_t m = AddObject({missile, 200.0f, 200.0f, 0, SIDE_LOCAL, 0, 300});
  // Only the launcher is passed to the reload, so this link is what leads it to the missile.
  gObjects[l].linkCount = 1;
  gObjects[l].links[0] = m;
  // Pitch, velocity and the starting altitude of 300 all differ from the expected 0, 0 and 90, so
  // each check proves a real reset.
  gPlacements[m].pitch = -500;
  gObjects[m].velocityX = 3.0f;
  ReloadScudLauncher(l);
  EXPECT_EQ(gPlacements[m].altitude, 90);
  EXPECT_EQ(gPlacements[m].pitch, 0);
  EXPECT_EQ(gObjects[m].velocityX, 0.0f);
}

}  // namespace
