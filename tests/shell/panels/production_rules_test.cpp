// Production availability, requirement checks and the unit, package and
// queue counts on a hand-made world and build list.
#include <gtest/gtest.h>

#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "shell/game_options.h"
#include "shell/panels/production_rules.h"
#include "units/unit_services.h"
#include "world/deliveries.h"
#include "world/map/map_store.h"
#include "world_fixture.h"

namespace {

class Production : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetGameOptions();
    ResetUnitServices();
    ClearDeliveries();
    ClearBuildLists();
    gNetMode = 0;
    savedWidth_ = gMapWidth;
    savedHeight_ = gMapHeight;
    gMapWidth = gMapHeight = 10;  // 3200 x 3200 world units
    jeep_ = AddResource("Jeep", "LAND", 5);
    truck_ = AddResource("Truck", "LAND", 5);
    barracks_ = AddResource("Barracks", "BUILDING", 30);
    heli_ = AddResource("Heli", "AIR", 5);
    factoryType_ = AddResource("Factory", "BUILDING", 30);
    gResources[factoryType_].buildingList = 0;
    AddObject({jeep_, 1, 1});  // slot 0: lookups answer 0 for none
    factory_ = AddObject({factoryType_, 1000, 1000});
    gBuildListCount = 1;
    gBuildLists[0].firstEntry = 0;
    gBuildLists[0].entryCount = 0;
  }
  void TearDown() override {
    gMapWidth = savedWidth_;
    gMapHeight = savedHeight_;
    gNetMode = 0;
    ClearBuildLists();
    ClearDeliveries();
  }
  // Appends an entry to list 0: type, mode and up to eight (value, type) pairs.
  int32_t Entry(const char* name, int32_t type, int32_t mode, std::initializer_list<std::pair<int32_t, int32_t>> reqs) {
    int32_t n = gBuildEntryCount++;
    BuildEntryRecord& e = gBuildEntries[n];
    e = BuildEntryRecord{};
    std::strncpy(e.typeName, name, BUILD_NAME_SIZE - 1);
    e.mode = mode;
    e.resolvedType = type;
    int32_t k = 0;
    for (auto [value, t] : reqs) {
      e.requirementValues[k] = value;
      e.resolved[k].index = t;
      ++k;
    }
    ++gBuildLists[0].entryCount;
    return n;
  }
  int32_t Unit(int32_t type, float x = 500, float y = 500, uint8_t side = SIDE_LOCAL) {
    return AddObject({type, x, y, 0, side});
  }
  void Deliver(int32_t item, int32_t side, uint32_t producer = 0, uint32_t carrier = 0, int32_t remaining = 10) {
    for (DeliveryRecord& d : gDeliveries) {
      if (d.item != 0) continue;
      d.item = item;
      d.side = side;
      d.producerKey = producer;
      d.carrierId = carrier;
      d.remaining = remaining;
      return;
    }
  }
  uint32_t savedWidth_ = 0, savedHeight_ = 0;
  int32_t jeep_ = 0, truck_ = 0, barracks_ = 0, heli_ = 0, factoryType_ = 0, factory_ = 0;
};

TEST_F(Production, CountsOfUnitsPackagesAndTheQueue) {
  Unit(jeep_);
  Unit(jeep_);
  Unit(jeep_, 0, 0, SIDE_OTHER);
  Deliver(jeep_, SIDE_LOCAL);
  Deliver(jeep_, SIDE_OTHER);
  Deliver(3 | DELIVERY_PACKAGE_FLAG, SIDE_LOCAL);
  int32_t member = Unit(truck_);
  gObjects[member].packageIndex = 3;
  // Slot 0 (a jeep of side 1) counts too: every dynamic slot does.
  EXPECT_EQ(CountUnitsOfType(jeep_, 0, SIDE_LOCAL), 4);
  EXPECT_EQ(CountUnitsOfType(jeep_, 0, SIDE_OTHER), 2);
  EXPECT_EQ(CountPackagesOfType(3, 0, SIDE_LOCAL), 2);
  EXPECT_EQ(CountPackagesOfType(4, 0, SIDE_LOCAL), 0);
  // Network games: side 2's deliveries are not this machine's; only the player's units.
  gNetMode = 1;
  EXPECT_EQ(CountUnitsOfType(jeep_, 0, SIDE_OTHER), 1);
  EXPECT_EQ(CountUnitsOfType(jeep_, 1, SIDE_LOCAL), 1);  // the delivery only
  gNetMode = 0;
  uint32_t id = gObjects[factory_].uniqueId;
  Deliver(jeep_, SIDE_LOCAL, id, id);
  Deliver(jeep_, SIDE_LOCAL, id, id, 0);  // arrived: no longer queued
  Deliver(jeep_, SIDE_LOCAL, id, 0);      // delivered outside
  EXPECT_EQ(CountFactoryQueue(factory_), 1);
  EXPECT_EQ(CountFactoryQueue(-1), 0);
}

