// Scenario worlds for the motion tests: a writer-made map (TerrainTest),
// the unit behaviours registered, free order lists, and units made like the
// mission's (footprint, speed, a standing handler). Ticks run through the
// real world tick; orders go through IssueOrder.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/objects/object_grid.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/unit_services.h"
#include "world/world_tick.h"
#include "world/map/terrain_test_support.h"

class MotionScenario : public TerrainTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A land unit (HARD_DIRT and road 1.0, water and NOPASS 0) or a ship
  // (OCEAN and beach 1.0, land 0).
  int32_t LandType(const char* name, float speed);
  int32_t SeaType(const char* name, float speed);
  int32_t Unit(int32_t type, float x, float y, int32_t heading = 0, uint8_t side = SIDE_LOCAL);
  void Order(int32_t unit, int32_t x, int32_t y, int32_t order = ORDER_MOVE, int32_t target = 0);
  void Ticks(int32_t n);
  float DistanceTo(int32_t unit, float x, float y) const;
  bool Standing(int32_t unit) const;

 private:
  BehaviourHandler savedFollowPath_ = nullptr;
};

// Until the path following has its own body: steer to the next waypoint at
// full speed and hand back to the saved handler there.
int32_t FollowWaypointForTests(int32_t obj);
