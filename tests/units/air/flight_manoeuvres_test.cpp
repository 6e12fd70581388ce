// Flight manoeuvres: the loop's altitude profile and the crash of a loop
// begun too low, the veer pair that avoids a mid-air collision, the ground
// units' evasion by health, the key that starts one manoeuvre per press, the
// computer's free decoy against the player's paid one, and the climb to the
// cruise altitude.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/angles.h"
#include "platform/input.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/map/terrain_test_support.h"
#include "world/unit_motion.h"
#include "world/world_tick.h"

namespace {

// Keys, the net mode and the manoeuvre override live in globals that outlast a single test, so the
// fixture resets them both before and after each one. Tests call the behaviour functions directly
// instead of running the world tick, so whatever a tick would do between calls has to be set by
// hand.
class FlightTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    LoadPaint(10, 10, std::vector<std::string>(10, std::string(10, '.')));
    OsResetEventsForTest();
    ClearInputState();
    OsSetFocusForTest(1);
    gAppActive = 1;
    gNetMode = 0;
    gManoeuvreOverride = 0;
    fighter_ = AddResource("Fighter", "AIR", 3);
    tank_ = AddResource("Tank", "LAND", 3);
    gResources[tank_].speed = 2.0f;
    AddResource("Bullet", "SMALLBULLET");
  }
  void TearDown() override {
    Key(VK_F2, false);
    OsResetEventsForTest();
    ClearInputState();
    gNetMode = 0;
    gManoeuvreOverride = 0;
    TerrainTest::TearDown();
  }
  // Posting only queues the event; dispatching straight away lets the next statement in a test
  // already see the key as down or up.
  static void Key(int32_t vk, bool down) {
    OsPostEvent(OsEvent{down ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP, vk, 0, 0, 0, 0});
    DispatchMessages();
  }
  // Makes a plane already at full speed and waiting for orders. homeBehaviour 1 marks a plane;
  // tests that need a helicopter overwrite it with 2.
  int32_t Plane(float x, float y, int16_t altitude, uint8_t side = SIDE_LOCAL) {
    int32_t p = AddObject({fighter_, x, y, 0, side, 0, altitude});
    gObjects[p].homeBehaviour = 1;
    gObjects[p].speed = gObjects[p].maxSpeed = 8.0f;
    gObjects[p].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    return p;
  }
  int32_t fighter_ = 0, tank_ = 0;
};

TEST_F(FlightTest, ALoopClimbs506AndDives728AndCrashesWhenBegunBelow233) {
  int32_t p = Plane(1600.0f, 1600.0f, 600);
  // The loop returns to savedHandler when it ends, so a directly installed loop needs this set
  // first.
  gObjects[p].savedHandler = HANDLER_WAIT_FOR_ORDERS;
  InstallBehaviourHandler(p, HandlerIdOf(LOOPING));
  gObjects[p].phaseCounter = 0;
  // Two steps a tick: the first three ticks climb 9 + 9 each.
  Looping(p);
  EXPECT_EQ(gPlacements[p].altitude, 618);
  for (int32_t t = 1; t < 32; ++t) Looping(p);
  EXPECT_EQ(gPlacements[p].altitude, 600 + 506) << "the climb, 64 steps";
  // Each step pitches the nose by 32, so 64 steps make 2048, half of the 4096 units in a full
  // turn: the plane is upside down at the top.
  EXPECT_EQ(gPlacements[p].pitch, -32 * 64);
  for (int32_t t = 0; t < 32; ++t) Looping(p);
  EXPECT_EQ(gPlacements[p].altitude, 600 + 506 - 728) << "the dive, 64 more";
  Looping(p);
  EXPECT_TRUE(RunsBehaviour(p, WAIT_FOR_ORDERS)) << "handed back at step 129";
  EXPECT_EQ(gObjects[p].phaseCounter, 1);
  EXPECT_EQ(gPlacements[p].pitch, 0);

  // A full loop loses 728 - 506 = 222 units. From 233 it ends at 11 and survives; from 232 it
  // would reach 10, which already counts as a crash.
  const struct {
    int16_t start;
    bool crashes;
  } rows[] = {{233, false}, {232, true}, {60, true}};
  for (const auto& r : rows) {
    int32_t q = Plane(2000.0f, 1600.0f, r.start);
    gObjects[q].savedHandler = HANDLER_WAIT_FOR_ORDERS;
    InstallBehaviourHandler(q, HandlerIdOf(LOOPING));
    // A complete loop takes 65 calls, so 70 leaves room for it, while the handler check stops
    // early on a crash or a hand-back.
    for (int32_t t = 0; t < 70 && RunsBehaviour(q, LOOPING); ++t) Looping(q);
    const bool crashed = gObjects[q].behaviourHandler == HANDLER_END;
    EXPECT_EQ(crashed, r.crashes) << "begun at " << r.start;
    if (r.crashes) { EXPECT_EQ(gPlacements[q].side, SIDE_NEUTRAL) << "a wreck belongs to nobody"; }
    if (!r.crashes) { EXPECT_EQ(gPlacements[q].altitude, r.start + 506 - 728); }
  }
}

