// Objects on their way out: the suicide run that blows up on its target (and
// where it must give up), its dive from the air, the wreck that picks its
// tumbling script, the canopy over a dropped unit, and the crater, splash and
// puff a falling object leaves where it hits the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "units/combat/death.h"
#include "units/combat/effect_objects.h"
#include "units/ending_handlers.h"
#include "units/combat/particle_scripts.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "world/map/terrain_test_support.h"

namespace {

constexpr float WATER_X = 2000.0f;     // inside the ocean strip, x 1920..2239
constexpr float NOPASS_X = 980.0f;     // inside the impassable strip, x 960..1023

class EndingHandlers : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    RegisterUnitBehaviours();
    LoadFilled(10, 10, [](int32_t x, int32_t) { return x >= 60 && x < 70 ? '~' : (x >= 30 && x < 32 ? 'X' : '.'); });
    FillOrderListSteps(0x64);
    StepOrderLists();
    tank = AddResource("Tank", "LAND");
    boat = AddResource("Boat", "SEA");
    jet = AddResource("Jet", "AIR");
    AddObject({tank, 1.0f, 1.0f, 0, SIDE_NEUTRAL});  // slot 0, a map object
    gResources[tank].damageStageCount = 1;
  }
  void TearDown() override {
    std::memset(gParticleScripts, 0, sizeof gParticleScripts);
    gParticleScriptCount = 0;
    gSmokeDetail = 0;
    TerrainTest::TearDown();
  }
  int32_t Unit(int32_t type, float x, float y, uint8_t side, int16_t altitude = 0) {
    int32_t o = AddObject({type, x, y, 0, side, 0, altitude});
    gObjects[o].length = 20.0f;
    gObjects[o].pointsPerStage = 10;
    gObjects[o].speed = gObjects[o].maxSpeed = gObjects[o].baseSpeed = 2.0f;
    if (type == boat) gObjects[o].medium = 2;
    RebuildObjectGrid();
    return o;
  }
  // A unit on the run at the target.
  int32_t Runner(int32_t type, float x, float y, int32_t target, int16_t altitude = 0) {
    int32_t u = Unit(type, x, y, SIDE_LOCAL, altitude);
    gObjects[u].target = target;
    gObjects[u].behaviourHandler = HANDLER_TRAVEL_AT_TARGET;
    return u;
  }
  static bool Gone(int32_t o) { return gObjects[o].behaviourHandler == HANDLER_END; }
  static bool Destroyed(int32_t o) { return gPlacements[o].side == SIDE_NEUTRAL; }
  // The live objects of a resource.
  static std::vector<int32_t> Of(int32_t resource) {
    std::vector<int32_t> out;
    for (int32_t s = 0; s < ObjectLoopEnd(); ++s)
      if (gObjects[s].resourceIndex == resource && !Gone(s)) out.push_back(s);
    return out;
  }
  int32_t tank = 0, boat = 0, jet = 0;
};

// Driven at an enemy tank, the unit closes in at its speed, then goes off
// within 16: the blast (both lengths, 20 + 12) destroys the target but not a
// tank 100 away, and the runner is gone.
TEST_F(EndingHandlers, ARunnerClosesInAndBlowsUpWithItsTarget) {
  int32_t target = Unit(tank, 800.0f, 500.0f, SIDE_OTHER);
  gObjects[target].length = 12.0f;
  int32_t bystander = Unit(tank, 800.0f, 600.0f, SIDE_OTHER);
  int32_t u = Runner(tank, 500.0f, 500.0f, target);
  EXPECT_EQ(TravelAtTargetBlastRadius(u, target), 32);
  for (int32_t t = 0; t < 40; ++t) EXPECT_EQ(RunBehaviourHandler(HANDLER_TRAVEL_AT_TARGET, u), 1);
  EXPECT_FALSE(Gone(u));
  EXPECT_EQ(gObjects[u].targetX, 800);
  EXPECT_GT(gObjects[u].velocityX, 1.9f) << "it moves at its speed toward the target";
  gPlacements[u].x = 790.0f;
  RebuildObjectGrid();
  RunBehaviourHandler(GetHandler(129), u);  // 129 runs the same body
  EXPECT_TRUE(Gone(u));
  EXPECT_TRUE(Destroyed(target));
  EXPECT_FALSE(Destroyed(bystander));
}

