// The script build commands: BUILD's checks, its waiting for supply and the
// side-2 supply rules, deliveries against orders to the builder, and
// SEARCHTOBUILD's ring search handing its site to the BUILD after it.
#include <cmath>

#include "mission/skirmish_setup.h"
#include "units/script_world.h"
#include "shell/game_options.h"

namespace {

int32_t DeliveryOrders() {
  int32_t n = 0;
  for (const DeliveryRecord& d : gDeliveries) n += d.item != 0;
  return n;
}
// The newest delivery record (deliveries take the first free record).
const DeliveryRecord& LastDelivery() {
  int32_t last = 0;
  for (int32_t i = 0; i < DELIVERY_SLOTS; ++i)
    if (gDeliveries[i].item != 0) last = i;
  return gDeliveries[last];
}

class ScriptBuilding : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    ClearDeliveries();
    builder = Builder();
  }
  int32_t builder = 0;
};

TEST_F(ScriptBuilding, AnItemTheSideCannotPayWaitsWhileSide2IsHelped) {
  Give(builder, {"BUILD -1 0 -2 Tank", "END"});
  for (int32_t t = 1; t <= 5; ++t) {
    Tick();
    EXPECT_EQ(Pc(), 0);
    EXPECT_EQ(gSideSupply[1], t);
  }
  EXPECT_EQ(DeliveryOrders(), 0);
  gSkirmishGame = 1;
  gSkirmishDifficulty = 2;
  Tick();
  EXPECT_EQ(gSideSupply[1], 5 + 9);
  gSkirmishDifficulty = 1;
  Tick();
  EXPECT_EQ(gSideSupply[1], 5 + 9 + 3);
  gSkirmishGame = 0;
  gSkirmishDifficulty = 0;
}

TEST_F(ScriptBuilding, ASide1BuilderWaitsWithoutHelp) {
  gPlacements[builder].side = SIDE_LOCAL;
  Give(builder, {"BUILD -1 0 -2 Tank", "END"});
  Tick(3);
  EXPECT_EQ(Pc(), 0);
  EXPECT_EQ(gSideSupply[0], 0);
  EXPECT_EQ(gSideSupply[1], 0);
}

TEST_F(ScriptBuilding, ASpawnedItemIsDeliveredAndPaidFor) {
  gSideSupply[1] = 1000;
  gObjects[builder].weaponType = 77;
  gObjects[builder].weaponCost = 5;
  Give(builder, {"BUILD -1 0 -2 Tank", "END"});
  Tick();
  EXPECT_EQ(Pc(), 5);
  EXPECT_EQ(DeliveryOrders(), 1);
  EXPECT_EQ(LastDelivery().producerId, gObjects[builder].uniqueId);
  EXPECT_EQ(LastDelivery().item, tank);
  EXPECT_EQ(LastDelivery().cost, 300);
  EXPECT_EQ(LastDelivery().mode, 0);
  EXPECT_EQ(gSideSupply[1], 700) << "paid once, by the delivery";
  EXPECT_EQ(gObjects[builder].weaponType, 77) << "the builder's fields get their values back";
  EXPECT_EQ(gObjects[builder].weaponCost, 5);
  EXPECT_EQ(OrderOf(builder), nullptr);
}

TEST_F(ScriptBuilding, EachSpawnModeHasItsDeliveryMode) {
  const std::pair<int32_t, int32_t> modes[] = {{BUILD_MODE_SPAWNED, 0},   {BUILD_MODE_T_SPAWNED, 1},
                                               {BUILD_MODE_C_SPAWNED, 3}, {BUILD_MODE_P_SPAWNED, 2},
                                               {BUILD_MODE_W_SPAWNED, 4}};
  for (auto [mode, delivery] : modes) {
    gBuildEntries[0].mode = mode;
    gSideSupply[1] = 1000;
    RunOnce(builder, {"BUILD -1 0 -2 Tank"});
    ASSERT_GT(DeliveryOrders(), 0) << mode;
    EXPECT_EQ(LastDelivery().mode, delivery) << mode;
    ClearDeliveries();
  }
}

