/*
 * Follows order lists from free through running to finished or cancelled. gOrderListStep holds the
 * step to dispatch next, so the running one is that value minus 1; 10 marks a free list and 20 a
 * cancelled one. Each StepOrderLists call is one tick, and a later step waits until the units of
 * the step before have programCursor 0. The tests set that cursor by hand to play the end of a
 * program.
 */
#include "world/order_world.h"

namespace {

class OrderListsTest : public OrderWorld {
 protected:
  // Fills a list directly, one unit per step, and makes step 0 due at once. The units must exist
  // already, because their unique ids are copied here.
  void Install(int32_t list, std::vector<std::pair<int32_t, int32_t>> steps) {
    gOrderLists[list] = OrderSteps{};
    for (size_t s = 0; s < steps.size(); ++s) {
      gOrderLists[list].steps[s][0] =
          CommandRecord{gObjects[steps[s].first].uniqueId, steps[s].second, 300, 300, 0, 0, 0};
    }
    gOrderListStep[list] = 0;
    gOrderListWait[list] = 0;
  }
};

TEST_F(OrderListsTest, TheFillsOfMapLoadAndMissionStartLeaveEveryListFree) {
  for (uint8_t fill : {uint8_t{0x7F}, uint8_t{0x64}}) {
    FillOrderListSteps(fill);
    EXPECT_EQ(FindFreeOrderList(), 0);
    StepOrderLists();
    for (int32_t l = 0; l < ORDER_LIST_ROOM; ++l) {
      if (l < ORDER_LISTS) {
        EXPECT_EQ(gOrderListStep[l], 10) << l;
      }
    }
  }
  // A negative step is no running step either; the tick turns it into 10.
  gOrderListStep[3] = -5;
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[3], 10);
}

TEST_F(OrderListsTest, FindFreeOrderListSkipsBusyLists) {
  for (int32_t l = 0; l < 5; ++l) gOrderListStep[l] = l;  // 0..4 active
  EXPECT_EQ(FindFreeOrderList(), 5);
  FillAllLists();
  // With no list free the result is ORDER_LISTS, one past the last index, so a caller must compare
  // before using it.
  EXPECT_EQ(FindFreeOrderList(), ORDER_LISTS);
  // A cancelled list can be taken straight away, without waiting for the tick that sets it to 10.
  gOrderListStep[127] = 20;
  EXPECT_EQ(FindFreeOrderList(), 127);
}

TEST_F(OrderListsTest, AOneStepListIsFreeTwoTicksAfterTheProgramEnds) {
  int32_t u = Unit(tank);
  ASSERT_EQ(IssueOrder(u, 800, 800, 0, ORDER_MOVE), 1);
  int32_t list = gLastOrderList;
  StepOrderLists();
  MarkOrderListMembers();
  EXPECT_EQ(gOrderListStep[list], 1);
  EXPECT_TRUE(IsInOrderList(u));
  // Further ticks alone do not advance the list; only the end of the unit's program does.
  for (int32_t i = 0; i < 5; ++i) StepOrderLists();
  EXPECT_EQ(gOrderListStep[list], 1);  // the program still runs
  gObjects[u].programCursor = 0;       // the idle behaviour took over
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[list], 2);  // the empty step 1 was "dispatched"
  EXPECT_NE(FindFreeOrderList(), list);
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[list], 10);  // no unit in step 1: the list ends
  EXPECT_EQ(FindFreeOrderList(), list);
}

TEST_F(OrderListsTest, LaterStepsWaitForThePreviousUnitsAndClearTheirEntries) {
  int32_t carrier = Unit(truck);
  int32_t rider = Unit(tank);
  Install(0, {{carrier, ORDER_MOVE_WITH_CARRIER}, {rider, ORDER_MOVE}});
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], 1);
  EXPECT_EQ(Program(carrier), (std::vector<int32_t>{36, 35, 0}));
  EXPECT_EQ(gObjects[rider].programCursor, 0);
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], 1);  // the carrier's program runs
  gObjects[carrier].programCursor = 0;
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], 2);
  EXPECT_EQ(Program(rider), (std::vector<int32_t>{33, 35, 0}));
  EXPECT_EQ(gOrderLists[0].steps[0][0].unitId, 0u);  // the finished step is cleared
  EXPECT_EQ(gOrderLists[0].steps[1][0].unitId, gObjects[rider].uniqueId);
}

TEST_F(OrderListsTest, WhenThePreviousUnitsAreGoneTheNextLiveStepIsPassedOver) {
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  int32_t c = Unit(tank);
  Install(0, {{a, ORDER_MOVE}, {b, ORDER_MOVE}, {c, ORDER_MOVE}});
  StepOrderLists();
  ClearObjectSlot(a);
  // Drops the remaining delay so that the next tick acts. Passing over b sets a new delay of 100,
  // which is cleared again below to reach c.
  gOrderListWait[0] = 0;
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], 2);  // step 1 (b) passed over, not dispatched
  EXPECT_EQ(gObjects[b].programCursor, 0);
  EXPECT_EQ(gOrderListWait[0], 100);
  gOrderListWait[0] = 0;
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], 3);
  EXPECT_EQ(gObjects[b].programCursor, 0);
  EXPECT_EQ(Program(c), (std::vector<int32_t>{33, 35, 0}));
}

TEST_F(OrderListsTest, AListSharingUnitsWithAnActiveListIsCancelled) {
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  Install(0, {{a, ORDER_MOVE}, {b, ORDER_MOVE}});
  StepOrderLists();
  ASSERT_EQ(gOrderListStep[0], 1);
  Install(1, {{b, ORDER_PATROL}});
  // b has not been dispatched by list 0 yet, but it stands in a step still to come, and that
  // counts as shared.
  EXPECT_EQ(ListsShareUnits(1), 1);
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[1], 20);
  // Still 0: neither the cancelled patrol nor list 0's later move has reached b.
  EXPECT_EQ(gObjects[b].programCursor, 0);
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[1], 10);  // free again
  Install(2, {{a, ORDER_PATROL}});
  // a stands in step 0, which is list 0's current step - 1; once list 0 has
  // moved past it there is no clash.
  EXPECT_EQ(ListsShareUnits(2), 1);
  gOrderListStep[0] = 2;
  EXPECT_EQ(ListsShareUnits(2), 0);
}

TEST_F(OrderListsTest, RemovingAUnitClearsItsEntriesInActiveLists) {
  int32_t a = Unit(tank);
  int32_t t = Unit(truck);
  // Ties a to the truck, so that removing a must also clear the truck's own entry in step 1.
  gObjects[a].assignedTransport = IndexPlusOne(t);
  gObjects[t].transportState = 1;
  Install(0, {{a, ORDER_MOVE}, {t, ORDER_MOVE}});
  RemoveFromOrderLists(a);
  EXPECT_EQ(gOrderLists[0].steps[0][0].unitId, 0u);
  EXPECT_EQ(gOrderLists[0].steps[1][0].orderCode, 0);
}

TEST_F(OrderListsTest, MembersAreMarkedExceptAttacksOnVanishedTargets) {
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  Install(0, {{a, ORDER_MOVE}});
  Install(1, {{b, ORDER_ATTACK}});
  // An id that no object here has. The move in list 0 has no target either but is still marked, so
  // the exception is about attacks.
  gOrderLists[1].steps[0][0].targetId = 0x7FFFFF;
  MarkOrderListMembers();
  EXPECT_TRUE(IsInOrderList(a));
  EXPECT_FALSE(IsInOrderList(b));
}

}  // namespace
