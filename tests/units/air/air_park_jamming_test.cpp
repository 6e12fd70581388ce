// Air-park markers (which marker a landing plane takes, parking, the slot
// renumbering on compaction, the lodgment pass) and jamming (who is jammed,
// the immunity window, the jam effect, the network rule).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "net/lobby_state.h"
#include "net/net_services.h"
#include "units/air/jamming.h"
#include "world/air_parks.h"
#include "world/objects/object_create.h"
#include "world/objects/objects.h"
#include "world_fixture.h"

namespace {

class AirParkTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    marker_ = AddResource("AirPark", "STRUCTURE", ARMOR_AIR_PARK_MARKER);
    plane_ = AddResource("Fighter", "AIR", 3);
  }
  void TearDown() override { gNetMode = 0; }
  int32_t Marker(float x, float y, uint8_t side = SIDE_LOCAL) {
    return AddObject({marker_, x, y, 0, side, 0, -1});
  }
  int32_t Plane(float x, float y, int16_t altitude = 0, uint8_t side = SIDE_LOCAL) {
    int32_t p = AddObject({plane_, x, y, 0, side, 0, altitude});
    gObjects[p].homeBehaviour = 1;
    return p;
  }
  int32_t marker_ = 0, plane_ = 0;
};

TEST_F(AirParkTest, TwoPlanesCompeteForOneMarker) {
  int32_t near = Marker(1000.0f, 1000.0f);
  int32_t far = Marker(1900.0f, 1000.0f);
  Marker(1200.0f, 1000.0f, SIDE_OTHER);  // another side's: never taken
  int32_t a = Plane(1100.0f, 1000.0f), b = Plane(1150.0f, 1000.0f);
  EXPECT_EQ(ParkAircraftAtMarker(a), near);
  EXPECT_EQ(gObjects[near].parkedAircraft, a);
  EXPECT_FLOAT_EQ(gPlacements[a].x, 1000.0f) << "moved onto the marker";
  EXPECT_EQ(gObjects[a].homeX, 1000);
  EXPECT_EQ(gObjects[a].destinationY, 1000);
  // The second finds the next free one within 1024 (far is 750 away).
  EXPECT_EQ(FindFreeAirParkMarker(b, 1150, 1000), far);
  EXPECT_EQ(ParkAircraftAtMarker(b), far);
  // Parked again, a keeps its own marker and holds no other.
  EXPECT_EQ(FindFreeAirParkMarker(a, 1000, 1000), near);
  EXPECT_EQ(ParkAircraftAtMarker(a), near);
  // Nothing free within reach: the plane's home is where it stands.
  int32_t c = Plane(1500.0f, 1000.0f);
  EXPECT_EQ(ParkAircraftAtMarker(c), -1);
  EXPECT_EQ(gObjects[c].homeX, 1500);
  // A helicopter or a flying plane is not parked.
  int32_t flying = Plane(1000.0f, 1000.0f, 40);
  EXPECT_EQ(ParkAircraftAtMarker(flying), -1);
  EXPECT_EQ(gPlacements[flying].altitude, 40);
  ReleaseAirParkMarker(a);
  EXPECT_EQ(gObjects[near].parkedAircraft, 0);
  EXPECT_EQ(gObjects[far].parkedAircraft, b);
}

TEST_F(AirParkTest, CompactionRenumbersTheKeptPlanes) {
  int32_t m[3];
  for (int32_t i = 0; i < 3; ++i) m[i] = Marker(100.0f * i, 0.0f);
  gObjects[m[0]].parkedAircraft = 38;
  gObjects[m[1]].parkedAircraft = 40;
  gObjects[m[2]].parkedAircraft = 45;
  RenumberAirParkMarkers(40);
  EXPECT_EQ(gObjects[m[0]].parkedAircraft, 38);
  EXPECT_EQ(gObjects[m[1]].parkedAircraft, 0);
  EXPECT_EQ(gObjects[m[2]].parkedAircraft, 44);
}

