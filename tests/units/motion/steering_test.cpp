// Angle differences, turn steps by altitude and distance (and the bounded
// case of a type that never turns), slowing constants and acceleration.
#include <gtest/gtest.h>

#include <cmath>

#include "net/net_services.h"
#include "world/behaviour_table.h"
#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "world/orders/order_codes.h"
#include "world/orders/queued_commands.h"
#include "world/object_test_support.h"

namespace {

// Checks the heading and speed arithmetic of the steering calls against hand-worked numbers, with
// no world tick running. Each test makes units through one helper, sets the few fields a branch
// depends on, calls one function and reads the result back from the shared object and placement
// tables. Angles count 4096 to a full turn, so 1024 is a quarter. Commands queued by a test live
// outside the object world, so they are cleared before the base class tears down.
class SteeringTest : public ObjectWorld {
 protected:
  void TearDown() override {
    ClearQueuedCommands();
    ObjectWorld::TearDown();
  }
  // The type's speed is set before the object is made from it. The heading starts at 0, which
  // later tests rely on when they expect an unturned unit.
  int32_t Unit(const char* type, int32_t armor, float maxSpeed, int16_t altitude = 0, uint8_t home = 0) {
    int32_t r = AddResource("Unit", type, armor);
    gResources[r].speed = maxSpeed;
    int32_t u = AddObject({r, 500.0f, 500.0f, 0, SIDE_LOCAL, 0, altitude});
    gObjects[u].homeBehaviour = home;
    return u;
  }
};

TEST(AngleDifference, ShortestSignedDifferences) {
  struct Row {
    int32_t a, b, difference;
  };
  // The result is b - a brought into one turn: 100 - 4000 = -3900, plus 4096 gives 196. Inputs
  // outside a turn wrap first, so 8197 counts as 5 and 3 - 5 = -2. An exact half turn keeps the
  // sign of b - a, which is why 2048 and -2048 both appear.
  const Row rows[] = {{4000, 100, 196}, {100, 4000, -196}, {0, 2048, 2048},  {-1, 0, 1},
                      {0, -4096, 0},    {-4096, 0, 0},     {8197, 3, -2},    {4096, 0, 0},
                      {2048, 0, -2048}, {1, 2050, 2049 - 4096}};
  for (const Row& r : rows) EXPECT_EQ(AngleDifference4096(r.a, r.b), r.difference) << r.a << " " << r.b;
}

TEST(AngleDifference, AlignAngleToTargetShiftsTheStoredAngle) {
  struct Row {
    int32_t angle, target, stored, answer;
  };
  // The stored angle moves by whole turns until the target is the short way round, and the answer
  // is target minus stored angle. So 10 against 4090 becomes 4106 and answers -16, while 4090
  // against 10 becomes -6 and answers 16.
  const Row rows[] = {{10, 4090, 4106, -16}, {4090, 10, -6, 16},  {-4096, 0, 0, 0},
                      {-1, 10, 4095 - 4096, 11}, {5000, 900, 904, -4}, {100, 200, 100, 100}};
  for (const Row& r : rows) {
    int32_t angle = r.angle;
    EXPECT_EQ(AlignAngleToTarget(&angle, r.target), r.answer) << r.angle;
    EXPECT_EQ(angle, r.stored) << r.angle;
  }
}

TEST_F(SteeringTest, TurnStepsGrowAsThePointComesCloseBelowAltitude10) {
  struct Row {
    int16_t altitude;
    int32_t d;
    int32_t steps;
  };
  // Speed 10: within 50 six steps, 60 four, 70 three, 80 two, farther one.
  const Row rows[] = {{5, 40, 6}, {5, 50, 6}, {5, 55, 4}, {5, 65, 3}, {5, 75, 2}, {5, 81, 1},
                      {9, 40, 6}, {10, 40, 1}, {12, 40, 1}, {0, 40, 6}};
  for (const Row& r : rows) {
    int32_t u = Unit("AIR", 7, 10.0f, r.altitude, 2);
    // Nearly half a turn away from heading 0, so there is plenty of turning left for six steps.
    gPlacements[u].desiredHeading = 2000;
    EXPECT_EQ(TurnStepsForDistance(u, r.d), r.steps) << r.altitude << " " << r.d;
  }
}

TEST_F(SteeringTest, OnTheGroundCloseByAUnitTurnsUntilAligned) {
  int32_t tank = Unit("LAND", 3, 4.0f);
  gObjects[tank].speed = 4.0f;
  gPlacements[tank].desiredHeading = 2000;
  // With distance 8 at speed 4 the step ladder does not apply: the loop runs until the heading
  // equals the desired one.
  int32_t steps = TurnStepsForDistance(tank, 8);
  EXPECT_EQ(gPlacements[tank].heading, 2000);
  EXPECT_GT(steps, 1);
}

TEST_F(SteeringTest, ATypeThatNeverTurnsStopsTheTurnLoop) {
  int32_t post = Unit("LAND", 67, 4.0f);
  gPlacements[post].desiredHeading = 1500;
  int32_t steps = TurnStepsForDistance(post, 1);
  EXPECT_EQ(gPlacements[post].heading, 0);
  // The heading can never reach 1500, so a loop that waits for alignment alone would not end; one
  // full turn of steps is the limit.
  EXPECT_LE(steps, 4096);
  // Turn rate 0 without a boost (a turret type below speed 1 in a network game).
  gNetMode = 1;
  int32_t turret = Unit("LAND", 3, 0.8f);
  gResources[gObjects[turret].resourceIndex].rotateLink = 256;
  gObjects[turret].speed = 0.5f;
  gPlacements[turret].desiredHeading = 1500;
  EXPECT_EQ(TurnStepsForDistance(turret, 0), 1);
  EXPECT_EQ(gPlacements[turret].heading, 0);
}

TEST_F(SteeringTest, SetVelocityFromHeadingFollowsTheHeading) {
  int32_t u = Unit("LAND", 3, 2.0f);
  gPlacements[u].heading = 1024;
  SetVelocityFromHeading(u);
  // Heading 1024 points toward -y. The x part is a cosine near zero and carries rounding, hence
  // the tolerance.
  EXPECT_NEAR(gObjects[u].velocityX, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(gObjects[u].velocityY, -2.0f);
  gPlacements[u].heading = 0;
  SetVelocityFromHeading(u);
  EXPECT_FLOAT_EQ(gObjects[u].velocityX, 2.0f);
}

TEST_F(SteeringTest, SlowingConstantsByKind) {
  int32_t heli = Unit("AIR", 7, 10.0f, 50, 2);
  // Close to the goal, speed is (distance + 1) x constant x top speed: 32 x 0.02 x 10 = 6.4.
  SlowDownOnArrival(heli, 31.0f);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 32.0f * 0.02f * 10.0f);
  // With another command waiting the constant rises to 0.025, so the same distance gives 8.0
  // instead of 6.4.
  QueueCommand(heli, ORDER_MOVE, 1, 1, 0);
  SlowDownOnArrival(heli, 31.0f);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 32.0f * 0.025f * 10.0f);
  gObjects[heli].speed = 7.0f;
  SlowDownOnArrival(heli, 64.0f);  // not yet close
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 7.0f);
  // A negative distance scales the current speed by 0.95 rather than using the distance: 7.0
  // becomes 6.65.
  SlowDownOnArrival(heli, -1.0f);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 0.95f * 7.0f);
  gObjects[heli].speed = 0.001f;
  // A speed this small is no longer reduced.
  SlowDownOnArrival(heli, -1.0f);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 0.001f);

  // A ground vehicle with an id keeps full speed: its travel step stops it.
  int32_t tank = Unit("LAND", 3, 3.0f);
  gObjects[tank].speed = 1.0f;
  SlowDownOnArrival(tank, 10.0f);
  EXPECT_FLOAT_EQ(gObjects[tank].speed, 3.0f);
  // Without an id: 1/62 per unit on the ground, 1/95.5 at sea with the slowing row.
  gObjects[tank].uniqueId = 0;
  // 31 / 62 is one half, so a top speed of 3 gives 1.5.
  SlowDownOnArrival(tank, 30.0f);
  EXPECT_FLOAT_EQ(gObjects[tank].speed, 31.0f * 0.016129032f * 3.0f);
  int32_t boat = Unit("SEA", 4, 4.0f);
  gObjects[boat].uniqueId = 0;
  gObjects[boat].medium = 2;
  SlowDownOnArrival(boat, 90.0f);
  EXPECT_FLOAT_EQ(gObjects[boat].speed, 91.0f * 0.010471204f * 4.0f);
  EXPECT_EQ(gObjects[boat].animationRow, 2);
  gObjects[boat].speed = 2.0f;
  // 97 / 95.5 is above 1, so the boat is still too far out and its speed stays as set.
  SlowDownOnArrival(boat, 96.0f);
  EXPECT_FLOAT_EQ(gObjects[boat].speed, 2.0f);

  // Infantry, planes, landings and slow vertical manoeuvres are left alone.
  int32_t plane = Unit("AIR", 8, 9.0f, 100, 1);
  gObjects[plane].speed = 5.0f;
  SlowDownOnArrival(plane, 10.0f);
  EXPECT_FLOAT_EQ(gObjects[plane].speed, 5.0f);
  int32_t lander = Unit("AIR", 7, 10.0f, 50, 2);
  gObjects[lander].behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  gObjects[lander].speed = 5.0f;
  SlowDownOnArrival(lander, 10.0f);
  EXPECT_FLOAT_EQ(gObjects[lander].speed, 5.0f);
  int32_t hover = Unit("AIR", 7, 10.0f, 50, 2);
  gObjects[hover].controlFlags = CONTROL_VERTICAL_MANOEUVRE;
  gObjects[hover].speed = 1.5f;
  SlowDownOnArrival(hover, 10.0f);
  EXPECT_FLOAT_EQ(gObjects[hover].speed, 1.5f);
  int32_t rifle = Unit("LAND", 1, 0.5f, 5);
  gObjects[rifle].speed = 0.3f;
  SlowDownOnArrival(rifle, 10.0f);
  EXPECT_FLOAT_EQ(gObjects[rifle].speed, 0.3f);
}