// Where the run cannot go on, the unit explodes where it stands, and (but
// for a stall) drops its target: each case leaves it removed in place.
TEST_F(EndingHandlers, TheRunIsSetOffWhereItCannotGoOn) {
  struct Case {
    const char* what;
    int32_t type;
    float x, tx;
    int32_t targetSide;  // -1: no target
    bool neutralRunner, stalled, dropsTarget;
  };
  const Case cases[] = {
      {"no target", 0, 500.0f, 0.0f, -1, false, false, true},
      {"a neutral target", 0, 500.0f, 700.0f, SIDE_NEUTRAL, false, false, true},
      {"a neutral runner", 0, 500.0f, 700.0f, SIDE_OTHER, true, false, true},
      {"water on the way", 0, 1800.0f, 2400.0f, SIDE_OTHER, false, false, true},
      {"impassable ground on the way", 0, 800.0f, 1200.0f, SIDE_OTHER, false, false, true},
      {"stalled", 0, 500.0f, 700.0f, SIDE_OTHER, false, true, false},
      {"a boat whose line crosses land", 1, WATER_X, 1500.0f, SIDE_OTHER, false, false, true},
  };
  float y = 200.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y += 300.0f;
    const int32_t type = c.type == 1 ? boat : tank;
    int32_t target = c.targetSide < 0 ? -1 : Unit(tank, c.tx, y, static_cast<uint8_t>(c.targetSide));
    int32_t u = Runner(type, c.x, y, target);
    if (c.neutralRunner) gPlacements[u].side = SIDE_NEUTRAL;
    if (c.stalled) gObjects[u].blockedTicks = 21;
    gObjects[u].velocityX = 1.0f;
    TravelAtTarget(u);
    EXPECT_TRUE(Gone(u));
    EXPECT_EQ(gPlacements[u].x, c.x) << "it goes off where it is";
    if (c.dropsTarget) { EXPECT_EQ(gObjects[u].target, -1); }
  }
  // A boat with open water to its target runs on.
  int32_t prey = Unit(boat, WATER_X, 2500.0f, SIDE_OTHER);
  int32_t u = Runner(boat, WATER_X, 1500.0f, prey);
  TravelAtTarget(u);
  EXPECT_FALSE(Gone(u));
  EXPECT_NEAR(std::hypot(gObjects[u].velocityX, gObjects[u].velocityY), 2.0f, 1e-3f);
  // So does one whose target is of ARMOR class 69, reached across the shore.
  int32_t quay = Unit(AddResource("Quay", "BUILDING", 69), 1500.0f, 2800.0f, SIDE_OTHER);
  int32_t raider = Runner(boat, WATER_X, 2800.0f, quay);
  TravelAtTarget(raider);
  EXPECT_FALSE(Gone(raider));
}

// From the air above a ground target within its altitude, the unit dives:
// pitch + 10, speeds + 0.5, and the altitude falls by (altitude - target's) /
// int(d / speed) a tick; a unit with no speed comes down in one step and goes
// off instead of dividing by zero.
TEST_F(EndingHandlers, AnAircraftDivesOntoAGroundTarget) {
  int32_t target = Unit(tank, 700.0f, 500.0f, SIDE_OTHER);
  int32_t u = Runner(jet, 500.0f, 500.0f, target, 300);
  gObjects[u].homeBehaviour = 1;
  gObjects[u].speed = gObjects[u].baseSpeed = gObjects[u].maxSpeed = 10.0f;
  TravelAtTarget(u);
  EXPECT_FALSE(Gone(u));
  EXPECT_EQ(gPlacements[u].pitch, 10);
  EXPECT_FLOAT_EQ(gObjects[u].speed, 10.5f);
  EXPECT_FLOAT_EQ(gObjects[u].maxSpeed, 10.5f);
  EXPECT_FLOAT_EQ(gObjects[u].baseSpeed, 10.5f);
  EXPECT_EQ(gPlacements[u].altitude, 300 - 300 / 19);  // n = int(200 / 10.5)

  int32_t still = Runner(jet, 500.0f, 900.0f, Unit(tank, 530.0f, 900.0f, SIDE_OTHER), 50);
  gObjects[still].homeBehaviour = 1;
  gObjects[still].speed = -0.5f;
  TravelAtTarget(still);
  EXPECT_TRUE(Gone(still));
  EXPECT_EQ(gPlacements[still].altitude, 0);
}

