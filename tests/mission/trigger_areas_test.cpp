// The edge rules of the area counts: exclusive low edges, inclusive high
// edges, the whole map for an all-zero rectangle, and the exclusions.
#include "mission/trigger_areas.h"
#include "mission/trigger_links_standin.h"
#include "trigger_fixture.h"

namespace {

class TriggerAreas : public TriggerFixture {};

TEST_F(TriggerAreas, RectangleEdges) {
  Unit(100, 200);
  struct Row {
    int32_t x0, y0, x1, y1, expected;
  };
  const Row rows[] = {
      {100, 0, 200, 300, 0},  // on the low x edge: outside
      {99, 199, 100, 200, 1}, // on the high edges: inside
      {0, 200, 300, 300, 0},  // on the low y edge
      {0, 0, 99, 300, 0},
      {0, 0, 0, 0, 1},        // the whole map
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CountSideUnitsInArea(SIDE_OTHER, r.x0, r.y0, r.x1, r.y1, 0), r.expected) << r.x0 << "," << r.y0;
    EXPECT_EQ(CountScriptUnitsInArea(SIDE_OTHER, r.x0, r.y0, r.x1, r.y1, 0), r.expected) << r.x0 << "," << r.y0;
  }
}

TEST_F(TriggerAreas, SideUnitExclusions) {
  const int32_t sat = AddResource("Sat", "SATELLITE");
  const int32_t wall = AddResource("Wall", "BARRIER");
  const int32_t bridge = AddResource("Bridge", "BRIDGE");
  Unit(10, 10, SIDE_OTHER, sat);
  Unit(10, 10, SIDE_OTHER, wall);
  int32_t scan = Unit(10, 10);
  gObjects[scan].flags |= OBJ_FLAG_RADAR_SCAN;
  int32_t under = Unit(10, 10);
  gPlacements[under].altitude = -1;
  int32_t b = Unit(10, 10, SIDE_OTHER, bridge);
  gPlacements[b].altitude = -1;
  int32_t busy = Unit(10, 10);
  gPlacements[busy].state = 4;
  Unit(10, 10, SIDE_LOCAL);
  Unit(10, 10);
  EXPECT_EQ(CountSideUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(CountSideUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, RESOURCE_BRIDGE), 1);
  EXPECT_EQ(CountSideUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, RESOURCE_LAND), 1);
  // Lodgments (slot 0) are never counted.
  EXPECT_EQ(CountSideUnitsInArea(SIDE_LOCAL, 0, 0, 0, 0, 0), 1);
}

TEST_F(TriggerAreas, ScriptKindsAndFlags) {
  const int32_t flag = AddResource("Flag", "GENERIC", ARMOR_FLAG);
  int32_t a = Unit(10, 10);
  gObjects[a].packageIndex = 4;
  Unit(20, 20, SIDE_LOCAL, flag);
  Unit(900, 900, SIDE_LOCAL, flag);
  EXPECT_EQ(CountScriptUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, tank), 1);
  EXPECT_EQ(CountScriptUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, 0x8000 | 4), 1);
  EXPECT_EQ(CountScriptUnitsInArea(SIDE_OTHER, 0, 0, 0, 0, 0x8000 | 5), 0);
  EXPECT_EQ(CountFlags(SIDE_LOCAL, 0, 0, 0), 2);
  EXPECT_EQ(CountFlags(SIDE_LOCAL, 20, 30, 10), 1);
  EXPECT_EQ(CountFlags(SIDE_OTHER, 0, 0, 0), 0);
  gTriggerLinks.sidesExchanged = 1;
  EXPECT_EQ(CountFlags(SIDE_OTHER, 0, 0, 0), 2);
}

TEST_F(TriggerAreas, CarriersCountInTheClampedRectangle) {
  const int32_t plane = AddResource("Plane", "AIR");
  int32_t p = Unit(3190, 3190, SIDE_OTHER, plane);
  gObjects[p].slotWeapon[0] = 1;
  Unit(3190, 3190, SIDE_OTHER, plane);  // unarmed
  EXPECT_EQ(CountCarriersInRect(3000, 3000, 99999, 99999, SIDE_OTHER), 1);
  gPlacements[p].x = 3300;  // past the map edge, where the clamped rectangle ends
  EXPECT_EQ(CountCarriersInRect(3000, 3000, 99999, 99999, SIDE_OTHER), 0);
}

}  // namespace
