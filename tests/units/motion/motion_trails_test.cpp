// Trails behind moving units: a tank on dirt throws up dust, a boat on the
// sea leaves a wake, a plane leaves puffs along its move; nothing while the
// trail option is off, the unit is out of view or a state batch is applied.
// And a link drawn as a sprite animation without a handler runs its frames.
#include <gtest/gtest.h>

#include <cmath>

#include "units/motion_scenario_support.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "units/combat/effect_objects.h"
#include "world/effects.h"
#include "world/objects/graphic_word.h"
#include "world/objects/resource_store.h"
#include "world/objects/object_motion.h"
#include "world/objects/object_remove.h"
#include "world/map/terrain_query.h"

namespace {

// Drives single units straight through MoveObject, without world ticks, and then counts the effect
// objects their trails left in the object table. Each test adds an effect resource, hangs it on a
// unit type's trail field as index plus one, places the unit with Driving, steps it with Drive and
// gathers the puffs with Made. The last test calls UpdateLinkSubObjects instead and watches the
// frame counters of two links. The trail switches are globals shared by the tests, so the fixture
// sets them before and after each one.
class MotionTrailsTest : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    // The puffs are checked against handler ids such as PLAY_EFFECT_GROWING, so the effect
    // behaviours are registered before a unit moves.
    RegisterEffectBehaviours();
    gTrailsEnabled = 1;
    gApplyingStateBatch = 0;
  }
  void TearDown() override {
    // The globals outlive the fixture: the last row of the no-trails test leaves
    // gApplyingStateBatch at 1, which would silence the trails of whatever runs next.
    gTrailsEnabled = 1;
    gApplyingStateBatch = 0;
    MotionScenario::TearDown();
  }
  // Sets both the placement's altitude and the drawn one, and puts the unit in screen cell 0,
  // since a unit out of view leaves no trail. A test that wants it hidden overwrites screenCellX
  // afterwards.
  int32_t Driving(int32_t type, float x, float y, int32_t altitude = 0) {
    int32_t u = Unit(type, x, y, 0);
    gObjects[u].behaviourHandler = HandlerIdOf(TO_BASE_2);
    gPlacements[u].altitude = static_cast<int16_t>(altitude);
    gObjects[u].drawAltitude = altitude;
    gObjects[u].velocityX = gObjects[u].speed;
    gObjects[u].velocityY = 0.0f;
    gObjects[u].screenCellX = gObjects[u].screenCellY = 0;  // on screen
    return u;
  }
  // Moves the unit n times at its full speed toward +x.
  void Drive(int32_t u, int32_t n) {
    // The grid is rebuilt before each move because the previous one shifted the unit and may have
    // added puffs. The velocity is set again so that each move starts at full speed along +x,
    // whatever the last one did to it. gTerrainMover names the unit only while MoveObject runs.
    for (int32_t i = 0; i < n; ++i) {
      RebuildObjectGrid();
      gObjects[u].velocityX = gObjects[u].speed;
      gObjects[u].velocityY = 0.0f;
      gTerrainMover = u;
      MoveObject(u);
      gTerrainMover = 0;
    }
  }
  // Returns slots in ascending order, so the first entry is the lowest slot, not necessarily the
  // oldest puff.
  std::vector<int32_t> Made(int32_t resource) const {
    std::vector<int32_t> out;
    for (int32_t s = 0; s < ObjectLoopEnd(); ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == resource) out.push_back(s);
    return out;
  }
};

