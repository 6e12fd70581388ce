#include <cmath>
#include <cstring>
#include <vector>

#include "mission/blocks/mission_packages.h"
#include "platform/angles.h"
#include "units/groups/packages.h"
#include "units/groups/task_forces.h"
#include "units/motion/travel_moves.h"
#include "units/unit_behaviours.h"
#include "units/unit_services.h"
#include "world/transports.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_remove.h"
#include "world/target_finding.h"
#include "world/unit_groups.h"
#include "world_fixture.h"

namespace {

// Packages written straight into the mission's package table, over a 10 x 10
// cell map; the member types are resolved as the lodgment pass does.
class TaskForces : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterUnitBehaviours();
    FreePackageTables();
    SetMapSize(10, 10);
    tank = Type("Tank", "LAND", 4.0f);
    jeep = Type("Jeep", "LAND", 9.0f);
    heli = Type("Gunship", "AIR", 12.0f);
    truck = Type("Truck", "LAND", 6.0f);
    AddObject({tank, 3000.0f, 3000.0f});  // slot 0 is a bystander
  }
  void TearDown() override {
    FreePackageTables();
    SetMapSize(0, 0);
  }
  int32_t Type(const char* name, const char* type, float speed) {
    int32_t r = AddResource(name, type);
    gResources[r].speed = speed;
    gResources[r].frameMode = 1;
    return r;
  }
  struct Entry {
    const char* name;
    int32_t count, role, carrier, order;
  };
  int32_t Package(const char* name, std::vector<Entry> entries) {
    int32_t p = gPackageCount++;
    PackageRecord& pk = gPackages[p];
    std::strcpy(pk.name, name);
    pk.kind = -1;
    pk.memberCount = static_cast<int32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      pk.members[i] = PackageMember{-1, entries[i].count, entries[i].role, entries[i].carrier, entries[i].order};
      std::strcpy(pk.memberNames[i], entries[i].name);
    }
    return p;
  }
  static std::vector<int32_t> Spawned(int32_t from) {
    std::vector<int32_t> v;
    for (int32_t i = from; i < gObjectCount; ++i)
      if (gObjects[i].resourceIndex != -1) v.push_back(i);
    return v;
  }
  static std::vector<int32_t> Chain(int32_t leader) {
    std::vector<int32_t> v{leader};
    for (int32_t m = gObjects[leader].taskForceNext; m != 0 && v.size() < 50; m = gObjects[m].taskForceNext)
      v.push_back(m);
    return v;
  }
  int32_t tank = 0, jeep = 0, heli = 0, truck = 0;
};

// A hit on any member: the protectors that can engage the attacker take it as
// their contact; a protector that cannot, and the other roles, do not; no
// attacker (0 or -1) alerts nobody.
TEST_F(TaskForces, AHitAlertsTheProtectorsThatCanEngage) {
  int32_t p = Package("Escorted Group", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 3},
                                         {"Jeep", 1, PACKAGE_ROLE_SUBORDINATE, 0, 3},
                                         {"Tank", 2, PACKAGE_ROLE_PROTECTOR, 0, 3}});
  ResolvePackageMemberTypes();
  ASSERT_EQ(gPackageValid[p], 1);
  const int32_t first = gObjectCount;
  SpawnPackage(p, 1000, 1000, 1, 0);
  std::vector<int32_t> u = Spawned(first);
  ASSERT_EQ(u.size(), 4u);
  const int32_t enemy = AddObject({tank, 1300.0f, 1000.0f, 0, 2});
  for (int32_t m : u) {
    gObjects[m].weaponFlags = 3;  // can hit anything
    gObjects[m].nearestAirContact = 0;
  }
  gObjects[u[3]].weaponFlags = 0;
  std::memset(gObjects[u[3]].slotFlags, 0, sizeof gObjects[u[3]].slotFlags);
  ASSERT_EQ(GetEngageRange(u[3], enemy), 0);
  AlertTaskForceProtectors(u[2], 0);
  AlertTaskForceProtectors(u[2], -1);
  for (int32_t m : u) EXPECT_EQ(gObjects[m].nearestAirContact, 0) << m;
  AlertTaskForceProtectors(u[1], enemy);
  EXPECT_EQ(gObjects[u[0]].nearestAirContact, 0) << "the leader";
  EXPECT_EQ(gObjects[u[1]].nearestAirContact, 0) << "a subordinate";
  EXPECT_EQ(gObjects[u[2]].nearestAirContact, enemy) << "a protector in reach";
  EXPECT_EQ(gObjects[u[3]].nearestAirContact, 0) << "a protector that cannot engage";
}