TEST_F(FlightTest, TwoPlanesAboutToCollideVeerApart) {
  // The second 40 units from the first at bearing 2000.
  int32_t a = Plane(1600.0f, 1600.0f, 200);
  // Sets gCurrentAngleRadians, which the next line reads, so it must come first. Y is subtracted
  // because map y grows downward: bearing 2000, just short of the half turn at 2048, puts the
  // second plane near (1560, 1597).
  SetCurrentAngle(2000);
  int32_t b = Plane(1600.0f + 40.0f * std::cos(gCurrentAngleRadians), 1600.0f - 40.0f * std::sin(gCurrentAngleRadians), 200);
  EXPECT_EQ(AvoidMidAirCollision(a), 1);
  EXPECT_TRUE(RunsBehaviour(a, PLANE_VEER_RIGHT));
  EXPECT_EQ(gObjects[a].phaseCounter2, 682);
  EXPECT_EQ(gObjects[a].savedHandler, HANDLER_WAIT_FOR_ORDERS);
  EXPECT_EQ(AvoidMidAirCollision(b), 1);
  EXPECT_TRUE(RunsBehaviour(b, PLANE_VEER_LEFT)) << "it sees the first at bearing 4048";
  // A veer begun by the avoidance lasts 16 ticks, turning right all along.
  int32_t start = gPlacements[a].heading;
  int32_t ticks = 0;
  // The cap of 100 keeps a veer that never hands back from hanging the test.
  while (RunsBehaviour(a, PLANE_VEER_RIGHT) && ticks < 100) {
    PlaneVeerRight(a);
    ++ticks;
  }
  EXPECT_EQ(ticks, 17) << "16 steps of turning, then the hand-back";
  EXPECT_TRUE(RunsBehaviour(a, WAIT_FOR_ORDERS));
  EXPECT_NE(gPlacements[a].heading, start);
  // At another altitude, or in the same formation, there is nothing to avoid.
  int32_t c = Plane(3000.0f, 3000.0f, 200), d = Plane(3030.0f, 3000.0f, 210);
  EXPECT_EQ(AvoidMidAirCollision(c), 0);
  gPlacements[d].altitude = 200;
  gObjects[c].formationId = gObjects[d].formationId = 7;
  gObjects[d].formationKind = 2;
  EXPECT_EQ(AvoidMidAirCollision(c), 0);
}

TEST_F(FlightTest, AGroundUnitThatCannotWinRunsAwayByItsHealth) {
  int32_t heli = Plane(1700.0f, 1600.0f, 60, SIDE_OTHER);
  gObjects[heli].homeBehaviour = 2;
  const struct {
    int32_t health;
    bool runs;
  } rows[] = {{30, true}, {60, true}, {95, false}, {100, false}};
  for (const auto& r : rows) {
    int32_t t = AddObject({tank_, 1600.0f, 1600.0f, 0, SIDE_LOCAL});
    ObjectRecord& o = gObjects[t];
    o.speed = o.maxSpeed = 2.0f;
    o.behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    o.totalHitPoints = o.pointsPerStage = 100;
    // With 100 points in total, the damage is the remainder: health 30 means 70 points of damage.
    // The rows place the limit for running somewhere between 60 and 95 percent.
    o.damagePoints = 100 - r.health;
    o.threatState = 3;
    o.threatSource = heli;
    EXPECT_EQ(ChooseDogfightManoeuvre(t), r.runs ? 1 : 0) << r.health << "%";
    EXPECT_EQ(RunsBehaviour(t, RUN_AWAY), r.runs) << r.health << "%";
    if (!r.runs) continue;
    // While the unit flees, replacedBy holds its pursuer's index; it returns to -1 when the flight
    // ends.
    EXPECT_EQ(o.replacedBy, heli);
    // It drives away from the helicopter while it is chased.
    gObjects[heli].target = t;
    RunAway(t);
    EXPECT_NEAR(gPlacements[t].desiredHeading, 2048, 2) << "away from the pursuer to the east";
    // The velocity is still positive, so the tank at first creeps east, toward the helicopter,
    // until its heading has come round.
    EXPECT_NEAR(o.velocityX, 2.0f / 3.0f, 1e-3f) << "a third of its speed while it turns";
    for (int32_t i = 0; i < 200 && gPlacements[t].heading != gPlacements[t].desiredHeading; ++i) RunAway(t);
    EXPECT_NEAR(o.velocityX, -2.0f, 1e-3f) << "full speed once it faces away";
    // The pursuer turns elsewhere: it stops and goes back to waiting.
    gObjects[heli].target = 0;
    RunAway(t);
    EXPECT_TRUE(RunsBehaviour(t, WAIT_FOR_ORDERS));
    EXPECT_EQ(o.velocityX, 0.0f);
    EXPECT_EQ(o.replacedBy, -1);
    KillObject(t);
  }
}

