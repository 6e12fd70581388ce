// The build-site search and the script build checks: the ring's start turned
// by the found-site counter, the edge margins and NOPASS, REPLACE sites, the
// searching side's supply help, the shore points of patrol paths, the
// requirement checks, the delivery slots and the kill ring.
#include <cmath>

#include "mission/blocks/mission_packages.h"
#include "shell/game_options.h"
#include "units/script_world.h"
#include "world/objects/object_remove.h"

namespace {

class BuildSiteSearch : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    builder = Builder();
  }
  int32_t Search(int32_t radius, int32_t item, int32_t* x, int32_t* y, int32_t offset = 0) {
    return FindBuildSite(builder, radius, item, x, y, offset);
  }
  int32_t builder = 0;
};

TEST_F(BuildSiteSearch, TheCounterTurnsTheStartByAQuarter) {
  int32_t x4 = 1000, y4 = 1000, x5 = 1000, y5 = 1000;
  gBuildSearchCounter = 4;
  ASSERT_EQ(Search(200, depot, &x4, &y4), 1);
  EXPECT_EQ(gBuildSearchCounter, 5);
  ASSERT_EQ(Search(200, depot, &x5, &y5), 1);
  EXPECT_EQ(x4, 1200);  // heading 0
  EXPECT_EQ(y4, 1000);
  // A quarter of the counter's four positions: heading 512, toward -y.
  EXPECT_EQ(x5, static_cast<int32_t>(1000.0f + std::cos(static_cast<float>(M_PI) / 4.0f) * 200.0f));
  EXPECT_EQ(y5, static_cast<int32_t>(1000.0f - std::sin(static_cast<float>(M_PI) / 4.0f) * 200.0f));
  // The builder carries the item it searched for.
  EXPECT_EQ(gObjects[builder].buildMenuItem, 1);
  EXPECT_EQ(gObjects[builder].weaponType, depot);
  EXPECT_EQ(gObjects[builder].weaponCost, 500);
}

TEST_F(BuildSiteSearch, TheMarginsAreStrictAndNopassIsNoSite) {
  // Heading 0 at radius 100 from x 3036 lands on 3136 = 3200 - 64: not inside.
  int32_t x = 3036, y = 1000;
  EXPECT_EQ(Search(100, depot, &x, &y), 1);
  EXPECT_NE(x, 3136) << "the first try is on the margin and refused";
  EXPECT_EQ(gBuildSearchCounter, 1);
  x = 3037;
  y = 64;
  EXPECT_EQ(Search(100, depot, &x, &y, 1024), 0) << "every try points off the top edge";
}

TEST_F(BuildSiteSearch, NoSiteForAnItemOffTheList) {
  int32_t x = 1000, y = 1000;
  EXPECT_EQ(Search(200, plane, &x, &y), 0);
  EXPECT_EQ(gBuildSearchImpossible, 0);
  EXPECT_EQ(x, 1000);
  gResources[factory].buildingList = -1;
  EXPECT_EQ(Search(200, depot, &x, &y), 0);
}

TEST_F(BuildSiteSearch, AReplaceEntryTakesTheFirstSlotOfValueUpToTwenty) {
  int32_t old = Unit(oldBunker, 1300, 900);
  Unit(tank, 1303, 900);  // meets the first requirement (30 units of a tank) at the old bunker
  int32_t x = 0, y = 0;
  ASSERT_EQ(Search(200, bunker, &x, &y), 1);
  EXPECT_EQ(gBuildSearchReplaced, old);
  EXPECT_EQ(gBuildSearchImpossible, 1) << "set before the site is looked for";
  EXPECT_EQ(x, 1300);
  EXPECT_EQ(y, 900);
  // An old bunker already being replaced is passed over; then there is none.
  gObjects[old].replacedBy = 9;
  EXPECT_EQ(Search(200, bunker, &x, &y), 0);
  EXPECT_EQ(gBuildSearchImpossible, 1);
}