// The supply rule for buildings as it stands: side 2's supply becomes what
// it was + cost - the builder's side supply + 100 before the builder is sent.
TEST_F(ScriptBuilding, ABuildingSendsTheBuilderAndResetsSide2Supply) {
  gSideSupply[1] = 1000;
  Give(builder, {"BUILD 1400 1500 -2 Depot", "END"});
  Tick();
  EXPECT_EQ(Pc(), 5);
  EXPECT_EQ(gSideSupply[1], 500 + 100);
  const CommandRecord* o = OrderOf(builder);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->orderCode, ORDER_BUILD);
  EXPECT_EQ(o->x, 1400);
  EXPECT_EQ(o->y, 1500);
  EXPECT_EQ(gObjects[builder].buildMenuItem, 1);
  EXPECT_EQ(gObjects[builder].weaponType, depot);
  EXPECT_EQ(DeliveryOrders(), 0);
}

TEST_F(ScriptBuilding, ItemNamesReadUnderscoresAsBlanks) {
  std::strcpy(gBuildEntries[1].typeName, "Big Depot");
  gSideSupply[1] = 1000;
  RunOnce(builder, {"BUILD 1400 1500 -2 Big_Depot"});
  ASSERT_NE(OrderOf(builder), nullptr);
  EXPECT_EQ(gObjects[builder].buildMenuItem, 1);
}

struct RefusalCase {
  const char* name;
  std::string line;
  void (*arrange)(int32_t builder);
};

// Each check refuses: the command advances, nothing is ordered and the
// site-found flag is cleared.
TEST_F(ScriptBuilding, RefusedBuildsAdvanceWithoutAnOrder) {
  const RefusalCase cases[] = {
      {"no such entry", "BUILD 1400 1500 -2 Castle", nullptr},
      {"no such builder", "BUILD 1400 1500 4444 Depot", nullptr},
      {"class switched off", "BUILD 1400 1500 -2 Depot",
       [](int32_t) { SetGameOption("Depot", "Depot", 0); }},
      {"cap reached", "BUILD 1400 1500 -2 Depot",
       [](int32_t b) {
         gBuildEntries[1].requirementValues[0] = -1;
         gBuildEntries[1].resolved[0].index = gObjects[b].resourceIndex;  // at most one factory
       }},
      {"delivery slots full", "BUILD 1400 1500 -2 Depot",
       [](int32_t b) {
         for (int32_t i = 0; i < 7; ++i) {
           gDeliveries[i].item = 3 | DELIVERY_PACKAGE_FLAG;
           gDeliveries[i].producerKey = gObjects[b].uniqueId;
         }
       }},
      {"queue of a carrier full", "BUILD 1400 1500 -2 Tank",
       [](int32_t b) {
         gBuildEntries[0].mode = BUILD_MODE_P_SPAWNED;
         gObjects[b].passengerCount = 7;
       }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameOptions();
    MakeBuildList();
    ClearDeliveries();
    ResetWorldSwitches();
    FillOrderListSteps(0x64);
    StepOrderLists();
    gObjects[builder].passengerCount = 0;
    gSideSupply[1] = 1000;
    if (c.arrange) c.arrange(builder);
    const int32_t before = DeliveryOrders();
    Give(builder, {c.line, "END"});
    gVadaSlots.slotFlags[S] |= VADA_SLOT_SITE_FOUND;
    Tick();
    EXPECT_EQ(Pc(), 5);
    EXPECT_EQ(OrderOf(builder), nullptr);
    EXPECT_EQ(DeliveryOrders(), before);
    if (std::string(c.name) != "no such entry" && std::string(c.name) != "no such builder") {
      EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_SITE_FOUND, 0);
    }
  }
  ResetGameOptions();
}

// The search runs a little every tick; once it finds a site the BUILD after
// it runs in the same tick and sends the builder there.
TEST_F(ScriptBuilding, SearchThenBuildAtTheFoundSite) {
  gSideSupply[1] = 1000;
  Give(builder, {"SEARCHTOBUILD -2 2000 Depot -1 0", "BUILD -1 -2 -2 Depot", "END"});
  Tick();
  EXPECT_EQ(Pc(), 11);
  EXPECT_EQ(gBuildSearchRunning, 0);
  EXPECT_NE(gVadaSlots.slotFlags[S] & VADA_SLOT_SITE_FOUND, 0);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_SEARCHING, 0);
  int32_t x = gVadaSlots.foundX[S], y = gVadaSlots.foundY[S];
  // The first try: radius step 64 + the builder's length 32, angle offset 48.
  double d = std::hypot(x - 1000.0, y - 1000.0);
  EXPECT_NEAR(d, 96.0, 1.5);
  const CommandRecord* o = OrderOf(builder);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->orderCode, ORDER_BUILD);
  EXPECT_EQ(o->x, x);
  EXPECT_EQ(o->y, y);
  EXPECT_EQ(gPlacementStep, PLACEMENT_STEP_DEFAULT);
}

