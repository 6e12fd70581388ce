// The script commands that order units: each command's order, point and
// target, which operands select which objects, which commands take any found
// unit and which only a usable one, the order prelude (replace or queue), the
// random search's reflection at the map edge and the reconnaissance retries.
#include <cmath>

#include "platform/random.h"
#include "units/script_world.h"

namespace {

class ScriptOrders : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    self = Unit(tank, 600, 600);
    unit = Unit(tank, 1000, 1200);
    enemy = Unit(tank, 1500, 1500, SIDE_LOCAL);
    building = Unit(depot, 800, 400);
    gObjects[building].bounds[0] = 740;
    gObjects[building].bounds[1] = 340;
    gObjects[building].bounds[2] = 860;
    gObjects[building].bounds[3] = 460;
  }
  int32_t self = 0, unit = 0, enemy = 0, building = 0;
};

struct OrderCase {
  const char* name;
  std::string line;  // {U} the unit's id, {E} the enemy's, {S} self's
  int32_t order;     // 0: no order
  int32_t x, y;
  char target;       // 'E' enemy, 'S' self, 'B' the building, 0 none
};

std::string Fill(std::string line, int32_t u, int32_t e, int32_t s) {
  for (auto [key, v] : {std::pair{"{U}", u}, std::pair{"{E}", e}, std::pair{"{S}", s}})
    for (size_t at; (at = line.find(key)) != std::string::npos;) line.replace(at, 3, std::to_string(v));
  return line;
}