TEST_F(FlightTest, OneKeyPressStartsOneLoopAndOnlyForASelectedPlane) {
  int32_t p = Plane(1600.0f, 1600.0f, 400);
  Key(VK_F2, true);
  // The refusal does not use up the press: once the plane is selected, the same held key starts
  // the loop.
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 0) << "not selected";
  gObjects[p].selectionMark = 1;
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 1);
  EXPECT_TRUE(RunsBehaviour(p, LOOPING));
  EXPECT_EQ(gObjects[p].engageCooldown, 10);
  // The tick notes the key after the behaviours ran; the loop ends while the
  // key is still held, and no second loop follows.
  gManoeuvreOverride = 1;
  InstallBehaviourHandler(p, HANDLER_WAIT_FOR_ORDERS);
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 0);
  Key(VK_F2, false);
  gManoeuvreOverride = 0;
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 0);
  Key(VK_F2, true);
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 1) << "pressed again";
  // A helicopter never loops.
  int32_t h = Plane(2000.0f, 1600.0f, 400);
  gObjects[h].homeBehaviour = 2;
  // F2 is still down and the override is clear, so only homeBehaviour 2 can account for the
  // refusal.
  gObjects[h].selectionMark = 1;
  EXPECT_EQ(ChooseDogfightManoeuvre(h), 0);
}

TEST_F(FlightTest, TheComputersDecoyIsFreeThePlayersCostsFifty) {
  gSideSupply[0] = 50;
  int32_t p = Plane(1600.0f, 1600.0f, 400);
  gObjects[p].selectionMark = 1;
  Key(VK_F4, true);
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 1) << "a key press is a manoeuvre even when it buys nothing";
  EXPECT_EQ(gSideSupply[0], 50) << "50 is not more than the price";
  gSideSupply[0] = 51;
  gObjects[p].engageCooldown = 0;
  // With no tick in between, gManoeuvreOverride is still 0 and the held F4 counts as a press
  // again. Now 51 exceeds the price of 50, leaving 1.
  EXPECT_EQ(ChooseDogfightManoeuvre(p), 1);
  EXPECT_EQ(gSideSupply[0], 1);
  Key(VK_F4, false);
  // Taken after the paid decoy, so that only an object added by the free one can raise the end.
  int32_t before = ObjectLoopEnd();
  gObjects[p].selectionMark = 0;
  gObjects[p].engageCooldown = 0;
  EXPECT_TRUE(ReleaseFreeDecoy(p));
  EXPECT_EQ(gSideSupply[0], 1) << "the computer's decoy costs nothing";
  EXPECT_GT(ObjectLoopEnd(), before);
}

TEST_F(FlightTest, FlyingObjectsClimbAndSinkTowardTheirCruiseAltitude) {
  int32_t p = Plane(1600.0f, 1600.0f, 100);
  gObjects[p].cruiseAltitude = 105;
  // The climb is 2 units a call, with the last step cut from 2 to 1 to stop at 105.
  const int16_t climb[] = {102, 104, 105, 105};
  for (int16_t want : climb) {
    EXPECT_EQ(AdjustFlightAltitude(p), 1);
    EXPECT_EQ(gPlacements[p].altitude, want);
  }
  gObjects[p].cruiseAltitude = 98;
  AdjustFlightAltitude(p);
  // Sinking is faster, 4 units a call: 105 to 101, then 97 would overshoot and is held at 98.
  EXPECT_EQ(gPlacements[p].altitude, 101);
  AdjustFlightAltitude(p);
  EXPECT_EQ(gPlacements[p].altitude, 98) << "never past it";
  // Altitude 1 already counts as the ground, even though the cruise altitude is still 98.
  gPlacements[p].altitude = 1;
  EXPECT_EQ(AdjustFlightAltitude(p), 0) << "on the ground";
}

}  // namespace