// The wreck's script: "BlowOut", or for a type with FRAGFLAGS 0x200 a flip
// by the side it was turning to (either way within 64); the wreck keeps its
// own handler, altitude 0. Without the script the wreck is killed.
TEST_F(EndingHandlers, AWreckPicksItsTumbleAndRunsIt) {
  const char* names[] = {"First", "BlowOut", "FlipLeft", "FlipRight"};
  for (int32_t s = 0; s < 4; ++s) {
    std::strncpy(gParticleScripts[s].name, names[s], PARTICLE_NAME_SIZE - 1);
    gParticleScripts[s].opcode[0] = POP_WAIT;
    gParticleScripts[s].operand[0] = 1000.0f;
  }
  gParticleScriptCount = 4;
  int32_t flipper = AddResource("Flipper", "LAND");
  gResources[flipper].fragFlags = 0x200;
  struct Case {
    int32_t type, turn;
    std::vector<int32_t> scripts;
  };
  const Case cases[] = {
      {tank, 500, {1}}, {flipper, 500, {3}}, {flipper, -500, {2}}, {flipper, 30, {2, 3}}, {flipper, -64, {2, 3}},
  };
  for (const Case& c : cases) {
    int32_t w = Unit(c.type, 500.0f, 500.0f, SIDE_NEUTRAL, 40);
    gPlacements[w].heading = 1000;
    gPlacements[w].desiredHeading = 1000 + c.turn;
    gObjects[w].behaviourHandler = HandlerIdOf(ANIMATE_DESTROYED_WRECK);
    gObjects[w].speed = 3.0f;
    EXPECT_EQ(AnimateDestroyedWreck(w), 1);
    EXPECT_NE(std::find(c.scripts.begin(), c.scripts.end(), gObjects[w].particleScript), c.scripts.end())
        << "type " << c.type << " turn " << c.turn << " got " << gObjects[w].particleScript;
    EXPECT_EQ(gObjects[w].behaviourHandler, HandlerIdOf(ANIMATE_DESTROYED_WRECK));
    EXPECT_EQ(gPlacements[w].altitude, 0);
    EXPECT_EQ(gObjects[w].particlePc, 0);
    EXPECT_EQ(gObjects[w].speed, 0.0f) << "the particle motion starts cleared";
  }

  // Later ticks run the script (its wait is taken) and, with smoke on and
  // in view, raise a quarter-size "BigBillow" every 8th tick.
  int32_t billow = AddResource("BigBillow");
  gSmokeDetail = 1;
  int32_t w = Unit(tank, 700.0f, 700.0f, SIDE_NEUTRAL);
  gObjects[w].behaviourHandler = HandlerIdOf(ANIMATE_DESTROYED_WRECK);
  AnimateDestroyedWreck(w);
  for (int32_t t = 0; t < 16; ++t) RunBehaviourHandler(gObjects[w].behaviourHandler, w);
  EXPECT_GT(gObjects[w].particlePc, 0);
  EXPECT_GT(gObjects[w].particleWait, 900);
  std::vector<int32_t> puffs = Of(billow);
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_FLOAT_EQ(gObjects[puffs[0]].scale, 0.25f);
  EXPECT_EQ(gObjects[puffs[0]].behaviourHandler, HandlerIdOf(RISE_AND_DRIFT));

  std::memset(gParticleScripts, 0, sizeof gParticleScripts);
  int32_t lost = Unit(tank, 900.0f, 900.0f, SIDE_NEUTRAL);
  AnimateDestroyedWreck(lost);
  EXPECT_TRUE(Gone(lost)) << "no script to run: the wreck goes";
}

// The canopy hangs 20 above its owner (y - 20) at the owner's altitude while
// the owner is in the air; once the owner is down its collapse row ends (the
// data keeps no row 1, so at once) and the canopy goes; without an owner too.
TEST_F(EndingHandlers, TheCanopyFollowsItsOwnerDown) {
  int32_t chute = AddResource("Parachute");
  int32_t trooper = Unit(tank, 600.0f, 600.0f, SIDE_LOCAL, 150);
  int32_t canopy = AddObject({chute, 0.0f, 0.0f, 0, SIDE_NEUTRAL});
  gObjects[canopy].creationTag = static_cast<int32_t>(gObjects[trooper].uniqueId);
  gObjects[canopy].behaviourHandler = HandlerIdOf(DESCEND_BY_PARACHUTE);
  for (int32_t t = 0; t < 3; ++t) {
    gPlacements[trooper].x += 1.0f;
    gPlacements[trooper].altitude = static_cast<int16_t>(gPlacements[trooper].altitude - 10);
    EXPECT_EQ(RunBehaviourHandler(gObjects[canopy].behaviourHandler, canopy), 1);
    EXPECT_EQ(gPlacements[canopy].x, gPlacements[trooper].x);
    EXPECT_EQ(gPlacements[canopy].y, 580.0f);
    EXPECT_EQ(gPlacements[canopy].altitude, gPlacements[trooper].altitude);
  }
  EXPECT_FALSE(Gone(canopy));
  gPlacements[trooper].altitude = 0;
  DescendByParachute(canopy);
  EXPECT_TRUE(Gone(canopy));

  int32_t orphan = AddObject({chute, 0.0f, 0.0f, 0, SIDE_NEUTRAL});
  gObjects[orphan].creationTag = 0x7654321;
  DescendByParachute(orphan);
  EXPECT_TRUE(Gone(orphan));
}