TEST_F(BuildSiteSearch, TheSearchingSideIsHelpedToTheCost) {
  int32_t x = 1000, y = 1000;
  gSideSupply[1] = 100;
  Search(200, depot, &x, &y);
  EXPECT_EQ(gSideSupply[1], 350);
  Search(200, depot, &x, &y);
  EXPECT_EQ(gSideSupply[1], 600);
  Search(200, depot, &x, &y);
  EXPECT_EQ(gSideSupply[1], 600) << "no help once the side can pay";
  gPlacements[builder].side = SIDE_LOCAL;
  gSideSupply[0] = 0;
  Search(200, depot, &x, &y);
  EXPECT_EQ(gSideSupply[0], 250) << "side 1 builders too";
}

TEST_F(BuildSiteSearch, AnUnavailableItemMakesTheSearchImpossible) {
  SetGameOption("Depot", "Depot", 0);
  int32_t x = 1000, y = 1000;
  EXPECT_EQ(Search(200, depot, &x, &y), 0);
  EXPECT_EQ(gBuildSearchImpossible, 1);
  ResetGameOptions();
}

TEST_F(BuildSiteSearch, AShorePointIsLandTheObjectFits) {
  int32_t boat = Unit(ship, 2080, 1000);
  gObjects[boat].length = 40;
  int32_t x = 0, y = 0;
  // From the middle of the strip, 200 reaches land at every heading but
  // 1024 and 3072 (along the strip): the first, 256, is taken.
  ASSERT_EQ(FindShoreSpot(boat, 200, 2080, 1000, &x, &y), 1);
  EXPECT_GT(x, 2240);
  EXPECT_LT(y, 1000);
  // 100 out every point is water.
  x = y = -1;
  EXPECT_EQ(FindShoreSpot(boat, 100, 2080, 1000, &x, &y), 0);
  EXPECT_EQ(x, -1);
}

TEST_F(BuildSiteSearch, APatrolPathGetsAShorePoint) {
  int32_t boat = Unit(ship, 2080, 1000);
  SetRegisterB(boat);
  RunOnce(builder, {"MAKE_PATROL_PATH -1 -1 200 0"});
  const int32_t* path = gVadaSlots.patrolPath[S];
  EXPECT_EQ(path[VADA_PATROL_KIND], 2);
  EXPECT_GT(path[0], 2240);
  EXPECT_EQ(path[VADA_PATROL_COUNT], 2);
  RunOnce(builder, {"MAKE_PATROL_PATH -1 -1 100 0"});
  EXPECT_EQ(gVadaSlots.patrolPath[S][VADA_PATROL_KIND], 4) << "no spot: the path has failed";
}

TEST_F(BuildSiteSearch, DeliverySlots) {
  for (int32_t i = 0; i < 6; ++i) {
    gDeliveries[i].item = 3 | DELIVERY_PACKAGE_FLAG;
    gDeliveries[i].producerKey = gObjects[builder].uniqueId;
  }
  gDeliveries[6].item = tank;  // a unit, not a package
  gDeliveries[6].producerKey = gObjects[builder].uniqueId;
  EXPECT_EQ(HasDeliverySlotFree(builder), 1);
  gDeliveries[7] = gDeliveries[0];
  EXPECT_EQ(HasDeliverySlotFree(builder), 0);
}

TEST_F(BuildSiteSearch, RequirementChecks) {
  gObjects[builder].buildMenuItem = 0;  // the tank
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 1);
  // A cap of two tanks, counted with the next slot's type when that is a cap too.
  gBuildEntries[0].requirementValues[0] = -2;
  gBuildEntries[0].resolved[0].index = tank;
  gBuildEntries[0].requirementValues[1] = -5;
  gBuildEntries[0].resolved[1].index = ship;
  Unit(tank, 100, 100);
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 1);
  Unit(ship, 2000, 100);
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 0);
  gBuildEntries[0].requirementValues[1] = 5;  // no longer a cap: not counted
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 1);
  // A carrier's queue.
  gBuildEntries[0].mode = BUILD_MODE_C_SPAWNED;
  gObjects[builder].passengerCount = 7;
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 0);
  gObjects[builder].passengerCount = 0;
  // The class switch.
  SetGameOption("Tank", "Tank", 0);
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 0);
  ResetGameOptions();
  // No current item.
  gObjects[builder].buildMenuItem = 9;
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 0);
}