TEST_F(Production, AvailabilityOfCapsPresenceClassesAndRepairs) {
  Unit(barracks_, 900, 900);
  struct Case {
    const char* what;
    int32_t entry;
    int32_t available;
  };
  int32_t e0 = Entry("Jeep", jeep_, BUILD_MODE_SPAWNED, {{-3, jeep_}});
  // A cap followed by a cap counts both types against the first.
  int32_t e1 = Entry("Jeep", jeep_, BUILD_MODE_SPAWNED, {{-3, jeep_}, {-5, truck_}});
  int32_t e2 = Entry("Heli", heli_, BUILD_MODE_SPAWNED, {{0, barracks_}});
  int32_t e3 = Entry("Heli", heli_, BUILD_MODE_SPAWNED, {{0, factoryType_ + 50}});
  int32_t e4 = Entry("Fix", jeep_, BUILD_MODE_REPAIR, {{-1, jeep_}});
  int32_t e5 = Entry("Fix", jeep_, BUILD_MODE_REPAIR, {{0, 0}, {-1, jeep_}});
  int32_t e6 = Entry("Free", truck_, BUILD_MODE_SPAWNED, {});
  Unit(truck_);
  Unit(jeep_);  // with slot 0: two jeeps, one truck
  EXPECT_EQ(UpdateProductionAvailability(factory_), gBuildLists[0].entryCount);
  const Case cases[] = {
      {"cap 3 with two", e0, 1},
      {"two caps together: 3 units against 3", e1, 0},
      {"a barracks anywhere", e2, 1},
      {"nothing of the required type", e3, 0},
      {"repair in single player", e4, 1},
      {"repair whose later requirement names a type", e5, 0},
      {"no requirements", e6, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProductionItemAvailable(c.entry), c.available) << c.what;
  EXPECT_EQ(gRequirementRemaining[e0][0], 1);
  IsProductionItemAvailable(e0);
  EXPECT_EQ(gRemainingBuildCount, 1);
  // The land class switched off refuses a land item whatever its requirements.
  gGameOptions[0].value = 0;
  UpdateProductionAvailability(factory_);
  EXPECT_EQ(IsProductionItemAvailable(e0), 0);
  EXPECT_EQ(IsProductionItemAvailable(e2), 1);
  // Network games: no repairs.
  gGameOptions[0].value = 1;
  gNetMode = 1;
  UpdateProductionAvailability(factory_);
  EXPECT_EQ(IsProductionItemAvailable(e4), 0);
  // An object without a type has no list.
  EXPECT_EQ(UpdateProductionAvailability(0), 0);
}

TEST_F(Production, RequirementsAtAPoint) {
  int32_t near = Entry("Jeep", jeep_, BUILD_MODE_SPAWNED, {{3, barracks_}});
  int32_t within = Entry("Jeep", jeep_, BUILD_MODE_SPAWNED, {{100, barracks_}});
  int32_t b = Unit(barracks_, 504, 500);
  // A near requirement answers 5 when the object stands within 5 units.
  EXPECT_EQ(CheckBuildRequirements(factory_, near, 500, 500), REQUIREMENT_MET_NEAR);
  EXPECT_EQ(CheckBuildRequirements(factory_, near, 507, 500), 1);
  EXPECT_EQ(CheckBuildRequirements(factory_, near, 520, 500), 0);
  EXPECT_EQ(gSuggestedSiteCount, 1);
  EXPECT_EQ(gSuggestedSites[0].x, 504);
  EXPECT_EQ(CheckBuildRequirements(factory_, within, 550, 550), 1);
  EXPECT_EQ(CheckBuildRequirements(factory_, within, 700, 700), 0);
  // An object of another side, or under fire, does not count.
  gObjects[b].threatSource = 7;
  EXPECT_EQ(CheckBuildRequirements(factory_, within, 550, 550), 0);
  gObjects[b].threatSource = 0;
  gPlacements[b].side = SIDE_OTHER;
  EXPECT_EQ(CheckBuildRequirements(factory_, within, 550, 550), 0);
  // A factory outside the map (beyond 10 units) passes without any test.
  gPlacements[factory_].x = -20.0f;
  EXPECT_EQ(CheckBuildRequirements(factory_, within, 550, 550), 1);
  EXPECT_EQ(CheckBuildRequirements(factory_, 999, 550, 550), 0);
}

TEST_F(Production, CarrierRoomForCarriedItems) {
  int32_t e = Entry("Jeep", jeep_, BUILD_MODE_C_SPAWNED, {{-9, jeep_}});
  uint32_t id = gObjects[factory_].uniqueId;
  for (int32_t i = 0; i < 5; ++i) Deliver(jeep_, SIDE_LOCAL, id, id);
  gObjects[factory_].passengerCount = 1;
  UpdateProductionAvailability(factory_);
  EXPECT_EQ(IsProductionItemAvailable(e), 1);
  gObjects[factory_].passengerCount = 2;  // 5 + 2 reaches 7
  UpdateProductionAvailability(factory_);
  EXPECT_EQ(IsProductionItemAvailable(e), 0);
}

}  // namespace