TEST_F(MotionTrailsTest, ATankOnDirtThrowsUpDustBehindIt) {
  LoadPaint(4, 4, {});
  int32_t dust = AddResource("Dust");
  int32_t tank = LandType("Tank", 2.0f);
  gResources[tank].groundTrail = dust + 1;
  gResources[tank].trailValue = 4;  // a short body: a trail is due on every move
  int32_t u = Driving(tank, 200.0f, 200.0f);
  Drive(u, 40);
  // Forty moves at speed 2 would take it from 200 to 280; short of 270 it was held up, and the
  // puff count would mean little.
  ASSERT_GT(gPlacements[u].x, 270.0f) << "the tank drove";
  std::vector<int32_t> puffs = Made(dust);
  // Dust is drawn at random: 40 moves at one in four give about 10 puffs, and the bounds of 3 and
  // 30 leave room for luck.
  ASSERT_GE(puffs.size(), 3u) << "about one move in four raises dust";
  EXPECT_LT(puffs.size(), 30u);
  for (int32_t e : puffs) {
    EXPECT_EQ(gPlacements[e].side, SIDE_NEUTRAL);
    EXPECT_EQ(gPlacements[e].state, STATE_GROUND_MARK);
    EXPECT_NE(gObjects[e].flags & 0x10u, 0u);
    EXPECT_EQ(gObjects[e].behaviourHandler, HandlerIdOf(PLAY_ANIMATION_EACH_TICK));
    EXPECT_LE(gPlacements[e].x, gPlacements[u].x + 4.0f) << "behind or beside the tank, not ahead";
    EXPECT_NEAR(gPlacements[e].y, 200.0f, 4.5f);
  }
}

TEST_F(MotionTrailsTest, ABoatLeavesAWakeAtItsStern) {
  std::vector<std::string> rows(40, std::string(40, '~'));
  LoadPaint(4, 4, rows);
  int32_t wake = AddResource("Wake");
  int32_t boat = SeaType("Boat", 3.0f);
  gResources[boat].wakeTrail = wake + 1;
  gResources[boat].trailValue = 20;
  int32_t u = Driving(boat, 200.0f, 300.0f);
  Drive(u, 5);
  std::vector<int32_t> puffs = Made(wake);
  ASSERT_EQ(puffs.size(), 5u) << "one wake puff per move on open water";
  for (int32_t e : puffs) {
    EXPECT_EQ(gObjects[e].behaviourHandler, HandlerIdOf(PLAY_EFFECT_GROWING));
    EXPECT_EQ(gObjects[e].medium, 2);
    EXPECT_EQ(gPlacements[e].altitude, -1);
    EXPECT_LT(gObjects[e].velocityX, 0.0f) << "drifting backward";
  }
  // The boat starts at 200 and gains 3 a move, so a puff 20 behind the first positions lies near
  // 180, below the limit of 185.
  EXPECT_LT(gPlacements[puffs[0]].x, 200.0f - 15.0f) << "20 units behind the bow";
}

TEST_F(MotionTrailsTest, APlaneLeavesPuffsAlongItsMove) {
  LoadPaint(4, 4, {});
  int32_t puff = AddResource("Puff");
  int32_t plane = LandType("Plane", 16.0f);
  gResources[plane].airTrail = puff + 1;
  gResources[plane].trailValue = 10;
  int32_t u = Driving(plane, 100.0f, 200.0f, 200);
  // Matches the drawn altitude, so the plane starts in level flight with no height change since
  // the previous draw.
  gPreviousDrawAltitude[u] = 200;
  gObjects[u].speed = gObjects[u].lastSpeed = 16.0f;  // at cruise speed
  size_t expected = 0;
  for (int32_t move = 0; move < 2; ++move) {
    float x = gPlacements[u].x;
    Drive(u, 1);
    float step = gPlacements[u].x - x;
    ASSERT_GT(step, 8.0f);
    // Worked out from the distance really covered, not the nominal speed: a step of 16 gives 16 /
    // 8 + 1 = 3 puffs, so two full moves leave 6. The cast drops the fraction.
    expected += static_cast<size_t>(step / 8.0f) + 1;
  }
  std::vector<int32_t> puffs = Made(puff);
  ASSERT_EQ(puffs.size(), expected) << "|v| / 8 + 1 puffs per move";
  for (int32_t e : puffs) {
    EXPECT_EQ(gPlacements[e].state, STATE_EFFECT);
    EXPECT_EQ(gPlacements[e].side, SIDE_NEUTRAL);
    EXPECT_EQ(gPlacements[e].altitude, 200);
    EXPECT_EQ(gObjects[e].behaviourHandler, HandlerIdOf(PLAY_ANIMATION_FAST));
  }
}