// A falling object with FRAGFLAGS 0x8 reaching the ground: a crater on land
// (FadeAfterDelay, altitude -1, state 10), a splash on water
// (PlayAnimationEachTick, altitude -2), nothing on impassable ground, above
// altitude 1, while carried or for a type that makes no marks; in view a
// "MultiPuff" (PlayEffectOnce, altitude at least 1, phase 1, flag 0x20, an
// eighth of the velocity) in each case; out of view neither.
TEST_F(EndingHandlers, AGroundHitLeavesItsMarkAndAPuff) {
  int32_t shell = AddResource("Shell");
  gResources[shell].fragFlags = 0x8;
  int32_t dud = AddResource("Dud");
  int32_t crater = AddResource("Crater"), splash = AddResource("Splash"), puff = AddResource("MultiPuff");
  struct Case {
    const char* what;
    int32_t type;
    float x;
    int16_t altitude;
    bool carried, outOfView;
    int32_t mark;  // 0 none
  };
  const Case cases[] = {
      {"land", shell, 500.0f, 0, false, false, crater},
      {"water", shell, WATER_X, 1, false, false, splash},
      {"impassable", shell, NOPASS_X, 0, false, false, 0},
      {"high", shell, 500.0f, 2, false, false, 0},
      {"carried", shell, 500.0f, 0, true, false, 0},
      {"no marks", dud, 500.0f, 0, false, false, 0},
      {"out of view", shell, 500.0f, 0, false, true, 0},
  };
  float y = 100.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y += 200.0f;
    const size_t craters = Of(crater).size(), splashes = Of(splash).size(), puffs = Of(puff).size();
    int32_t o = AddObject({c.type, c.x, y, 0, SIDE_LOCAL, 0, c.altitude});
    gObjects[o].velocityX = 8.0f;
    if (c.carried) gObjects[o].carrier = 1;
    if (c.outOfView) gObjects[o].screenCellX = -1;
    SpawnGroundHitEffect(o);
    std::vector<int32_t> cs = Of(crater), ss = Of(splash), ps = Of(puff);
    EXPECT_EQ(cs.size() - craters, c.mark == crater ? 1u : 0u);
    EXPECT_EQ(ss.size() - splashes, c.mark == splash ? 1u : 0u);
    ASSERT_EQ(ps.size() - puffs, c.outOfView ? 0u : 1u);
    if (c.mark != 0) {
      int32_t m = c.mark == crater ? cs.back() : ss.back();
      EXPECT_EQ(gPlacements[m].x, c.x);
      EXPECT_EQ(gPlacements[m].side, SIDE_NEUTRAL);
      EXPECT_EQ(gPlacements[m].state, STATE_CRATER);
      EXPECT_EQ(gPlacements[m].altitude, c.mark == crater ? -1 : -2);
      EXPECT_EQ(gObjects[m].behaviourHandler,
                HandlerIdOf(c.mark == crater ? FADE_AFTER_DELAY : PLAY_ANIMATION_EACH_TICK));
    }
    if (c.outOfView) continue;
    const int32_t p = ps.back();
    EXPECT_EQ(gObjects[p].behaviourHandler, HandlerIdOf(PLAY_EFFECT_ONCE));
    EXPECT_EQ(gPlacements[p].altitude, c.altitude < 1 ? 1 : c.altitude);
    EXPECT_EQ(gObjects[p].phaseCounter, 1);
    EXPECT_NE(gObjects[p].flags & OBJ_FLAG_IMPACT_MARK, 0u);
    EXPECT_FLOAT_EQ(gObjects[p].velocityX, 1.0f);
  }
}

}  // namespace