// Leader, two subordinates and a flying protector at k = 0..3: angles 0,
// +320, -640, +960, 128 from the point; a child rides in the leader, a
// transport carries the leader; the task force is chained in spawn order.
TEST_F(TaskForces, SpawnPositionsAndRoles) {
  int32_t p = Package("Recon Group", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1},
                                      {"Jeep", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3},
                                      {"Gunship", 1, PACKAGE_ROLE_PROTECTOR, 2, 3},
                                      {"Jeep", 1, PACKAGE_ROLE_CHILD, 0, 3},
                                      {"Truck", 1, PACKAGE_ROLE_TRANSPORT, 0, 3}});
  ResolvePackageMemberTypes();
  ASSERT_EQ(gPackageValid[p], 1);
  const int32_t first = gObjectCount;
  SpawnPackage(p, 1000, 1000, 1, 0);
  std::vector<int32_t> u = Spawned(first);
  ASSERT_EQ(u.size(), 6u);
  const int32_t angles[] = {0, 320, -640, 960, -1280, 1600};
  for (int32_t k = 0; k < 6; ++k) {
    SetCurrentAngle(angles[k]);
    EXPECT_EQ(gObjects[u[k]].homeX, static_cast<int32_t>(1000 + std::cos(gCurrentAngleRadians) * 128)) << k;
    EXPECT_EQ(gObjects[u[k]].homeY, static_cast<int32_t>(1000 - std::sin(gCurrentAngleRadians) * 128)) << k;
    EXPECT_EQ(gObjects[u[k]].destinationX, gObjects[u[k]].homeX) << k;
  }
  const int32_t leader = u[0], protector = u[3], child = u[4], transport = u[5];
  EXPECT_EQ(gPackageSpawnCount[p], 1);
  EXPECT_EQ(gSpawnLeader, leader);
  EXPECT_EQ(gSpawnFirstObject, transport) << "a transport is the first object the spawn hands back";
  EXPECT_EQ(Chain(leader), (std::vector<int32_t>{leader, u[1], u[2], protector}));
  for (int32_t m : Chain(leader)) {
    EXPECT_EQ(gObjects[m].taskForceLeader, leader);
    EXPECT_EQ(gObjects[m].taskForceId, 2) << "1 + the largest id in use, at least 2";
    EXPECT_EQ(gObjects[m].packageIndex, p);
  }
  EXPECT_EQ(gObjects[leader].packageRole, PACKAGE_ROLE_PRIMARY);
  EXPECT_EQ(gObjects[u[1]].standingBehaviour, 0) << "ground, order 3";
  EXPECT_FLOAT_EQ(gObjects[u[1]].speed, gObjects[leader].speed) << "subordinates keep the leader's pace";
  EXPECT_FLOAT_EQ(gObjects[u[1]].maxSpeed, gObjects[leader].speed);
  EXPECT_FLOAT_EQ(gObjects[protector].speed, 1.25f * gObjects[leader].speed) << "flying protector";
  EXPECT_EQ(gObjects[protector].homeBehaviour, 2);
  EXPECT_EQ(gObjects[protector].behaviourHandler, HandlerIdOf(HELI_WAITING));
  EXPECT_EQ(gObjects[protector].standingBehaviour, HELI_PATROL + 1);
  EXPECT_EQ(gObjects[u[1]].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN));
  EXPECT_EQ(gObjects[child].packageIndex, 2);
  EXPECT_EQ(gObjects[child].taskForceId, 0);
  EXPECT_EQ(gObjects[child].carrier, leader + 1) << "the child rides in the leader";
  EXPECT_STREQ(gObjects[child].name, "Jeep");
  EXPECT_EQ(gObjects[transport].transportState, 1);
  EXPECT_EQ(gObjects[transport].packageIndex, 2);
  EXPECT_EQ(gObjects[leader].carrier, transport + 1) << "the leader rides in the transport";
  EXPECT_EQ(gObjects[leader].standingBehaviour, 0) << "carried: no longer Wait And Defend (ground, order 1)";
}