TEST_F(ScriptOrders, EachCommandGivesItsOrder) {
  const OrderCase cases[] = {
      {"move", "MOVE_UNIT {U} 500 700 0", ORDER_MOVE, 500, 700, 0},
      {"move to own place", "MOVE_UNIT -1 0 0 2", ORDER_MOVE, 1000, 1200, 0},
      {"move below register B's box", "MOVE_UNIT {U} 0 0 -1", ORDER_MOVE, 740, 464, 0},
      {"search and destroy", "SAD_UNIT {U} 300 900", ORDER_MOVE, 300, 900, 0},
      {"search below the box", "SAD_UNIT {U} -1 0", ORDER_MOVE, 740, 464, 0},
      {"stop", "STOP_UNIT {U}", ORDER_MOVE, 1005, 1205, 0},
      {"attack", "ATKUNIT {U} {E}", ORDER_ATTACK, 1500, 1500, 'E'},
      {"attack register B", "ATKUNIT {U} -1", ORDER_ATTACK, 800, 400, 'B'},
      {"attack without air contact", "ATKUNIT -2 -4", 0, 0, 0, 0},
      {"protect register B", "PCKUNIT {U} -1", ORDER_PROTECT, 800, 400, 'B'},
      {"pick -2 is an id", "PCKUNIT {U} -2", 0, 0, 0, 0},
      {"protect self", "PRTCTUNIT {U} -2", ORDER_PROTECT, 600, 600, 'S'},
      {"patrol where it is", "PTRLUNIT {U}", ORDER_PATROL, 0, 0, 0},
      {"drop at register B", "DRPUNIT {U} -1 0", ORDER_BUILD, 800, 400, 0},
      {"drop at a point", "DRPUNIT {U} 250 260", ORDER_BUILD, 250, 260, 0},
      {"supply a point", "SPLYUNIT {U} 300 400", ORDER_SUPPLY_ROLE, 300, 400, 0},
      {"supply self", "SPLYUNIT {U} -2 0", ORDER_SUPPLY_ROLE, 600, 600, 'S'},
      {"supply nobody", "SPLYUNIT {U} -7 0", 0, 0, 0, 0},
      {"quit supplying", "QTSPLYUNIT {U}", ORDER_SUPPLY_ROLE, 0, 0, 0},
      {"board register B", "LOADUNIT {U} -1", ORDER_MOVE, 800, 400, 'B'},
      {"unit names nothing", "MOVE_UNIT 12345 5 5 0", 0, 0, 0, 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillOrderListSteps(0x64);
    StepOrderLists();
    SetRegisterA(unit);
    SetRegisterB(building);
    RunOnce(self, {Fill(c.line, Id(unit), Id(enemy), Id(self))});
    int32_t ordered = c.line.find("-2 -4") != std::string::npos ? self : unit;
    const CommandRecord* o = OrderOf(ordered);
    if (c.order == 0) {
      EXPECT_EQ(o, nullptr);
      continue;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->orderCode, c.order);
    EXPECT_EQ(o->x, c.x);
    EXPECT_EQ(o->y, c.y);
    int32_t t = c.target == 'E' ? enemy : c.target == 'S' ? self : c.target == 'B' ? building : -1;
    EXPECT_EQ(o->targetId, t < 0 ? 0u : gObjects[t].uniqueId);
  }
}

// A projectile is found but not usable: the deployment commands take any
// found unit, the orders only usable ones.
TEST_F(ScriptOrders, AProjectileTakesDeploymentPointsButNoOrder) {
  gPlacements[unit].state = STATE_PROJECTILE;
  RunOnce(self, {"SAD_UNIT " + N(Id(unit)) + " 300 900", "PTRLUNIT " + N(Id(unit)),
                 "MOVEDEPLOYMENT " + N(Id(unit)) + " 310 320 0"});
  EXPECT_EQ(OrderOf(unit), nullptr);
  EXPECT_EQ(gObjects[unit].rallyX, 310);
}

TEST_F(ScriptOrders, ANewOrderReplacesTheLastUnlessOrdersAreQueued) {
  std::string u = N(Id(unit));
  RunOnce(self, {"MOVE_UNIT " + u + " 100 100 0", "MOVE_UNIT " + u + " 200 200 0"});
  EXPECT_EQ(CountOrders(unit), 1);
  EXPECT_EQ(OrderOf(unit)->x, 200);
  EXPECT_FALSE(HasQueuedCommand(unit));
  RunOnce(self, {"MULTICOMMANDS 1", "MOVE_UNIT " + u + " 300 300 0"});
  EXPECT_EQ(OrderOf(unit)->x, 200) << "the current order stays";
  EXPECT_TRUE(HasQueuedCommand(unit));
  EXPECT_EQ(gQueueNextOrder, 0u) << "the switch is for one order";
  RunOnce(self, {"CLEAR_VECHICLE_MISSION " + u});
  EXPECT_EQ(OrderOf(unit), nullptr);
}

TEST_F(ScriptOrders, BoardingWithMinusFiveDrivesTheTransportToo) {
  int32_t truck = Unit(tank, 1300, 1200);
  SetRegisterB(truck);
  RunOnce(self, {"LOADUNIT " + N(Id(unit)) + " -5"});
  ASSERT_NE(OrderOf(unit), nullptr);
  EXPECT_EQ(OrderOf(unit)->targetId, gObjects[truck].uniqueId);
  ASSERT_NE(OrderOf(truck), nullptr);
  EXPECT_EQ(OrderOf(truck)->x, 1000);
  EXPECT_EQ(OrderOf(truck)->y, 1200);
}

TEST_F(ScriptOrders, AttackOnTheNearestAirContact) {
  int32_t jet = Unit(plane, 1400, 300, SIDE_LOCAL, 200);
  gObjects[self].nearestAirContact = jet;
  RunOnce(self, {"ATKUNIT -2 -4"});
  ASSERT_NE(OrderOf(self), nullptr);
  EXPECT_EQ(OrderOf(self)->targetId, gObjects[jet].uniqueId);
  // A stale or damaged index is no contact.
  for (int32_t bad : {-7, 0, OBJECT_SLOTS + 5, gObjectCount + 3}) {
    FillOrderListSteps(0x64);
    StepOrderLists();
    gObjects[self].nearestAirContact = bad;
    RunOnce(self, {"ATKUNIT -2 -4"});
    EXPECT_EQ(OrderOf(self), nullptr) << bad;
  }
}

TEST_F(ScriptOrders, ATargetOutsideTheMapIsNotAttacked) {
  gPlacements[enemy].x = -50;
  RunOnce(self, {"ATKUNIT " + N(Id(unit)) + " " + N(Id(enemy))});
  EXPECT_EQ(OrderOf(unit), nullptr);
  EXPECT_EQ(Pc(), static_cast<int32_t>(Words(S).size()) - 1) << "the command advanced";
}

TEST_F(ScriptOrders, ReturnToBaseGoesHome) {
  gObjects[unit].homeX = 150;
  gObjects[unit].homeY = 250;
  RunOnce(self, {"RETURN_TO_BASE " + N(Id(unit))});
  ASSERT_NE(OrderOf(unit), nullptr);
  EXPECT_EQ(OrderOf(unit)->orderCode, ORDER_RETURN_TO_BASE);
}

TEST_F(ScriptOrders, ASupplyUnitsMoveAlsoMovesItsHome) {
  gObjects[unit].primaryCommand = ROLE_SUPPLY;
  RunOnce(self, {"MOVE_UNIT " + N(Id(unit)) + " 700 800 0"});
  EXPECT_EQ(gObjects[unit].homeX, 700);
  EXPECT_EQ(gObjects[unit].homeY, 800);
}

TEST_F(ScriptOrders, MoveModeFourPutsTheUnitDownAtOnce) {
  RunOnce(self, {"MOVE_UNIT " + N(Id(unit)) + " 2600 900 4"});
  EXPECT_NEAR(gPlacements[unit].x, 2600, 64);
  EXPECT_NEAR(gPlacements[unit].y, 900, 64);
  EXPECT_GT(gObjects[unit].bounds[2], gObjects[unit].bounds[0] - 1) << "bounds recomputed";
  EXPECT_NEAR(gObjects[unit].bounds[0], gPlacements[unit].x, 64);
  ASSERT_NE(OrderOf(unit), nullptr);
  EXPECT_EQ(OrderOf(unit)->x, static_cast<int32_t>(gPlacements[unit].x));
}

TEST_F(ScriptOrders, DeploymentPointsOfAProducer) {
  std::string u = N(Id(unit));
  SetRegisterB(building);
  RunOnce(self, {"MOVEDEPLOYMENT " + u + " 100 200 7", "MOVEDEPLOYSTART " + u + " 0 0 -1"});
  EXPECT_EQ(gObjects[unit].rallyX, 100);
  EXPECT_EQ(gObjects[unit].rallyY, 200);
  EXPECT_EQ(gObjects[unit].landingHeading, 7);
  EXPECT_EQ(gObjects[unit].rallyOffsetX, 740);
  EXPECT_EQ(gObjects[unit].rallyOffsetY, 464);
  EXPECT_EQ(OrderOf(unit), nullptr);
}

// At the top-left corner a search drawn toward the lower left (heading
// 2560, both offsets negative) is turned back on both axes; one drawn the
// other way (heading 512) keeps both. The seeds are found from the
// generator's own draws: distance first, then heading.
TEST_F(ScriptOrders, RandomSearchReflectsAtTheCorner) {
  gPlacements[unit].x = gPlacements[unit].y = 20;
  for (int32_t heading : {5, 1}) {
    uint32_t seed = 1;
    int32_t distance = 0;
    for (;; ++seed) {
      SeedRandom(seed);
      distance = (Random() % 8 + 1) * 500;
      if (Random() % 8 == heading && distance <= 1500) break;
    }
    FillOrderListSteps(0x64);
    StepOrderLists();
    SeedRandom(seed);
    RunOnce(self, {"RANDOM_SAD " + N(Id(unit))});
    const CommandRecord* o = OrderOf(unit);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->orderCode, ORDER_BUILD);
    int32_t along = static_cast<int32_t>(std::cos(static_cast<float>(M_PI) / 4.0f) * static_cast<float>(distance));
    // Heading 512 gives (+, +) as the offset is (cos, sin) x distance.
    EXPECT_NEAR(o->x, 20 + along, 1) << heading;
    EXPECT_NEAR(o->y, 20 + along, 1) << heading;
  }
}