// A REPLACE item's site is the old building; register B names it and the
// BUILD that follows sends the builder at it as its target.
TEST_F(ScriptBuilding, SearchForAReplacementFindsTheOldBuilding) {
  gSideSupply[1] = 1000;
  int32_t old = Unit(oldBunker, 1300, 900);
  Unit(tank, 1303, 900);  // the item needs a tank about the old bunker
  Give(builder, {"SEARCHTOBUILD -2 2000 Bunker -1 0", "BUILD -1 0 -2 Bunker", "END"});
  Tick();
  EXPECT_EQ(gVadaSlots.registerB[S], Id(old));
  EXPECT_EQ(gVadaSlots.foundX[S], 1300);
  const CommandRecord* o = OrderOf(builder);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->x, 1300);
  EXPECT_EQ(o->y, 900);
}

TEST_F(ScriptBuilding, AnImpossibleSearchEnds) {
  Give(builder, {"SEARCHTOBUILD -2 2000 Bunker -1 0", "END"});  // nothing to replace
  Tick();
  EXPECT_EQ(Pc(), 6);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_SEARCHING, 0);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_SITE_FOUND, 0);
  EXPECT_EQ(gBuildSearchRunning, 0);
}

// Round the ring 48 units of angle a tick; when the offset passes a full
// turn (4096 is no multiple of 48) the radius grows by the step, and at the
// radius limit the search gives up.
TEST_F(ScriptBuilding, TheRingGrowsAfterAFullTurnAndTheSearchGivesUp) {
  Give(builder, {"SEARCHTOBUILD -2 200 Depot -1 0", "END"});
  gObjects[builder].length = 32;
  // Every point of the rings lies off the map: the builder stands outside
  // it, so every try fails the edge margin.
  gPlacements[builder].x = gPlacements[builder].y = -500;
  int32_t ticks = 0;
  while (Pc() == 0 && ticks < 1000) {
    Tick();
    ++ticks;
    if (ticks == 85) {
      EXPECT_EQ(gObjects[builder].phaseCounter2, 96);
      EXPECT_EQ(gObjects[builder].pathAllowance, 85 * 48);
    }
    if (ticks == 86) {
      EXPECT_EQ(gObjects[builder].phaseCounter2, 96 + 64);
      EXPECT_EQ(gObjects[builder].pathAllowance, 0);
    }
  }
  EXPECT_EQ(Pc(), 6);
  // Radius 96, 160, then 224 reaches 200: 86 + 86 ticks and one more.
  EXPECT_EQ(ticks, 86 * 2 + 1);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_SITE_FOUND, 0);
  EXPECT_EQ(gBuildSearchRunning, 0);
}

// An item without a footprint image would step the ring by 0 and search
// forever; it steps by the minimum half-size.
TEST_F(ScriptBuilding, AnItemWithoutAnImageStillGrowsTheRing) {
  gResources[depot].objectMask = 0;
  Give(builder, {"SEARCHTOBUILD -2 200 Depot -1 0", "END"});
  gPlacements[builder].x = gPlacements[builder].y = -500;
  Tick(200);
  EXPECT_EQ(Pc(), 6);
}

TEST_F(ScriptBuilding, SearchAroundTheFirstPatrolPoint) {
  Give(builder, {"MAKE_PATROL_PATH 2 2600 600", "SEARCHTOBUILD -2 2000 Depot -2 0", "END"});
  Tick(2);
  EXPECT_NEAR(std::hypot(gVadaSlots.foundX[S] - 2600.0, gVadaSlots.foundY[S] - 600.0), 96.0, 1.5);
}

}  // namespace
