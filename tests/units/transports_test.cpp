// Transports through the real tick: a landing craft takes four soldiers
// aboard, carries them over the water and puts them ashore on the far side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "motion_scenario_support.h"
#include "units/transports.h"
#include "units/unit_services.h"
#include "world/paths/pass_grid.h"
#include "world/map/terrain_query.h"

namespace {

// Land in columns 0..9 (x below 320), the sea in columns 10..19, land again
// from column 20 (x 640) on.
std::vector<std::string> Strait() {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (std::string& row : rows)
    for (size_t x = 10; x < 20; ++x) row[x] = '~';
  return rows;
}

class TransportTest : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    LoadPaint(3, 3, Strait());
    CreatePassGrid();
    craftType_ = SeaType("LandingCraft", 3.0f);
    soldierType_ = LandType("Rifles", 1.5f);
    gResources[soldierType_].armor = 1;
  }
  int32_t Craft(float x, float y) {
    const int32_t c = Unit(craftType_, x, y);
    gObjects[c].primaryCommand = ROLE_PICKUP;
    gObjects[c].length = 24.0f;
    return c;
  }
  int32_t craftType_ = 0, soldierType_ = 0;
};

TEST_F(TransportTest, LoadsFourCrossesTheWaterAndUnloadsOnTheFarShore) {
  const int32_t craft = Craft(340.0f, 480.0f);
  int32_t soldiers[4];
  for (int32_t i = 0; i < 4; ++i) {
    soldiers[i] = Unit(soldierType_, 280.0f, 420.0f + 40.0f * i);
    gObjects[craft].target = soldiers[i];
    PickupTarget(craft);
    EXPECT_EQ(gObjects[soldiers[i]].carrier, craft + 1);
    EXPECT_EQ(gObjects[soldiers[i]].behaviourHandler, HANDLER_NONE) << "a carried unit has no handler";
  }
  ASSERT_EQ(gObjects[craft].passengerCount, 4);
  EXPECT_EQ(gObjects[craft].target, -1);

  Order(craft, 600, 480, ORDER_MOVE_WITH_CARRIER);
  for (int32_t t = 0; t < 1500 && !RunsBehaviour(craft, WAIT_FOR_ORDERS); ++t) Ticks(1);
  ASSERT_TRUE(RunsBehaviour(craft, WAIT_FOR_ORDERS)) << "it stood at the drop point and handed over";
  EXPECT_NEAR(gPlacements[craft].x, 600.0f, 8.0f);
  for (int32_t s : soldiers) EXPECT_NEAR(gPlacements[s].x, gPlacements[craft].x, 1.0f) << "carried along";

  // The first soldier is told to go ashore; the others follow it out.
  ObjectRecord& first = gObjects[soldiers[0]];
  first.targetX = 760;
  first.targetY = 480;
  first.phaseCounter2 = 0;
  first.programCursor = 0;
  first.behaviourProgram[0] = MOVE_FROM_PARENT;
  first.behaviourProgram[1] = 0;
  InstallBehaviourHandler(soldiers[0], HandlerIdOf(MOVE_FROM_PARENT));
  for (int32_t t = 0; t < 10; ++t) Ticks(1);
  EXPECT_EQ(gObjects[craft].passengerCount, 0) << "everyone left in the unloading tick";
  // Started at -10, -20, -30 and counted once already in that tick (their
  // slots come after the first soldier's): they leave 20, 30, 40 ticks later.
  EXPECT_EQ(gObjects[soldiers[1]].phaseCounter2, -9);
  EXPECT_EQ(gObjects[soldiers[2]].phaseCounter2, -19);
  EXPECT_EQ(gObjects[soldiers[3]].phaseCounter2, -29);
  Ticks(600);
  float lowest = 1e9f, highest = -1e9f;
  for (int32_t s : soldiers) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gObjects[s].carrier, 0);
    EXPECT_EQ(gObjects[s].assignedTransport, 0);
    EXPECT_GE(gPlacements[s].x, 640.0f) << "on the far shore";
    EXPECT_EQ(GetTerrainTypeAt(static_cast<int32_t>(gPlacements[s].x), static_cast<int32_t>(gPlacements[s].y)),
              TERRAIN_HARD_DIRT);
    // At its drop point near where the first was sent (one whose point a
    // neighbour's footprint covers may still be edging toward it).
    EXPECT_LT(DistanceTo(s, static_cast<float>(gObjects[s].destinationX), static_cast<float>(gObjects[s].destinationY)),
              16.0f);
    EXPECT_LT(DistanceTo(s, 760.0f, 480.0f), 140.0f) << "near the point the first soldier was sent to";
    lowest = std::min(lowest, gPlacements[s].y);
    highest = std::max(highest, gPlacements[s].y);
  }
  EXPECT_GT(highest - lowest, 24.0f) << "spread side by side, not on one spot";
}