// An offset longer than the map is turned back from the far edge and may
// then leave the map on the near side: the reflection is one negation.
TEST_F(ScriptOrders, RandomSearchReflectsOnlyOnce) {
  gPlacements[unit].x = gPlacements[unit].y = 20;
  uint32_t seed = 1;
  for (;; ++seed) {
    SeedRandom(seed);
    int32_t distance = (Random() % 8 + 1) * 500;
    if (Random() % 8 == 0 && distance == 3500) break;
  }
  SeedRandom(seed);
  RunOnce(self, {"RANDOM_SAD " + N(Id(unit))});
  ASSERT_NE(OrderOf(unit), nullptr);
  EXPECT_EQ(OrderOf(unit)->x, 20 - 3500);
  EXPECT_EQ(OrderOf(unit)->y, 20);
}

TEST_F(ScriptOrders, ReconOfAnObjectWaitsForAStraightWayThere) {
  RunOnce(self, {"RCNUNIT " + N(Id(unit)) + " " + N(Id(enemy)) + " 0"});
  ASSERT_NE(OrderOf(unit), nullptr);
  EXPECT_EQ(OrderOf(unit)->orderCode, ORDER_RECON);
  EXPECT_EQ(OrderOf(unit)->targetId, gObjects[enemy].uniqueId);
  EXPECT_EQ(Words(S)[4], 0) << "the tries are reset";
}