// A member that names no resource makes the package invalid: nothing spawns.
TEST_F(TaskForces, PackageWithAnUnknownMemberSpawnsNothing) {
  int32_t p = Package("Ghosts", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"NoSuchUnit", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  EXPECT_EQ(gPackageValid[p], 0);
  const int32_t before = gObjectCount;
  SpawnPackage(p, 1000, 1000, 1, 0);
  EXPECT_EQ(gObjectCount, before);
  EXPECT_EQ(gPackageSpawnCount[p], 0);
}

// A package that names itself as a nested package (directly, or through a
// second one) stops at the nesting limit instead of recursing for ever.
TEST_F(TaskForces, SelfNestingPackagesStopAtTheNestingLimit) {
  int32_t self = Package("Loop", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Loop", 1, PACKAGE_ROLE_PCKCHILD, 0, 3}});
  ResolvePackageMemberTypes();
  int32_t first = gObjectCount;
  SpawnPackage(self, 1000, 1000, 2, 0);
  EXPECT_EQ(Spawned(first).size(), static_cast<size_t>(PACKAGE_NESTING_LIMIT));
  EXPECT_EQ(gSpawnNested, 0);

  int32_t a = Package("Ping", {{"Jeep", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Pong", 1, PACKAGE_ROLE_PCKLODGE, 0, 3}});
  int32_t b = Package("Pong", {{"Jeep", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Ping", 1, PACKAGE_ROLE_PCKLODGE, 0, 3}});
  ResolvePackageMemberTypes();
  first = gObjectCount;
  SpawnPackage(a, 1000, 1000, 2, 0);
  std::vector<int32_t> u = Spawned(first);
  EXPECT_EQ(u.size(), static_cast<size_t>(PACKAGE_NESTING_LIMIT));
  // Each nested leader is lodged in the one before it.
  EXPECT_EQ(gPlacements[u[1]].x, -200.0f);
  EXPECT_EQ(gPlacements[u[1]].lodgmentData, gObjects[u[0]].uniqueId);
  EXPECT_EQ(gObjects[u[1]].behaviourHandler, HandlerIdOf(DO_NO_PROC));
  EXPECT_EQ(gSpawnLodgeParent, 0u);
  (void)b;
}

// A task force of 3 fits into a transport with 4 passengers (3 < 8 - 4) but
// not into one with 5 (3 < 3 fails): then nothing changes.
TEST_F(TaskForces, LoadTaskForceIntoChecksTheRoomForAll) {
  int32_t p = Package("Squad", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Jeep", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  SpawnPackage(p, 1000, 1000, 1, 0);
  const int32_t leader = gSpawnLeader;
  const std::vector<int32_t> members = Chain(leader);
  ASSERT_EQ(members.size(), 3u);
  int32_t ship = AddObject({truck, 1500.0f, 1200.0f});
  gObjects[ship].homeX = 1400;
  gObjects[ship].homeY = 1300;
  for (int32_t i = 0; i < 5; ++i) AddPassenger(AddObject({jeep, 1500.0f, 1200.0f}), ship);
  EXPECT_EQ(LoadTaskForceInto(members[1], ship), 1);
  EXPECT_EQ(gObjects[ship].passengerCount, 5);
  for (int32_t m : members) EXPECT_EQ(gObjects[m].carrier, 0) << m;

  RemovePassenger(gObjects[ship].passengers[4]);
  ASSERT_EQ(gObjects[ship].passengerCount, 4);
  EXPECT_EQ(LoadTaskForceInto(members[2], ship), 1);
  EXPECT_EQ(gObjects[ship].passengerCount, 7);
  for (int32_t m : members) {
    EXPECT_EQ(gObjects[m].carrier, ship + 1) << m;
    EXPECT_EQ(gObjects[m].homeX, 1400);
    EXPECT_EQ(gObjects[m].destinationX, 1500);
    EXPECT_EQ(gObjects[m].behaviourHandler, HANDLER_NONE);
  }
}

// The mark of 1030 (a member's form of mark 6): the leader gets 6, the others
// 1030; a mark below 1 is copied to everyone as it is. A cycle in the chain
// (a damaged save) ends the walk.
TEST_F(TaskForces, PropagateGroupNumberMarks) {
  int32_t p = Package("Squad", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Jeep", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  SpawnPackage(p, 1000, 1000, 1, 0);
  const std::vector<int32_t> m = Chain(gSpawnLeader);
  gObjects[m[2]].selectionMark = 1030;
  PropagateGroupNumber(m[2]);
  EXPECT_EQ(gObjects[m[0]].selectionMark, 6);
  EXPECT_EQ(gObjects[m[1]].selectionMark, 1030);
  EXPECT_EQ(gObjects[m[2]].selectionMark, 1030);
  gObjects[m[1]].selectionMark = 0;
  PropagateGroupNumber(m[1]);
  for (int32_t o : m) EXPECT_EQ(gObjects[o].selectionMark, 0);
  gObjects[m[2]].taskForceNext = m[1];  // a cycle
  gObjects[m[0]].selectionMark = 3;
  PropagateGroupNumber(m[0]);
  EXPECT_EQ(gObjects[m[2]].selectionMark, 1027);
  AppendTaskForceMember(m[0], AddObject({jeep, 10.0f, 10.0f}));  // ends too
}

// Member moves from the leader at (1000, 1000) heading 0: the base point is
// 128 behind it (872, 1000); the k-th member goes 128 out at H + 320k (odd
// k) or H - 320k (even k).
TEST_F(TaskForces, MemberMovesBehindTheLeader) {
  int32_t p = Package("Squad", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Jeep", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  SpawnPackage(p, 1000, 1000, 1, 0);
  const std::vector<int32_t> m = Chain(gSpawnLeader);
  gPlacements[m[0]].x = gPlacements[m[0]].y = 1000.0f;
  auto out = [](int32_t angle, float r, int32_t* x, int32_t* y) {
    SetCurrentAngle(angle);
    *x = static_cast<int32_t>(872.0f + std::cos(gCurrentAngleRadians) * r);
    *y = static_cast<int32_t>(1000.0f - std::sin(gCurrentAngleRadians) * r);
  };
  int32_t x, y;
  MoveTaskForceBehindLeader(m[0]);
  out(320, 128, &x, &y);
  EXPECT_EQ(gObjects[m[1]].destinationX, x);
  EXPECT_EQ(gObjects[m[1]].destinationY, y);
  out(-640, 128, &x, &y);
  EXPECT_EQ(gObjects[m[2]].destinationX, x);
  EXPECT_EQ(gObjects[m[2]].destinationY, y);
  EXPECT_EQ(gObjects[m[2]].behaviourHandler, HandlerIdOf(GO_TO_LOCATION));
  EXPECT_EQ(gObjects[m[2]].behaviourProgram[0], WAIT_FOR_ORDERS_AND_SCAN);
  EXPECT_EQ(gObjects[m[0]].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN)) << "the leader stays";
  SendTaskForceHome(m[0]);
  EXPECT_EQ(gObjects[m[1]].behaviourHandler, HandlerIdOf(TO_BASE));
  // Disbanding clears the member's fields only.
  DisbandTaskForce(m[1]);
  EXPECT_EQ(gObjects[m[1]].taskForceId, 0);
  EXPECT_EQ(gObjects[m[1]].packageIndex, 0);
}

// "stage to loc": a member that has no target yet keeps its station behind
// the leader, so its target point follows where the leader is going.
TEST_F(TaskForces, AStagingMemberKeepsItsStationBehindTheMovingLeader) {
  int32_t p = Package("Squad", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Jeep", 2, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  SpawnPackage(p, 1000, 1000, 1, 0);
  const std::vector<int32_t> m = Chain(gSpawnLeader);
  ASSERT_EQ(m.size(), 3u);
  ObjectRecord& leader = gObjects[m[0]];
  gPlacements[m[0]].x = gPlacements[m[0]].y = 1000.0f;
  gPlacements[m[0]].heading = 0;
  leader.velocityX = 4.0f;
  leader.target = -1;
  leader.destinationX = 2000;
  leader.destinationY = 1000;
  ObjectRecord& member = gObjects[m[1]];
  member.behaviourHandler = HandlerIdOf(STAGE_TO_LOCATION);
  member.targetX = member.targetY = 1000;
  member.engageTicks = 0;
  StageToLocation(m[1]);
  // Base 128 behind (2000, 1000) at heading 0, the first member at +320.
  SetCurrentAngle(320);
  const int32_t x = static_cast<int32_t>(1872.0f + std::cos(gCurrentAngleRadians) * 128.0f);
  const int32_t y = static_cast<int32_t>(1000.0f - std::sin(gCurrentAngleRadians) * 128.0f);
  EXPECT_EQ(member.engageTicks, 1);
  EXPECT_EQ(member.targetX, x);
  EXPECT_EQ(member.targetY, y);
  // The leader went on: the station went with it.
  leader.destinationX = 2500;
  StageToLocation(m[1]);
  EXPECT_EQ(member.targetX, x + 500);
}

// A placed placeholder whose package leads with another type only marks the
// place: the leader spawned there takes its id, heading and exact position,
// and the placeholder goes.
TEST_F(TaskForces, PlaceholderOfAnotherTypeHandsOverItsIdAndPlace) {
  int32_t p = Package("Column", {{"Tank", 1, PACKAGE_ROLE_PRIMARY, 0, 1}, {"Jeep", 1, PACKAGE_ROLE_SUBORDINATE, 0, 3}});
  ResolvePackageMemberTypes();
  int32_t marker = AddObject({truck, 1200.5f, 900.25f, 700});
  gObjects[marker].packageIndex = p;
  const uint32_t id = gObjects[marker].uniqueId;
  EXPECT_EQ(ExpandPackageObject(marker), 1);
  const int32_t leader = gSpawnLeader;
  ASSERT_GT(leader, marker);
  EXPECT_EQ(gObjects[leader].uniqueId, id);
  EXPECT_EQ(gPlacements[leader].uniqueId, id);
  EXPECT_EQ(gPlacements[leader].x, 1200.5f);
  EXPECT_EQ(gPlacements[leader].heading, 700);
  EXPECT_EQ(gObjects[marker].uniqueId, 0u);
  EXPECT_EQ(gObjects[marker].behaviourHandler, HANDLER_END) << "killed";
  EXPECT_EQ(Chain(leader).size(), 2u);
}

}  // namespace
