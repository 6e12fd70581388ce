// A jammer in the real tick: an enemy unit ahead of it within its sight is
// jammed (its sight cut to a quarter) and stays jammed while the jammer
// stands there; once the jammer is gone the unit recovers.
#include <gtest/gtest.h>

#include "units/motion_scenario_support.h"
#include "world/paths/pass_grid.h"
#include "world/objects/object_remove.h"

namespace {

class JammerScenario : public MotionScenario {};

TEST_F(JammerScenario, JamsAnEnemyInRangeAndReleasesItWhenGone) {
  LoadPaint(3, 3, std::vector<std::string>(30, std::string(30, '.')));
  CreatePassGrid();
  const int32_t jammerType = LandType("Jammer", 1.0f);
  gResources[jammerType].armor = 27;
  const int32_t tankType = LandType("Tank", 1.5f);
  gResources[tankType].visualRange = 400;
  const int32_t gun = AddResource("Gun", "SMALLBULLET");
  const int32_t jammer = Unit(jammerType, 150.0f, 480.0f, 0);
  gObjects[jammer].detectionRange = 300;
  gObjects[jammer].flags |= OBJ_FLAG_RADAR_SCAN;  // a standing jammer keeps scanning
  const int32_t near = Unit(tankType, 420.0f, 480.0f, 0, SIDE_OTHER);
  const int32_t far = Unit(tankType, 850.0f, 480.0f, 0, SIDE_OTHER);
  for (int32_t t : {near, far}) {
    gObjects[t].slotWeapon[2] = gun;
    gObjects[t].detectionRange = 400;
  }
  Ticks(5);
  EXPECT_GT(gObjects[near].jamTicks, 170);
  EXPECT_EQ(gObjects[near].detectionRange, 100) << "a quarter of its sight";
  EXPECT_EQ(gObjects[far].jamTicks, 0) << "out of range";
  for (int32_t t = 0; t < 400; ++t) {
    Ticks(1);
    ASSERT_GT(gObjects[near].jamTicks, 0) << "jammed again before it recovers, tick " << t;
  }
  KillObject(jammer);
  Ticks(200);
  EXPECT_EQ(gObjects[near].jamTicks, 0);
  EXPECT_EQ(gObjects[near].detectionRange, 400) << "its sight is back";
}

}  // namespace