// A ship on a map without sea waypoints: it retries every tick; at the 58th
// try it takes a random point inside the 480 margin and goes there.
TEST_F(ScriptOrders, ReconOfARandomWaypointFallsBackToARandomPoint) {
  int32_t boat = Unit(ship, 2000, 1500);
  Give(self, {"RCNUNIT " + N(Id(boat)) + " -3 0", "END"});
  for (int32_t t = 1; t < 58; ++t) {
    Tick();
    ASSERT_EQ(Pc(), 0) << t;
    EXPECT_EQ(Words(S)[3], t);
  }
  EXPECT_EQ(OrderOf(boat), nullptr);
  Tick();
  EXPECT_EQ(Pc(), 4);
  ASSERT_NE(OrderOf(boat), nullptr);
  EXPECT_EQ(OrderOf(boat)->orderCode, ORDER_MOVE);
  EXPECT_GE(OrderOf(boat)->x, 480);
  EXPECT_LT(OrderOf(boat)->x, 3200 - 480);
  EXPECT_EQ(Words(S)[3], 0);
}

TEST_F(ScriptOrders, ReconGivesUpAtSixtyTries) {
  int32_t boat = Unit(ship, 2000, 1500);
  Give(self, {"RCNUNIT " + N(Id(boat)) + " -3 0", "END"});
  gVadaSlots.code[S][3] = 59;  // as a saved game may hold it
  Tick();
  EXPECT_EQ(Pc(), 4);
  EXPECT_EQ(Words(S)[3], 0);
  EXPECT_EQ(OrderOf(boat), nullptr);
}

TEST_F(ScriptOrders, ReconTriesAreKeptForAMissingTargetAndResetForAnUnusableUnit) {
  Give(self, {"RCNUNIT " + N(Id(unit)) + " 4444 0", "RCNUNIT 4444 -4 0", "END"});
  gVadaSlots.code[S][3] = 10;
  gVadaSlots.code[S][7] = 10;
  Tick();
  EXPECT_EQ(Pc(), 4);
  EXPECT_EQ(Words(S)[3], 11) << "an id that names nothing keeps its tries";
  Tick();
  EXPECT_EQ(Pc(), 8);
  EXPECT_EQ(Words(S)[7], 0);
}

// A map of three cells or fewer leaves no room inside the 480 margin: a
// random point is still drawn, from the edge band.
TEST_F(ScriptOrders, ARandomPointOnATinyMap) {
  for (uint32_t w : {1u, 3u}) {
    SetMapSize(w, w);
    FillOrderListSteps(0x64);
    StepOrderLists();
    gPlacements[unit].x = gPlacements[unit].y = 100;
    gPlacements[unit].altitude = 20;  // no path test
    RunOnce(self, {"RCNUNIT " + N(Id(unit)) + " -4 0"});
    ASSERT_NE(OrderOf(unit), nullptr) << w;
    EXPECT_EQ(OrderOf(unit)->x, 480);
  }
}

TEST_F(ScriptOrders, AFalseGateResetsTheReconTries) {
  Give(self, {"IF DESTROYED " + N(Id(enemy)), "RCNUNIT " + N(Id(unit)) + " -3 0", "END"});
  gVadaSlots.code[S][7 + 3] = 30;
  Tick();
  EXPECT_EQ(Words(S)[7 + 3], 0);
  EXPECT_EQ(Pc(), 11);
}

TEST_F(ScriptOrders, ShoresideSetsTheLandingHeading) {
  RunOnce(self, {"SHORESIDE 1024"});
  EXPECT_EQ(gShoreLandingHeading, 1024);
}

}  // namespace
