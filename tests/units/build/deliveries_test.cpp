// Deliveries: the delay by cost and the queue per producer, the arrival at
// the map edge (or a delivery point) for land units and at an airfield's
// marker for aircraft, carriers' limits, a full object table, the producer's
// removal, and the counts the production panel reads.
#include "units/script_world.h"
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "units/groups/packages.h"
#include "world/unit_groups.h"
#include "units/build/production_services.h"
#include "world/air_parks.h"
#include "world/objects/object_create.h"
#include "world/orders/order_interface.h"
#include "world/world_tick.h"

namespace {

class Deliveries : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    gFrameTickCalls = 0;
    producer = Unit(factory, 1000.0f, 1200.0f, SIDE_LOCAL);
    gObjects[producer].rallyX = 1300;
    gObjects[producer].rallyY = 1250;
    gSideSupply[0] = 5000;
  }
  // One counting step (deliveries count only while gFrameTickCalls is even).
  static void Count(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) ServiceDeliveries();
  }
  // The slots of live objects of the resource, in slot order.
  static std::vector<int32_t> Made(int32_t resource) {
    std::vector<int32_t> out;
    for (int32_t o = FirstDynamicSlot(); o < ObjectLoopEnd(); ++o)
      if (gObjects[o].resourceIndex == resource) out.push_back(o);
    return out;
  }
  static int32_t Live() {
    int32_t n = 0;
    for (const DeliveryRecord& d : gDeliveries) n += d.item != 0;
    return n;
  }
  uint32_t Pid() const { return gObjects[producer].uniqueId; }
  int32_t producer = 0;
};

TEST_F(Deliveries, TheDelayIsACostShareWithinItsClamps) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 40}, {239, 40}, {240, 40}, {241, 40}, {600, 100},
                                               {2160, 360}, {2166, 360}, {100000, 360}, {-600, 40}};
  for (auto [cost, delay] : cases) EXPECT_EQ(DeliveryDelay(cost), delay) << cost;
}

// Two tanks of 600 at one producer: 100 and 200 counting steps; the first
// arrives at the 100th, the second at the 200th; odd frame calls count nothing.
TEST_F(Deliveries, OneProducersDeliveriesArriveOneAfterAnother) {
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 600, 0), 1);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 600, 0), 1);
  EXPECT_EQ(gDeliveries[0].remaining, 100);
  EXPECT_EQ(gDeliveries[1].startAfter, 100);
  EXPECT_EQ(gDeliveries[1].total, 200);
  EXPECT_EQ(GetLastDeliveryTime(Pid()), 200);
  EXPECT_EQ(gSideSupply[0], 5000 - 1200) << "paid when ordered";
  gFrameTickCalls = 1;
  Count(50);
  EXPECT_EQ(gDeliveries[0].remaining, 100) << "odd calls do not count";
  gFrameTickCalls = 2;
  Count(99);
  EXPECT_TRUE(Made(tank).empty());
  Count();
  ASSERT_EQ(Made(tank).size(), 1u);
  EXPECT_EQ(Live(), 1);
  Count(99);
  EXPECT_EQ(Made(tank).size(), 1u);
  Count();
  EXPECT_EQ(Made(tank).size(), 2u);
  EXPECT_EQ(Live(), 0) << "arrived records are freed";
}

// Mode 0 comes from outside the map edge on the producer's half, and is sent
// to the rally point; with a delivery point (ARMOR 81) of the side it comes
// from there.
TEST_F(Deliveries, ALandUnitComesFromTheMapEdgeAndRallies) {
  gObjects[producer].resourceIndex = factory;
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 300, 0), 1);
  EXPECT_EQ(gDeliveries[0].arrivalX, -200);
  EXPECT_EQ(gDeliveries[0].arrivalY, -200);
  int32_t far = Unit(factory, 2800.0f, 2900.0f, SIDE_LOCAL);
  ASSERT_EQ(OrderUnitDelivery(far, tank, 300, 0), 1);
  EXPECT_EQ(gDeliveries[1].arrivalX, 10 * 320 + 200);
  EXPECT_EQ(gDeliveries[1].arrivalY, 10 * 320 + 200);
  Count(50);
  std::vector<int32_t> made = Made(tank);
  ASSERT_EQ(made.size(), 2u);
  const int32_t t = made[0];
  EXPECT_FLOAT_EQ(gPlacements[t].x, -200.0f);
  EXPECT_EQ(gPlacements[t].heading, 3584);
  EXPECT_EQ(gPlacements[t].side, SIDE_LOCAL);
  const CommandRecord* order = OrderOf(t);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->orderCode, ORDER_RALLY);
  EXPECT_NEAR(order->x, 1300, 64);
  EXPECT_NEAR(order->y, 1250, 64);

  int32_t point = AddResource("Delivery point", "STRUCTURE", 81);
  Unit(point, 600.0f, 2000.0f, SIDE_OTHER);  // another side's: not used
  Unit(point, 700.0f, 2100.0f, SIDE_LOCAL);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 300, 0), 1);
  EXPECT_EQ(gDeliveries[0].arrivalX, 700);
  EXPECT_EQ(gDeliveries[0].arrivalY, 2100);
}

