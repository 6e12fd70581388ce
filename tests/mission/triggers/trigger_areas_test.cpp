// The edge rules of the area counts: exclusive low edges, inclusive high
// edges, the whole map for an all-zero rectangle, and the exclusions.
#include "mission/triggers/trigger_areas.h"
#include "mission/triggers/trigger_links.h"
#include "net/net_services.h"
#include "world/orders/order_codes.h"
#include "mission/trigger_fixture.h"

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
  for (const Row& r : rows)
    EXPECT_EQ(CountSideUnitsInArea(SIDE_OTHER, r.x0, r.y0, r.x1, r.y1, 0), r.expected) << r.x0 << "," << r.y0;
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

TEST_F(TriggerAreas, Flags) {
  const int32_t flag = AddResource("Flag", "GENERIC", ARMOR_FLAG);
  Unit(10, 10);
  Unit(20, 20, SIDE_LOCAL, flag);
  Unit(900, 900, SIDE_LOCAL, flag);
  EXPECT_EQ(CountFlags(SIDE_LOCAL, 0, 0, 0), 2);
  EXPECT_EQ(CountFlags(SIDE_LOCAL, 20, 30, 10), 1);
  EXPECT_EQ(CountFlags(SIDE_OTHER, 0, 0, 0), 0);
}

// This machine sees its own forces as side 1; a network player of the I.L.A.
// counts the trigger file's side 2 (the I.L.A.) among its own. A U.S. player
// and the single player game keep the file's sides.
TEST_F(TriggerAreas, FlagsOfAnILAPlayerCountWithSidesExchanged) {
  const int32_t flag = AddResource("Flag", "GENERIC", ARMOR_FLAG);
  Unit(20, 20, SIDE_LOCAL, flag);
  Unit(40, 40, SIDE_LOCAL, flag);
  struct Row {
    int32_t netMode, faction, localFlags, otherFlags;
  };
  const Row rows[] = {{0, 1, 2, 0}, {1, 0, 2, 0}, {2, 1, 0, 2}, {1, 1, 0, 2}};
  gLocalPlayerId = gPlayerIds[1] = 77;
  for (const Row& r : rows) {
    gNetMode = r.netMode;
    gNetPlayers[1].faction = r.faction;
    EXPECT_EQ(TriggerLinkSidesExchanged(), r.otherFlags != 0) << r.netMode << " faction " << r.faction;
    EXPECT_EQ(CountFlags(SIDE_LOCAL, 0, 0, 0), r.localFlags) << r.netMode << " faction " << r.faction;
    EXPECT_EQ(CountFlags(SIDE_OTHER, 0, 0, 0), r.otherFlags) << r.netMode << " faction " << r.faction;
  }
  gNetMode = 0;
  gNetPlayers[1] = NetPlayer{};
  gLocalPlayerId = gPlayerIds[1] = 0;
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

// The map is 3200 x 3200 here: strictly inside the map grown by the margin
// (world units) on every side.
TEST_F(TriggerAreas, TheMapBoundsOfAnObject) {
  struct Row {
    float x, y;
    int32_t margin;
    bool outside;
  };
  const Row rows[] = {
      {100, 100, 1, false},  {0, 0, 1, false},      {-0.5f, 10, 1, false}, {-1, 10, 1, true},
      {10, -1, 1, true},     {3200.5f, 10, 1, false}, {3201, 10, 1, true}, {10, 3201, 1, true},
      {3200, 3200, 0, true}, {0, 10, 0, true},      {-9, 10, 10, false},   {3209, 3209, 10, false},
      {3210, 10, 10, true},  {11, 11, -10, false},  {10, 10, -10, true},   {15, 15, -20, true},   {3195, 50, -10, true},
      {-150, 10, 200, false}, {10, 3300, 200, false}, {10, 3400, 200, true},
  };
  const int32_t u = Unit(0, 0);
  for (const Row& r : rows) {
    gPlacements[u].x = r.x;
    gPlacements[u].y = r.y;
    EXPECT_EQ(TriggerLinkIsOutsideMap(u, r.margin), r.outside) << r.x << "," << r.y << " margin " << r.margin;
  }
}

// Armed for its class, no builder, no transport relation.
TEST_F(TriggerAreas, AnArmedIdleUnitByItsClass) {
  const int32_t plane = AddResource("Plane", "AIR");
  const int32_t boat = AddResource("Boat", "SEA");
  const int32_t depot = AddResource("Depot", "BUILDING");
  struct Row {
    const char* what;
    int32_t resource;
    int32_t slot;  // the slot holding a weapon, -1 none
    int32_t command;
    uint8_t transport;
    bool armed;
  };
  const Row rows[] = {
      {"plane, slot 0", plane, 0, 1, 0, true},      {"plane, slot 2", plane, 2, 1, 0, false},
      {"tank, slot 2", tank, 2, 1, 0, true},        {"tank, slot 0", tank, 0, 1, 0, false},
      {"boat, slot 2", boat, 2, 1, 0, true},        {"boat, slot 0", boat, 0, 1, 0, false},
      {"builder tank", tank, 2, ROLE_BUILD, 0, false}, {"transported tank", tank, 2, 1, 3, false},
      {"unarmed tank", tank, -1, 1, 0, false},      {"building, slot 2", depot, 2, 1, 0, false},
  };
  for (const Row& r : rows) {
    const int32_t u = Unit(100, 100, SIDE_OTHER, r.resource);
    ObjectRecord& o = gObjects[u];
    for (int32_t& w : o.slotWeapon) w = -1;
    if (r.slot >= 0) o.slotWeapon[r.slot] = 1;
    o.primaryCommand = r.command;
    o.transportState = r.transport;
    EXPECT_EQ(TriggerLinkIsArmedIdleUnit(u), r.armed) << r.what;
  }
}

}  // namespace