TEST_F(AirParkTest, TheLodgmentPassParksEveryPlaneAndFollowsPackageChains) {
  int32_t m1 = Marker(500.0f, 500.0f), m2 = Marker(700.0f, 500.0f);
  int32_t leader = AddObject({marker_ + 0, 0.0f, 0.0f, 0, SIDE_LOCAL, 0, 0});
  gObjects[leader].resourceIndex = plane_;
  gObjects[leader].packageIndex = 3;
  gObjects[leader].packageRole = 1;
  int32_t member = Plane(720.0f, 510.0f);
  int32_t first = Plane(520.0f, 490.0f);
  gObjects[leader].taskForceNext = member;
  gObjects[member].taskForceNext = leader;  // a loop from a damaged save ends too
  AssignAllAirParkMarkers();
  EXPECT_EQ(gObjects[m2].parkedAircraft, member);
  EXPECT_EQ(gObjects[m1].parkedAircraft, first);
}

class JammingTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    gun_ = AddResource("Gun", "SMALLBULLET");
    jammerType_ = AddResource("Jammer", "LAND", 27);
    tank_ = AddResource("Tank", "LAND", 3);
    device_ = AddResource("JamDevice");
    jammer_ = AddObject({jammerType_, 1000.0f, 1000.0f, 0, SIDE_LOCAL});
    gObjects[jammer_].detectionRange = 300;
  }
  void TearDown() override { gNetMode = 0; }
  int32_t Tank(float x, float y, uint8_t side = SIDE_OTHER) {
    int32_t t = AddObject({tank_, x, y, 0, side});
    gObjects[t].slotWeapon[2] = gun_;
    return t;
  }
  int32_t JamDevices() const {
    int32_t n = 0;
    for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == device_) ++n;
    return n;
  }
  int32_t gun_ = 0, jammerType_ = 0, tank_ = 0, device_ = 0, jammer_ = 0;
};

TEST_F(JammingTest, EnemyGroundUnitsAheadAreJammedOthersAreNot) {
  // The circle of radius 300 lies ahead (east) of the jammer, centred at 1300.
  int32_t ahead = Tank(1500.0f, 1000.0f);
  int32_t behind = Tank(800.0f, 1000.0f);   // 200 from the jammer, 500 from the centre
  int32_t own = Tank(1300.0f, 1000.0f, SIDE_LOCAL);
  int32_t neutral = Tank(1300.0f, 1050.0f, SIDE_NEUTRAL);
  int32_t flying = Tank(1300.0f, 950.0f);
  gPlacements[flying].altitude = 30;
  int32_t unarmed = Tank(1250.0f, 1000.0f);
  gObjects[unarmed].slotWeapon[2] = 0;
  JamEnemyUnits(jammer_);
  EXPECT_EQ(gObjects[ahead].jamTicks, 180);
  for (int32_t u : {behind, own, neutral, flying, unarmed}) EXPECT_EQ(gObjects[u].jamTicks, 0) << u;
  EXPECT_EQ(JamDevices(), 1);
}

TEST_F(JammingTest, AJammedUnitIsImmuneForTheFirst48Ticks) {
  int32_t t = Tank(1300.0f, 1000.0f);
  const struct {
    int32_t before, after;
  } rows[] = {{0, 180}, {180, 180}, {132, 132}, {131, 179}, {1, 179}};
  for (const auto& r : rows) {
    gObjects[t].jamTicks = r.before;
    JamEnemyUnits(jammer_);
    EXPECT_EQ(gObjects[t].jamTicks, r.after) << "from " << r.before;
  }
}

TEST_F(JammingTest, OnlyTheServerOrASinglePlayerGameJams) {
  int32_t t = Tank(1300.0f, 1000.0f);
  gNetMode = 2;
  JamEnemyUnits(jammer_);
  EXPECT_EQ(gObjects[t].jamTicks, 0);
  // On the server, a unit of the jammer's side made by another machine is an
  // enemy when its player chose the other side in the lobby; an ally's
  // when both chose one side (they fight the mission's opponent together).
  gNetMode = 1;
  gPlacements[t].side = SIDE_LOCAL;
  gObjects[t].ownerPlayer = 2;
  gObjects[jammer_].ownerPlayer = 1;
  gPlayerIds[0] = 5;
  gPlayerIds[1] = 6;
  gNetPlayers[0].state = gNetPlayers[1].state = RECORD_PLAYING;
  gNetPlayers[0].faction = 0;
  gNetPlayers[1].faction = 0;
  JamEnemyUnits(jammer_);
  EXPECT_EQ(gObjects[t].jamTicks, 0) << "an ally's";
  gNetPlayers[1].faction = 1;
  JamEnemyUnits(jammer_);
  EXPECT_EQ(gObjects[t].jamTicks, 180) << "the other side's";
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
}

}  // namespace