// A package arrives as its task force: the leader, not the last member
// spawned, is put on the arrival point, turned and sent to the rally point;
// the members stay on their ring around it.
TEST_F(Deliveries, APackagesLeaderArrivesTurnsAndRallies) {
  int32_t jeep = AddResource("Jeep", "LAND");
  gResources[tank].frameMode = gResources[jeep].frameMode = 1;
  FreePackageTables();
  gPackageCount = 4;
  PackageRecord& pk = gPackages[3];
  std::strcpy(pk.name, "Squad");
  pk.kind = RESOURCE_LAND;
  pk.memberCount = 2;
  pk.members[0] = PackageMember{-1, 1, PACKAGE_ROLE_PRIMARY, 0, 1};
  pk.members[1] = PackageMember{-1, 2, PACKAGE_ROLE_SUBORDINATE, 0, 3};
  std::strcpy(pk.memberNames[0], "Tank");
  std::strcpy(pk.memberNames[1], "Jeep");
  ResolvePackageMemberTypes();
  gObjects[producer].rallyOffsetX = 40;
  gObjects[producer].rallyOffsetY = 10;
  ASSERT_EQ(OrderUnitDelivery(producer, 3 | DELIVERY_PACKAGE_FLAG, 0, 1), 1);
  Count(40);
  const std::vector<int32_t> leaders = Made(tank), members = Made(jeep);
  ASSERT_EQ(leaders.size(), 1u);
  ASSERT_EQ(members.size(), 2u);
  const int32_t l = leaders[0];
  EXPECT_EQ(gObjects[l].taskForceLeader, l);
  EXPECT_FLOAT_EQ(gPlacements[l].x, 1040.0f);
  EXPECT_FLOAT_EQ(gPlacements[l].y, 1210.0f);
  EXPECT_EQ(gPlacements[l].heading, 3584);
  const CommandRecord* order = OrderOf(l);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->orderCode, ORDER_RALLY);
  for (int32_t m : members) {
    EXPECT_EQ(gObjects[m].taskForceLeader, l);
    EXPECT_EQ(OrderOf(m), nullptr) << "a member follows its leader";
    EXPECT_NE(gPlacements[m].heading, 3584);
  }
  FreePackageTables();
}

// A plane is ordered like a tank but keeps the free air-park marker nearest
// the rally point as its home.
TEST_F(Deliveries, AnAircraftTakesTheNearestAirfieldMarker) {
  int32_t park = AddResource("AirPark", "STRUCTURE", ARMOR_AIR_PARK_MARKER);
  int32_t farMarker = AddObject({park, 2200.0f, 1250.0f, 0, SIDE_LOCAL, 0, -1});
  int32_t nearMarker = AddObject({park, 1400.0f, 1300.0f, 0, SIDE_LOCAL, 0, -1});
  ASSERT_EQ(OrderUnitDelivery(producer, plane, 600, 0), 1);
  Count(100);
  std::vector<int32_t> made = Made(plane);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(gObjects[nearMarker].parkedAircraft, made[0]);
  EXPECT_EQ(gObjects[farMarker].parkedAircraft, 0);
  EXPECT_EQ(gObjects[made[0]].homeX, 1400);
  EXPECT_EQ(gObjects[made[0]].homeY, 1300);
}

