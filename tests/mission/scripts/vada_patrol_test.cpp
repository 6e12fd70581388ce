// The scripts' patrol routes: points gathered by MAKE_PATROL_PATH become a
// stored route that ADD_UNIT_TO_PATROL orders the unit onto (order 2 naming
// the route), as given or around the unit's position; a failed path and a
// missing unit give no order.
#include <gtest/gtest.h>

#include "mission/vada_test_world.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/paths/waypoint_lists.h"

namespace {

// Each test hands script lines to one unit through RunAll and then reads two places: the order
// lists, for the order the unit received, and slot S of gVadaSlots.patrolPath, where points gather
// until an order uses them. An order carries the number of a waypoint list in its x field, so the
// tests follow that number through GetWaypointList to the stored coordinates.
constexpr int32_t S = 9;

class VadaPatrol : public VadaFixture {
 public:
  void SetUp() override {
    VadaFixture::SetUp();
    ClearWaypointLists();
    FillOrderListSteps(0x64);
    StepOrderLists();
    // The position is the origin for relative points, so the expected numbers of that test depend
    // on 100, 100.
    self = Unit(100, 100, SIDE_OTHER);
  }
  void RunAll(const std::vector<std::string>& lines) {
    std::vector<std::string> stream = {"BEGINSTREAM"};
    stream.insert(stream.end(), lines.begin(), lines.end());
    stream.push_back("ENDSTREAM");
    GiveScript(self, S, stream);
    Tick(self);
  }
  // The first order list entry of the unit, or null.
  const CommandRecord* OrderOf(int32_t unit) const {
    // Records are matched by the unit's uniqueId, not its object index, and one with orderCode 0
    // does not count as an order.
    for (const OrderSteps& l : gOrderLists)
      for (const auto& step : l.steps)
        for (const CommandRecord& c : step)
          if (c.unitId == gPlacements[unit].uniqueId && c.orderCode != 0) return &c;
    return nullptr;
  }
  int32_t self = 0;
};

TEST_F(VadaPatrol, AbsolutePointsBecomeTheRouteOfAPatrolOrder) {
  RunAll({"MAKE_PATROL_PATH 2 760 780", "MAKE_PATROL_PATH 2 380 600", "MAKE_PATROL_PATH 2 420 860",
          "ADD_UNIT_TO_PATROL -2"});
  const CommandRecord* c = OrderOf(self);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->orderCode, ORDER_PATROL);
  const WaypointList* route = GetWaypointList(c->x);
  ASSERT_NE(route, nullptr);
  const int32_t expected[] = {760, 780, 380, 600, 420, 860, 0, 0};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(route->words[i], expected[i]) << i;
  EXPECT_EQ(gVadaSlots.patrolPath[S][VADA_PATROL_STARTED], 0) << "the next path starts afresh";
}

TEST_F(VadaPatrol, RelativePointsAreAroundTheUnit) {
  // Kind 1 adds each point to the unit's position, not to the point before: 100+50, 100+0 gives
  // 150, 100, and 100+0, 100-40 gives 100, 60.
  RunAll({"MAKE_PATROL_PATH 1 50 0", "MAKE_PATROL_PATH 1 0 -40", "ADD_UNIT_TO_PATROL -2"});
  const CommandRecord* c = OrderOf(self);
  ASSERT_NE(c, nullptr);
  const WaypointList* route = GetWaypointList(c->x);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->words[0], 150);
  EXPECT_EQ(route->words[1], 100);
  EXPECT_EQ(route->words[2], 100);
  EXPECT_EQ(route->words[3], 60);
}

TEST_F(VadaPatrol, NoOrderForAFailedPathOrAMissingUnit) {
  RunAll({"MAKE_PATROL_PATH -1 -1 200", "ADD_UNIT_TO_PATROL -2"});
  EXPECT_EQ(gVadaSlots.patrolPath[S][VADA_PATROL_KIND], 4);
  EXPECT_EQ(OrderOf(self), nullptr);
  RunAll({"MAKE_PATROL_PATH 2 500 500", "ADD_UNIT_TO_PATROL 987654"});
  EXPECT_EQ(OrderOf(self), nullptr);
}

TEST_F(VadaPatrol, SeventeenPointsWrapAndABadCountFromASaveStartsOver) {
  std::vector<std::string> lines;
  for (int32_t p = 1; p <= 17; ++p) lines.push_back("MAKE_PATROL_PATH 2 " + std::to_string(p) + " 9");
  RunAll(lines);
  // The count is in words, two to a point: sixteen points fill words 0 to 31, the 17th goes back
  // to words 0 and 1, and the count becomes 2.
  EXPECT_EQ(gVadaSlots.patrolPath[S][0], 17) << "the 17th point overwrote the first";
  EXPECT_EQ(gVadaSlots.patrolPath[S][2], 2);
  EXPECT_EQ(gVadaSlots.patrolPath[S][VADA_PATROL_COUNT], 2);
  // 5000 lies far past the 32 words in use, so the next point must go to word 0 instead of being
  // stored at that index.
  gVadaSlots.patrolPath[S][VADA_PATROL_COUNT] = 5000;
  RunAll({"MAKE_PATROL_PATH 2 33 44"});
  EXPECT_EQ(gVadaSlots.patrolPath[S][0], 33);
  EXPECT_EQ(gVadaSlots.patrolPath[S][VADA_PATROL_COUNT], 2);
}

}  // namespace