// An aircraft that needs a parking marker: refused while every own marker
// is taken.
TEST_F(BuildSiteSearch, AnAircraftNeedsAFreeMarker) {
  int32_t markerType = AddResource("Park", nullptr, 16);
  int32_t marker = Unit(markerType, 1100, 1000);
  gObjects[marker].holderSide = SIDE_OTHER;
  gBuildEntries[0].requirementValues[0] = 0;
  gBuildEntries[0].resolved[0].index = markerType;
  gObjects[builder].buildMenuItem = 0;
  EXPECT_EQ(CheckScriptBuildRequirements(builder), 1);
  int32_t second = Unit(markerType, 1200, 1000);
  gObjects[second].holderSide = SIDE_OTHER;
  gObjects[second].parkedAircraft = 1;
  gObjects[marker].parkedAircraft = 0;
  // A delivery of a package of the AIR kind takes the last free marker,
  // whatever its first member is; a package of another kind does not, even
  // when a plane leads it.
  struct Row {
    int32_t kind;
    uint8_t firstCarrier;
    int32_t allowed;
  };
  const Row rows[] = {
      {RESOURCE_AIR, 1, 0},
      {RESOURCE_AIR, 0, 0},  // helicopters or a ground-carried first member
      {RESOURCE_LAND, 1, 1},
      {-1, 1, 1},
  };
  int32_t savedCount = gPackageCount;
  gPackageCount = 4;
  for (const Row& r : rows) {
    gPackages[3] = {};
    gPackages[3].kind = r.kind;
    gPackages[3].memberCount = 1;
    gPackages[3].members[0].carrier = r.firstCarrier;
    gDeliveries[0].item = 3 | DELIVERY_PACKAGE_FLAG;
    gDeliveries[0].side = SIDE_OTHER;
    EXPECT_EQ(CheckScriptBuildRequirements(builder), r.allowed) << "kind " << r.kind << " carrier " << +r.firstCarrier;
  }
  gDeliveries[0] = {};
  gPackages[3] = {};
  gPackageCount = savedCount;
}

TEST_F(BuildSiteSearch, BridgeSitesAreTestedOnlyForBridges) {
  gObjects[builder].buildMenuItem = 1;
  // Off the map no footprint fits: only a bridge is refused, because only
  // a bridge's site is tested.
  EXPECT_EQ(CheckBridgeBuildSite(builder, -500, -500), 1);
  gResources[depot].type = RESOURCE_BRIDGE;
  gResources[depot].visualRange = 77;
  EXPECT_EQ(CheckBridgeBuildSite(builder, -500, -500), 0);
}

TEST_F(BuildSiteSearch, TheKillRingIsConsumedOneEntryAtATime) {
  gKilledStructureRing.resources[0] = depot;
  gKilledStructureRing.resources[1] = bunker;
  gKilledStructureRing.resources[2] = depot;
  gKilledStructureRing.counter = 3;
  EXPECT_EQ(FindInKillRing(depot), 3) << "the newest first";
  EXPECT_EQ(FindInKillRing(tank), 0);
  EXPECT_TRUE(VadaTakeKilledResource(depot));
  EXPECT_EQ(gKilledStructureRing.resources[2], 0);
  EXPECT_TRUE(VadaTakeKilledResource(depot));
  EXPECT_FALSE(VadaTakeKilledResource(depot));
  EXPECT_TRUE(VadaTakeKilledResource(bunker));
}

TEST_F(BuildSiteSearch, TheKillRingWalksBackAcrossItsStart) {
  gKilledStructureRing.resources[30] = depot;
  gKilledStructureRing.counter = 33;  // the cursor has wrapped to 1
  EXPECT_EQ(FindInKillRing(depot), 31);
  // The entry at the cursor itself is the 32nd back: not looked at.
  gKilledStructureRing.resources[30] = 0;
  gKilledStructureRing.resources[1] = depot;
  EXPECT_EQ(FindInKillRing(depot), 0);
}

}  // namespace