// Six aboard is full for a pick-up, though the list holds eight.
TEST_F(TransportTest, APickUpAtSixPassengersEndsTheProgram) {
  const int32_t craft = Craft(340.0f, 480.0f);
  for (int32_t i = 0; i < 6; ++i) AddPassenger(Unit(soldierType_, 100.0f + 10.0f * i, 100.0f), craft);
  const int32_t seventh = Unit(soldierType_, 280.0f, 480.0f);
  gObjects[craft].target = seventh;
  gObjects[craft].behaviourProgram[0] = PICKUP_TARGET;
  gObjects[craft].programCursor = 1;
  PickupTarget(craft);
  EXPECT_EQ(gObjects[craft].passengerCount, 6);
  EXPECT_EQ(gObjects[seventh].carrier, 0);
  EXPECT_EQ(gObjects[craft].behaviourProgram[0], 0);
  EXPECT_EQ(gObjects[craft].programCursor, 0);
  for (int32_t i = 0; i < 2; ++i) AddPassenger(Unit(soldierType_, 200.0f + 10.0f * i, 100.0f), craft);
  EXPECT_EQ(gObjects[craft].passengerCount, 8) << "boarding by other routes fills the list";
}

// No passable ground within 64 units along the way out: everyone stays aboard.
TEST_F(TransportTest, UnloadingOnABlockedCoastKeepsAllAboard) {
  const int32_t craft = Craft(480.0f, 480.0f);
  const int32_t a = Unit(soldierType_, 100.0f, 100.0f), b = Unit(soldierType_, 120.0f, 100.0f);
  AddPassenger(a, craft);
  AddPassenger(b, craft);
  gObjects[a].targetX = 560;  // still water all the way
  gObjects[a].targetY = 480;
  gObjects[a].phaseCounter2 = 20;
  MoveFromParent(a);
  EXPECT_EQ(gObjects[craft].passengerCount, 2);
  EXPECT_EQ(gObjects[a].carrier, craft + 1);
  EXPECT_EQ(gObjects[a].behaviourHandler, HANDLER_NONE);
  EXPECT_EQ(gPlacements[a].x, gPlacements[craft].x);
}

// A sea base's exit point lies on the open ocean beside it.
TEST_F(TransportTest, ShoreExitPointIsOnOpenWater) {
  int32_t x = -1, y = -1;
  ASSERT_EQ(FindShoreExitPoint(200, 480, &x, &y), 1);
  EXPECT_GE(x, 320);
  EXPECT_LT(x, 640);
  EXPECT_EQ(GetTerrainTypeAt(x, y), TERRAIN_OCEAN);
  EXPECT_EQ(gTerrainOffMapMode, 0) << "the search modes are put back";
  EXPECT_EQ(gTerrainStructureMode, 0);
}

}  // namespace

