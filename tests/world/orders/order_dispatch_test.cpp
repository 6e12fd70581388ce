/*
 * Sends single orders through the order lists and checks what dispatch leaves on the unit: its
 * program, handler, target, default behaviour and current order. IssueOrder only queues the order;
 * the StepOrderLists call after it carries it out. Where a test needs a field IssueOrder does not
 * take, it writes a CommandRecord into list 0 and sets that list's step and wait to 0, which makes
 * it due on the next tick. Objects, placements and lists are globals, so the table test resets
 * them for each row.
 */
#include "render/view_transform.h"
#include "world/order_world.h"

namespace {

class OrderDispatchTest : public OrderWorld {};

enum Kind { GROUND, GROUNDED_PLANE, FLYING_HELI };

struct DispatchCase {
  const char* name;
  int32_t order;
  Kind kind;
  bool withTarget;
  std::vector<int32_t> program;  // after the first step was loaded
  int32_t defaultBehaviour;      // -1: left as it was
  int32_t target;                // -2: the target object, -3: unchanged (7)
  int32_t currentOrder;
};

TEST_F(OrderDispatchTest, EachOrderCodeWritesItsProgram) {
  const DispatchCase cases[] = {
      {"move", 3, GROUND, false, {33, 35, 0}, -1, -1, 3},
      {"move, grounded plane", 3, GROUNDED_PLANE, false, {-2, 33, 38, 0}, 8, -1, 3},
      {"move, flying heli", 3, FLYING_HELI, false, {33, 35, 0}, -1, -1, 3},
      {"attack", 1, GROUND, true, {10, 12, 11, -1}, 3, -2, 1},
      {"attack, grounded plane", 1, GROUNDED_PLANE, true, {-2, 10, 12, 11, -1}, 3, -2, 1},
      {"patrol", 2, GROUND, false, {3, 0}, 3, -1, 2},
      {"recon", 4, GROUND, true, {13, 32, 0}, 3, -2, 4},
      {"recon, no target", 4, GROUND, false, {13, 32, 0}, 3, 0, 4},
      {"return to base", 5, GROUND, false, {32, 0}, 3, -3, 5},
      {"protect", 6, GROUND, true, {16, 0}, 16, -3, 6},
      {"build, not a builder", 7, GROUND, true, {13, 0}, 0, -2, 7},
      {"move with carrier", 10, GROUND, false, {36, 35, 0}, -1, -1, 0},
      {"build role value", 11, GROUND, false, {}, -1, -3, 11},
      {"drop role value", 12, GROUND, false, {}, -1, -3, 12},
      {"pick up", 13, GROUND, true, {42, 41, 32, 0}, 3, -2, 13},
      {"stage", 15, GROUND, false, {39, 48, 0}, -1, -3, 0},
      {"recon, new base", 16, GROUND, true, {13, 40, 32, 0}, 3, -2, 0},
      {"supply drop", 17, GROUND, false, {43, 32, 0}, -1, -1, 0},
      {"stop", 20, GROUND, false, {0}, -1, -3, 0},
      {"follow", 28, GROUND, true, {45, 35, 0}, -1, -1, 0},
      {"stage with target", 31, GROUND, true, {47, 48, 0}, -1, -1, 0},
      {"pick up, ground unit", 33, GROUND, true, {42, 41, 0}, 0, -2, 13},
      {"ride", 34, GROUND, false, {26, 35, 0}, -1, -1, 0},
      {"converge", 37, GROUND, true, {136, 0}, -1, -2, 0},
      {"rally", 38, GROUND, false, {137, 33, 35, 0}, -1, -1, 0},
      {"no program", 25, GROUND, false, {}, -1, -3, 0},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjects();
    // Leaves the lists free again, so an order from the previous row cannot hold a list or clash
    // with this one.
    FillOrderListSteps(0x64);
    // Both plane kinds start from Plane(); the heli differs only by the home behaviour, default
    // behaviour and altitude set below.
    int32_t u = c.kind == GROUND ? Unit(tank) : Plane();
    if (c.kind == FLYING_HELI) {
      gObjects[u].homeBehaviour = 2;
      gPlacements[u].defaultBehaviour = 7;
      gPlacements[u].altitude = 200;
    }
    gObjects[u].homeX = 100;
    gObjects[u].homeY = 120;
    int32_t t = c.withTarget ? Unit(tank, 900.0f, 900.0f, SIDE_OTHER) : 0;
    gObjects[u].target = 77;
    // Read after the heli set-up and before the order, so a -1 row compares with the unit's own
    // value: 7 for the flying heli.
    int32_t before = gPlacements[u].defaultBehaviour;
    ASSERT_EQ(IssueOrder(u, 800, 700, t, c.order), 1);
    StepOrderLists();
    const ObjectRecord& o = gObjects[u];
    if (!c.program.empty()) {
      EXPECT_EQ(Program(u), c.program);
      // A program that starts with -2 is expected to run handler 8 first: the grounded plane's
      // {-2, 33, 38, 0} gives 8, the tank's {33, 35, 0} gives 33.
      int32_t first = c.program[0] == -2 ? c.program.size() > 1 ? 8 : 0 : c.program[0];
      if (c.order != 20) {
        EXPECT_EQ(GetHandlerIndex(o.behaviourHandler), first);
      }
    } else {
      EXPECT_EQ(o.programCursor, 0);
    }
    EXPECT_EQ(gPlacements[u].defaultBehaviour, c.defaultBehaviour == -1 ? before : c.defaultBehaviour);
    // Turns the markers into values. The -3 rows become -1 for order 5 here, then t for order 6
    // and 0 for the others below, so no row expects the seeded 77 to survive.
    int32_t expectedTarget = c.target == -2 ? t : c.target == -3 ? (c.order == 5 ? -1 : 77) : c.target;
    if (c.order == 11 || c.order == 12 || c.order == 25 || c.order == 20 || c.order == 15) expectedTarget = 0;
    if (c.order == 6) expectedTarget = t;
    EXPECT_EQ(o.target, expectedTarget);
    EXPECT_EQ(o.currentOrder, c.currentOrder);
  }
}

TEST_F(OrderDispatchTest, PointsSpeedAndFlagsOfAMove) {
  int32_t u = Unit(tank);
  gObjects[u].speed = 0.5f;
  // Set to non-zero values so that the zeros checked below prove the dispatch cleared them.
  gObjects[u].controlFlags = CONTROL_VERTICAL_MANOEUVRE | CONTROL_RECON_TRIP;
  gObjects[u].velocityZ = 3.0f;
  gObjects[u].phaseCounter2 = 9;
  IssueOrder(u, 800, 700, 0, ORDER_MOVE);
  StepOrderLists();
  const ObjectRecord& o = gObjects[u];
  EXPECT_EQ(o.destinationX, 800);
  EXPECT_EQ(o.targetY, 700);
  EXPECT_FLOAT_EQ(o.speed, o.maxSpeed);
  EXPECT_EQ(o.controlFlags, 0u);
  EXPECT_EQ(o.velocityZ, 0.0f);
  EXPECT_EQ(o.phaseCounter2, 0);
  EXPECT_EQ(o.pathAllowance, 1);
  EXPECT_EQ(o.engageCooldown, 120);
}

TEST_F(OrderDispatchTest, ANegativeSpeedValueSetsTheSpeed) {
  int32_t u = Unit(tank);
  gOrderLists[0] = OrderSteps{};
  // The sixth field is the speed or view value. A negative one is a speed in hundredths with its
  // sign turned: -150 gives 1.5.
  gOrderLists[0].steps[0][0] = CommandRecord{gObjects[u].uniqueId, ORDER_MOVE, 10, 10, 0, -150, 0};
  gOrderListStep[0] = 0;
  gOrderListWait[0] = 0;
  StepOrderLists();
  EXPECT_FLOAT_EQ(gObjects[u].speed, 1.5f);
  EXPECT_EQ(Program(u), (std::vector<int32_t>{33, 35, 0}));
}

// A small positive value is a camera mode instead: 2 goes to gCameraMode, the camera moves from
// object 3 to the unit, and the speed stays at 0.25.
TEST_F(OrderDispatchTest, AViewValueFollowsTheUnitAndLeavesTheSpeed) {
  int32_t u = Unit(tank);
  gObjects[u].speed = 0.25f;
  gCameraTargetObject = 3;
  gOrderLists[0] = OrderSteps{};
  gOrderLists[0].steps[0][0] = CommandRecord{gObjects[u].uniqueId, ORDER_MOVE, 10, 10, 0, 2, 0};
  gOrderListStep[0] = 0;
  gOrderListWait[0] = 0;
  StepOrderLists();
  EXPECT_FLOAT_EQ(gObjects[u].speed, 0.25f);
  EXPECT_EQ(gCameraTargetObject, u);
  EXPECT_EQ(gCameraMode, 2);
  EXPECT_EQ(gPreviousFollowObject, 3);
}

TEST_F(OrderDispatchTest, AnAttackOnTheSameTargetDoesNotRestart) {
  int32_t u = Unit(tank);
  int32_t t = Unit(tank, 900.0f, 900.0f, SIDE_OTHER);
  IssueOrder(u, 900, 900, t, ORDER_ATTACK);
  StepOrderLists();
  ASSERT_EQ(GetHandlerIndex(gObjects[u].behaviourHandler), MOVE_TO_TARGET);
  // The first list must end before the second attack, since a list that shares a unit with an
  // active one is cancelled and would leave the mark alone for the wrong reason. Two ticks free
  // it.
  gObjects[u].programCursor = 0;  // the list is over
  StepOrderLists();
  StepOrderLists();
  gObjects[u].behaviourProgram[1] = 99;  // a mark a rewrite would clear
  gObjects[u].programCursor = 1;
  IssueOrder(u, 900, 900, t, ORDER_ATTACK);
  StepOrderLists();
  EXPECT_EQ(gObjects[u].behaviourProgram[1], 99);
  EXPECT_EQ(gObjects[u].programCursor, 1);
}

TEST_F(OrderDispatchTest, ProtectWithoutATargetOnlyClearsTheProgram) {
  int32_t u = Unit(tank);
  // A program in progress, so the test can see it wiped and the unit put back to waiting.
  gObjects[u].behaviourProgram[0] = 13;
  gObjects[u].programCursor = 1;
  gOrderLists[0] = OrderSteps{};
  gOrderLists[0].steps[0][0] = CommandRecord{gObjects[u].uniqueId, ORDER_PROTECT, 10, 10, 0, 0, 0};
  gOrderListStep[0] = 0;
  gOrderListWait[0] = 0;
  StepOrderLists();
  EXPECT_EQ(gObjects[u].programCursor, 0);
  EXPECT_EQ(gObjects[u].behaviourProgram[0], 0);
  EXPECT_EQ(gObjects[u].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS));
}

}  // namespace