// 5 passengers and 2 carrier deliveries: a third is refused in mode 2 (limit
// 7) and taken in mode 3 (limit 8); nothing is paid for a refusal.
TEST_F(Deliveries, ACarrierCountsItsPassengersAndQueue) {
  gObjects[producer].passengerCount = 5;
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 300, 3), 1);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 300, 3), 1);
  EXPECT_EQ(CountFactoryQueue(producer), 2);
  EXPECT_EQ(gDeliveries[0].carrierId, Pid());
  EXPECT_EQ(gDeliveries[0].carrierSlot, producer);
  EXPECT_EQ(gDeliveries[0].arrivalX, 1000);
  const int32_t paid = gSideSupply[0];
  EXPECT_EQ(OrderUnitDelivery(producer, tank, 300, 2), 0);
  EXPECT_EQ(gSideSupply[0], paid);
  EXPECT_EQ(OrderUnitDelivery(producer, tank, 300, 3), 1);
  EXPECT_EQ(OrderUnitDelivery(producer, tank, 300, 3), 0) << "5 + 3 reaches 8";
}

// A full delivery table refuses; a full object table defers the arrival
// (slot 0, a lodgment, is never taken for it) until there is room.
TEST_F(Deliveries, FullTablesRefuseOrDefer) {
  for (DeliveryRecord& d : gDeliveries) d.item = tank, d.remaining = 9999;
  const int32_t paid = gSideSupply[0];
  EXPECT_EQ(OrderUnitDelivery(producer, tank, 300, 0), 0);
  EXPECT_EQ(gSideSupply[0], paid);
  ClearDeliveries();

  ASSERT_EQ(OrderUnitDelivery(producer, tank, 240, 1), 1);
  const float x0 = gPlacements[0].x;
  std::vector<int32_t> filler;
  while (gObjectCount < OBJECT_SLOTS) filler.push_back(AddObject({ship, 3000.0f, 3000.0f, 0, SIDE_NEUTRAL}));
  Count(40);
  EXPECT_TRUE(Made(tank).empty());
  EXPECT_EQ(Live(), 1) << "kept for the next count";
  EXPECT_EQ(gDeliveries[0].remaining, 1);
  EXPECT_FLOAT_EQ(gPlacements[0].x, x0);
  ClearObjectSlot(filler.back());  // room again at the end of the table
  --gObjectCount;
  Count();
  EXPECT_EQ(Made(tank).size(), 1u);
  EXPECT_EQ(Live(), 0);
}

// The producer's removal frees its pending records (and the marker's pending
// bit); the supply is not refunded. A producer gone by arrival time loses it.
TEST_F(Deliveries, TheProducersRemovalCancelsItsDeliveries) {
  gRallyMarker = 5;
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 600, 0), 1);
  EXPECT_EQ(gDeliveries[0].marker, 5);
  EXPECT_EQ(gMarkerFlags[5] & MARKER_PENDING, MARKER_PENDING);
  EXPECT_EQ(gRallyMarker, -1);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 600, 0), 1);
  const int32_t paid = gSideSupply[0];
  RemoveObject(producer);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(gMarkerFlags[5] & MARKER_PENDING, 0u);
  EXPECT_EQ(gSideSupply[0], paid);

  int32_t other = Unit(tank, 500.0f, 500.0f, SIDE_LOCAL);  // no build list: not cancelled by removal
  ASSERT_EQ(OrderUnitDelivery(other, tank, 240, 1), 1);
  RemoveObject(other);
  EXPECT_EQ(Live(), 1);
  Count(40);
  EXPECT_EQ(Live(), 0) << "lost: the record is freed";
  EXPECT_TRUE(Made(tank).empty());
  gMarkerFlags[5] = 0;
}

// What the production panel reads: the factory queue, side 1's pending
// count (power), the last delivery time; and the shift of later times.
TEST_F(Deliveries, TheCountsThePanelReads) {
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 600, 0), 1);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 1200, 0), 1);
  ASSERT_EQ(OrderUnitDelivery(producer, tank, 300, 2), 1);
  int32_t enemy = Unit(factory, 2000.0f, 2000.0f, SIDE_OTHER);
  gSideSupply[1] = 1000;
  ASSERT_EQ(OrderUnitDelivery(enemy, tank, 300, 0), 1);
  EXPECT_EQ(gSideSupply[1], 700);
  EXPECT_EQ(CountPendingSide1Deliveries(), 3);
  EXPECT_EQ(CountFactoryQueue(producer), 1);
  EXPECT_EQ(GetLastDeliveryTime(Pid()), 100 + 200 + 50);
  ShiftDeliveryTimes(Pid(), 300, 100);
  EXPECT_EQ(gDeliveries[0].remaining, 100);
  EXPECT_EQ(gDeliveries[1].remaining, 300 - 100);
  EXPECT_EQ(gDeliveries[2].remaining, 350 - 100);
  EXPECT_EQ(gDeliveries[3].remaining, 50) << "another producer's";
}

}  // namespace