namespace {

// Parachutists: one comes down on the water it cannot enter and is lost, one
// on the field lives and walks on after a short wait.
TEST_F(TransportTest, AParatrooperOnTheWaterIsLostOneOnTheFieldWalksOn) {
  const int32_t planeType = AddResource("Transport", "AIR");
  struct Row {
    float x;
    bool lost;
  } rows[] = {{480.0f, true}, {160.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    const int32_t plane = Unit(planeType, r.x, 480.0f);
    gObjects[plane].homeBehaviour = 1;
    gObjects[plane].primaryCommand = ROLE_PICKUP;
    gObjects[plane].length = 24.0f;
    gPlacements[plane].altitude = 40;
    const int32_t s = Unit(soldierType_, 100.0f, 100.0f);
    AddPassenger(s, plane);
    gObjects[s].destinationX = static_cast<int32_t>(r.x);
    gObjects[s].destinationY = 520;
    InstallBehaviourHandler(s, HandlerIdOf(AIR_DROP_PASSENGERS));
    int32_t t = 0, landedAt = -1;
    for (; t < 400 && RunsBehaviour(s, AIR_DROP_PASSENGERS); ++t) {
      AirDropPassengers(s);
      gPlacements[s].x += gObjects[s].velocityX;
      gPlacements[s].y += gObjects[s].velocityY;
      if (landedAt < 0 && gPlacements[s].altitude == 0) landedAt = t;
    }
    EXPECT_EQ(gObjects[plane].passengerCount, 0) << "out of the plane";
    EXPECT_GT(landedAt, 8) << "it came down slowly";
    if (r.lost) {
      EXPECT_EQ(gObjects[s].behaviourHandler, HANDLER_END);
      continue;
    }
    EXPECT_NE(gObjects[s].behaviourHandler, HANDLER_END);
    EXPECT_EQ(gObjects[s].assignedTransport, 0);
    EXPECT_LE(t - landedAt, 12 + 60) << "waited at most 10 ticks, then walked to its point";
  }
}

// A loaded landing craft given a plain order: the panel's drop (the D click,
// an order 7 at a point ashore) or a passenger's move to the far shore. The
// craft sails to the open water nearest the point, turns its bow to the
// shore and everyone goes ashore there.
class PlainUnloadTest : public TransportTest, public testing::WithParamInterface<bool> {};

TEST_P(PlainUnloadTest, APlainOrderToTheShoreUnloadsThePassengers) {
  const bool throughPassenger = GetParam();
  const int32_t craft = Craft(400.0f, 480.0f);
  int32_t soldiers[3];
  for (int32_t i = 0; i < 3; ++i) {
    soldiers[i] = Unit(soldierType_, 100.0f + 20.0f * i, 100.0f);
    AddPassenger(soldiers[i], craft);
  }
  ASSERT_EQ(gObjects[craft].passengerCount, 3);
  if (throughPassenger)
    Order(soldiers[0], 760, 480, ORDER_MOVE);
  else
    Order(craft, 760, 480, ORDER_BUILD);
  int32_t t = 0;
  for (; t < 2000 && gObjects[craft].passengerCount > 0; ++t) Ticks(1);
  ASSERT_EQ(gObjects[craft].passengerCount, 0) << "all left the craft within " << t << " ticks";
  EXPECT_EQ(GetTerrainTypeAt(static_cast<int32_t>(gPlacements[craft].x), static_cast<int32_t>(gPlacements[craft].y)),
            TERRAIN_OCEAN)
      << "the craft stayed afloat at " << gPlacements[craft].x;
  EXPECT_GT(gPlacements[craft].x, 560.0f) << "by the far shore";
  Ticks(400);
  for (int32_t s : soldiers) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gObjects[s].carrier, 0);
    EXPECT_GE(gPlacements[s].x, 640.0f) << "ashore";
    EXPECT_EQ(GetTerrainTypeAt(static_cast<int32_t>(gPlacements[s].x), static_cast<int32_t>(gPlacements[s].y)),
              TERRAIN_HARD_DIRT);
  }
}

INSTANTIATE_TEST_SUITE_P(DropOrPassengerMove, PlainUnloadTest, testing::Bool());

}  // namespace
