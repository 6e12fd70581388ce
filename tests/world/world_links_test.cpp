// What the world tick and the order paths hear from the units above them for
// a soldier with nothing to do: no formation to follow, no animation to run,
// and unloading or leaving a transport clears its links; and the world trace.
#include <gtest/gtest.h>

#include "world/combat.h"
#include "world/deliveries.h"
#include "world/effects.h"
#include "world/objects/resource_record.h"
#include "world/transports.h"
#include "world/unit_groups.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_switches.h"
#include "world/world_trace.h"
#include "world_fixture.h"

namespace {

class WorldLinksTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetWorldSwitches();
  }
};

TEST_F(WorldLinksTest, AnIdleUnitsAnswers) {
  int32_t r = AddResource("Soldier", "LAND", 1);
  int32_t u = AddObject({r, 10.0f, 10.0f});
  EXPECT_FALSE(FollowFormation(u));
  EXPECT_EQ(StepFiringAnimation(u), 1);
  EXPECT_EQ(StepAnimationToIdle(u), 1);
  gObjects[u].carrier = 5;
  gObjects[u].assignedTransport = 6;
  UnloadPassenger(u);
  LeaveAssignedTransport(u);
  EXPECT_EQ(gObjects[u].carrier, 0);
  EXPECT_EQ(gObjects[u].assignedTransport, 0);
}

TEST_F(WorldLinksTest, TheTraceCount) {
  gWorldTraceOn = 1;
  for (int32_t i = 0; i < WORLD_TRACE_SIZE + 5; ++i) TraceWorldStep("x");
  EXPECT_EQ(gWorldTraceCount, WORLD_TRACE_SIZE);
}

}  // namespace
