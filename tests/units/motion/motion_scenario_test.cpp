// Units moving through the real world tick on writer-made maps: crossing
// units side-step and both arrive, a crowd ordered to one point ends spread
// out without overlapping, an attack move stops at its weapon range, and a
// blocked tank side-steps toward the open side.
#include <gtest/gtest.h>

#include <cmath>

#include "units/motion_scenario_support.h"
#include "units/motion/proximity.h"
#include "units/motion/travel_moves.h"
#include "units/motion/unit_contact.h"
#include "units/unit_services.h"
#include "world/objects/object_motion.h"

namespace {

// The footprints as they stand now (stored bounds of a unit at rest are
// refreshed only every 32 ticks).
bool Overlap(int32_t a, int32_t b) {
  float p[4], q[4];
  ComputeObjectBoundsInto(a, p);
  ComputeObjectBoundsInto(b, q);
  return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
}

class MotionScenarioTest : public MotionScenario {};

TEST_F(MotionScenarioTest, TwoUnitsCrossingSideStepAndBothArrive) {
  LoadPaint(3, 3, {});
  int32_t tank = LandType("Tank", 2.0f);
  // A drives east along y 480, B north along x 480; they meet in the middle.
  int32_t a = Unit(tank, 200.0f, 480.0f, 0);
  int32_t b = Unit(tank, 480.0f, 760.0f, 1024);
  Order(a, 760, 480);
  Order(b, 480, 200);
  float closest = 1.0e9f;
  bool detoured = false;
  for (int32_t t = 0; t < 600; ++t) {
    Ticks(1);
    closest = std::fmin(closest, std::hypot(gPlacements[a].x - gPlacements[b].x, gPlacements[a].y - gPlacements[b].y));
    detoured = detoured || RunsBehaviour(a, FOLLOW_PATH_BEHAVIOUR) || RunsBehaviour(b, FOLLOW_PATH_BEHAVIOUR) ||
               gObjects[a].handlerHold != 0 || gObjects[b].handlerHold != 0;
  }
  EXPECT_TRUE(detoured) << "one of them gave way or swerved";
  EXPECT_LT(DistanceTo(a, 760.0f, 480.0f), 8.0f) << gPlacements[a].x << " " << gPlacements[a].y;
  EXPECT_LT(DistanceTo(b, 480.0f, 200.0f), 8.0f) << gPlacements[b].x << " " << gPlacements[b].y;
  EXPECT_TRUE(Standing(a));
  EXPECT_TRUE(Standing(b));
  EXPECT_GE(closest, 8.0f) << "they never drove through each other";
}

TEST_F(MotionScenarioTest, ACrowdOrderedToOnePointEndsSpreadOut) {
  LoadPaint(4, 4, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t units[20];
  for (int32_t i = 0; i < 20; ++i) {
    float x = 160.0f + static_cast<float>(i % 5) * 40.0f, y = 160.0f + static_cast<float>(i / 5) * 40.0f;
    units[i] = Unit(tank, x, y, 0);
  }
  // One group order: the members share a move group.
  for (int32_t u : units) {
    gObjects[u].moveGroup = 1;
    Order(u, 900, 900);
  }
  // Whenever looked at, no two footprints overlap.
  for (int32_t k = 0; k < 8; ++k) {
    Ticks(250);
    for (int32_t i = 0; i < 20; ++i)
      for (int32_t j = i + 1; j < 20; ++j)
        EXPECT_FALSE(Overlap(units[i], units[j])) << i << " with " << j << " at tick " << gTickCount;
  }
  // The crowd has settled around the point; a few units may still be working
  // round its edge (they stop only within 128 of the point on both axes).
  int32_t standing = 0;
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(DistanceTo(units[i], 900.0f, 900.0f), 400.0f) << "it came to the point";
    if (Standing(units[i])) ++standing;
  }
  EXPECT_GE(standing, 16);
  // Spread out: no unit stands on the point's neighbour.
  int32_t close = 0;
  for (int32_t i = 0; i < 20; ++i)
    for (int32_t j = i + 1; j < 20; ++j)
      if (std::hypot(gPlacements[units[i]].x - gPlacements[units[j]].x,
                     gPlacements[units[i]].y - gPlacements[units[j]].y) < 16.0f)
        ++close;
  EXPECT_EQ(close, 0);
}

TEST_F(MotionScenarioTest, AnAttackMoveStopsAtWeaponRange) {
  LoadPaint(5, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t shell = AddResource("Shell", "PROJECTILE");
  int32_t a = Unit(tank, 1300.0f, 320.0f, 2048);
  int32_t target = Unit(tank, 300.0f, 320.0f, 0, SIDE_OTHER);
  // A ground-to-ground weapon in slot 3, as the weapon choice reads it.
  gObjects[a].slotWeapon[ATTACK_GROUND_TO_GROUND] = shell;
  gObjects[a].slotRange[ATTACK_GROUND_TO_GROUND] = 300;
  gObjects[a].slotFlags[ATTACK_GROUND_TO_GROUND] = 1;
  Order(a, 300, 320, ORDER_ATTACK, target);
  Ticks(700);
  float d = DistanceTo(a, 300.0f, 320.0f);
  EXPECT_LE(d, 300.0f);
  EXPECT_GE(d, 300.0f - 2.0f * gObjects[a].maxSpeed);
  EXPECT_TRUE(Standing(a));
  EXPECT_FLOAT_EQ(gPlacements[target].x, 300.0f) << "the target stood";
}

// The stand-off point lies range short of the target on the line from the
// unit; a negative range from the data does not reach a division by zero.
TEST(StandOffPoint, RangeShortOfTheTargetAndNoDivisionAtZero) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(StandOffPoint(1000, 0, 0, 0, 300, &x, &y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(StandOffPoint(0, 0, 300, 400, 100, &x, &y));  // d 500: 60 and 80 short
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 320);
  ASSERT_TRUE(StandOffPoint(0, 0, 0, 100, -50, &x, &y));
  EXPECT_EQ(y, 150) << "a negative range puts the point beyond the target";
  x = y = 7;
  EXPECT_FALSE(StandOffPoint(5, 5, 5, 5, -50, &x, &y)) << "d = 0";
  EXPECT_EQ(x, 7);
}

}  // namespace
