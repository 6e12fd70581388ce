/*
 * Builds and runs small worlds in which units carry out orders over real ticks. Setup registers
 * the behaviours, puts a simple waypoint follower into the path slot if that slot holds a
 * placeholder, and clears orders and tick state; teardown undoes this. Tests then make a type,
 * place a unit of it, issue an order and run ticks before reading position or velocity.
 */
#include "motion_scenario_support.h"

#include "platform/angles.h"
#include "world/objects/resource_record.h"

int32_t FollowWaypointForTests(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  float dx = static_cast<float>(o.nextWaypointX) - p.x, dy = static_cast<float>(o.nextWaypointY) - p.y;
  // On the waypoint itself the vector is zero and gives no direction, so the old desired heading
  // stays.
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(obj, dx, dy);
  TurnTowardDesiredHeading(obj);
  o.speed = o.maxSpeed;
  o.waypointDistance = std::sqrt(dx * dx + dy * dy);
  SetVelocityFromHeading(obj);
  // Arrival means the remaining distance fits into one tick's travel: at speed 2, a distance of 2
  // arrives and 2.5 does not.
  if (o.speed < o.waypointDistance) return 1;
  BehaviourHandlerId back = o.savedHandler != HANDLER_NONE ? o.savedHandler : HANDLER_ADVANCE_PROGRAM;
  o.savedHandler = HANDLER_NONE;
  o.pathState = 0;
  InstallBehaviourHandler(obj, back);
  // The next handler runs in the same tick, and its answer becomes this one's.
  return RunBehaviourHandler(back, obj);
}

void MotionScenario::SetUp() {
  TerrainTest::SetUp();
  RegisterUnitBehaviours();
  // Checked after registration, which fills the table; a slot with a real handler is left in
  // place.
  if (IsPlaceholderSlot(FOLLOW_PATH_BEHAVIOUR)) {
    savedFollowPath_ = gBehaviourHandlers[FOLLOW_PATH_BEHAVIOUR];
    gBehaviourHandlers[FOLLOW_PATH_BEHAVIOUR] = FollowWaypointForTests;
  }
  ResetShellState();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  gQueueNextOrder = gIssueNoQueue = gIssueLocal = gIssuingQueued = gKeepQueuedCommands = 0;
  gWorldRunning = 1;
}

void MotionScenario::TearDown() {
  if (savedFollowPath_) gBehaviourHandlers[FOLLOW_PATH_BEHAVIOUR] = savedFollowPath_;
  gWorldRunning = 0;
  ClearQueuedCommands();
  // The ticks run here leave the tick counter, the tick's own state and the
  // lodgment count the removal pass worked out behind; the next test starts
  // from a fresh world.
  ResetWorldTick();
  gLodgmentCount = 0;
  TerrainTest::TearDown();
}

namespace {

void SetFactors(int32_t type, float land, float water) {
  // Order matters: the land value goes everywhere first, then the impassable and water entries
  // overwrite their own.
  for (int32_t t = 0; t < TERRAIN_TYPES; ++t) gResources[type].terrainFactors[t] = land;
  gResources[type].terrainFactors[TERRAIN_NOPASS] = 0.0f;
  gResources[type].terrainFactors[TERRAIN_CLIFF] = 0.0f;
  for (int32_t t : {TERRAIN_OCEAN_BEACH, TERRAIN_OCEAN, TERRAIN_RIVER, TERRAIN_STREAM})
    gResources[type].terrainFactors[t] = water;
}

}  // namespace

int32_t MotionScenario::LandType(const char* name, float speed) {
  int32_t r = AddResource(name, "LAND");
  gResources[r].speed = speed;
  SetFactors(r, 1.0f, 0.0f);
  return r;
}

int32_t MotionScenario::SeaType(const char* name, float speed) {
  int32_t r = AddResource(name, "SEA");
  gResources[r].speed = speed;
  SetFactors(r, 0.0f, 1.0f);
  return r;
}

int32_t MotionScenario::Unit(int32_t type, float x, float y, int32_t heading, uint8_t side) {
  int32_t u = AddObject({type, x, y, heading, side});
  ObjectRecord& o = gObjects[u];
  o.length = 8.0f;
  o.width = 8.0f;
  o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  o.homeX = static_cast<int32_t>(x);
  o.homeY = static_cast<int32_t>(y);
  o.primaryCommand = 1;
  o.pathAllowance = 2;
  o.medium = gResources[type].type == RESOURCE_SEA ? 2 : 0;
  // Bounds depend on the length and width set above, and the grid is rebuilt after them so that
  // searches find the new unit.
  ComputeObjectBounds(u);
  RebuildObjectGrid();
  return u;
}

void MotionScenario::Order(int32_t unit, int32_t x, int32_t y, int32_t order, int32_t target) {
  // IssueOrder takes the target before the order code, the reverse of this helper. A failed
  // assertion leaves only this helper, not the calling test.
  ASSERT_EQ(IssueOrder(unit, x, y, target, order), 1);
}

void MotionScenario::Ticks(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    RunSimulationTick();
    // The helper advances the tick counter itself, after each tick has run.
    ++gTickCount;
  }
}

float MotionScenario::DistanceTo(int32_t unit, float x, float y) const {
  float dx = gPlacements[unit].x - x, dy = gPlacements[unit].y - y;
  return std::sqrt(dx * dx + dy * dy);
}

bool MotionScenario::Standing(int32_t unit) const {
  // An exact comparison: a unit that is merely creeping does not count as standing.
  return gObjects[unit].velocityX == 0.0f && gObjects[unit].velocityY == 0.0f;
}