TEST_F(SteeringTest, AccelerationFromStandstillAndOnTheMove) {
  int32_t heli = Unit("AIR", 7, 4.0f, 50, 2);
  gObjects[heli].speed = 0.0f;
  gObjects[heli].lastSpeed = 0.0f;
  float vx = 4.0f, vy = -2.0f;
  // From standstill the speed becomes 1.15 and both velocity parts shrink to a quarter, which
  // keeps the direction.
  AccelerateToMaxSpeed(heli, &vx, &vy);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 1.15f);
  EXPECT_FLOAT_EQ(vx, 1.0f);
  EXPECT_FLOAT_EQ(vy, -0.5f);
  // On the move, slower than full: speed and last speed take the velocity's length.
  gObjects[heli].lastSpeed = 2.0f;
  vx = 3.0f;
  vy = 0.0f;
  // The velocity's length 3 replaces the last speed of 2, and the new speed is 3 x 1.15 = 3.45,
  // still below the top speed of 4.
  AccelerateToMaxSpeed(heli, &vx, &vy);
  EXPECT_FLOAT_EQ(gObjects[heli].lastSpeed, 3.0f);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 3.0f * 1.15f);
  gObjects[heli].speed = 3.9f;
  vx = 4.0f;  // at full speed already: the length is not taken
  // 3.9 x 1.15 = 4.485 exceeds the type's speed, so the cap decides the result.
  AccelerateToMaxSpeed(heli, &vx, &vy);
  EXPECT_FLOAT_EQ(gObjects[heli].speed, 4.0f);  // capped
  // A ground unit with an id runs at full speed at once; a plane is left alone.
  int32_t tank = Unit("LAND", 3, 3.0f);
  gObjects[tank].speed = 0.5f;
  AccelerateToMaxSpeed(tank, &vx, &vy);
  EXPECT_FLOAT_EQ(gObjects[tank].speed, 3.0f);
  int32_t plane = Unit("AIR", 8, 9.0f, 100, 1);
  gObjects[plane].speed = 2.0f;
  AccelerateToMaxSpeed(plane, &vx, &vy);
  EXPECT_FLOAT_EQ(gObjects[plane].speed, 2.0f);
}

}  // namespace