TEST_F(MotionTrailsTest, NoTrailsWhenOffOutOfViewOrWhileAStateBatchIsApplied) {
  LoadPaint(4, 4, {});
  int32_t dust = AddResource("Dust");
  int32_t puff = AddResource("Puff");
  int32_t tank = LandType("Tank", 2.0f);
  gResources[tank].groundTrail = dust + 1;
  gResources[tank].trailValue = 4;
  int32_t plane = LandType("Plane", 16.0f);
  gResources[plane].airTrail = puff + 1;
  struct Case {
    const char* what;
    // Each row departs from the working setup (trails 1, batch 0, screen cell 0) in one value
    // only, so a failure points at that condition.
    int32_t trails, batch, screenX;
  } cases[] = {{"option off", 0, 0, 0}, {"out of view", 1, 0, -1}, {"state batch", 1, 1, 0}};
  for (const Case& c : cases) {
    int32_t t = Driving(tank, 200.0f, 200.0f);
    int32_t p = Driving(plane, 200.0f, 400.0f, 150);
    gObjects[t].screenCellX = gObjects[p].screenCellX = c.screenX;
    gTrailsEnabled = c.trails;
    gApplyingStateBatch = c.batch;
    // Taken after the units are made, so only draws during the moves can change it.
    uint32_t seed = gRandomState;
    Drive(t, 40);
    Drive(p, 3);
    EXPECT_TRUE(Made(dust).empty()) << c.what;
    EXPECT_TRUE(Made(puff).empty()) << c.what;
    EXPECT_EQ(gRandomState, seed) << c.what << ": no dust, no random numbers drawn";
    // Both units go before the next row places new ones at the same starting points.
    RemoveObject(t);
    RemoveObject(p);
  }
}

TEST_F(MotionTrailsTest, AHandlerlessAnimatedLinkRunsItsFramesAndAModelLinkDoesNot) {
  LoadPaint(2, 2, {});
  // Every word holds 8, so the frame count reads as 8 wherever in the block it is taken from.
  std::vector<uint32_t> block(64, 8);  // an in-memory animation block of 8 frames
  int32_t flag = AddResource("Flag");
  gResources[flag].image.pixels = reinterpret_cast<uint16_t*>(block.data());
  int32_t tank = LandType("Tank", 2.0f);
  int32_t u = Unit(tank, 300.0f, 300.0f);
  int32_t sprite = Unit(tank, 0.0f, 0.0f), model = Unit(tank, 0.0f, 0.0f);
  for (int32_t link : {sprite, model}) {
    // Turns two ordinary units into bare links: no resource of their own and no handler, with the
    // animation reached through linkParentResource.
    gObjects[link].resourceIndex = -1;
    gObjects[link].behaviourHandler = HANDLER_NONE;
    gObjects[link].linkParentResource = flag;
    gObjects[link].imageRef = IMAGE_REF_MAIN;
    gObjects[link].frame = 0;
  }
  gPlacements[sprite].graphicWord = GRAPHIC_2DANIM;
  // Carries the animation bit as well, so testing GRAPHIC_2DANIM alone would wrongly advance this
  // link; the 3D bit has to rule it out.
  gPlacements[model].graphicWord = GRAPHIC_3D | GRAPHIC_2DANIM;
  gObjects[u].links[0] = sprite;
  gObjects[u].links[1] = model;
  gObjects[u].links[2] = gObjects[u].links[3] = -1;
  for (int32_t i = 0; i < 3; ++i) UpdateLinkSubObjects(u);
  EXPECT_EQ(gObjects[sprite].frame, 3);
  EXPECT_EQ(gObjects[model].frame, 0) << "a model link is not a sprite animation";
  for (int32_t i = 0; i < 6; ++i) UpdateLinkSubObjects(u);
  // Nine updates in all: the frame runs 3 to 7, returns to 0 and ends on 1, which is 9 modulo 8.
  EXPECT_EQ(gObjects[sprite].frame, 1) << "wraps after the eighth frame";
  // The block is a local vector, so the resource must let go of its pointer before the memory is
  // freed at the end of the test.
  gResources[flag].image.pixels = nullptr;
}

}  // namespace
