// The creation report between machines: a builder's site and the parts that
// replace a building reach the peer with their builder, owner and replaced
// building, and the ids a peer names are taken only when they are its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/net_events.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "net/unit_places.h"
#include "units/build/construction.h"
#include "units/statistics.h"
#include "world/objects/object_remove.h"
#include "world/unit_queries.h"

namespace {

constexpr uint32_t kReplaceableTag = 1u << 11;  // a dependent that follows its owner's replacement
constexpr uint32_t kServer = 1;                  // player 1, slot 0: the author of every report here
constexpr uint32_t kClient = 2;                  // player 2, slot 1: the peer

class ObjectCreatedTest : public OrderWorld {
 protected:
  int32_t depot = 0;  // the building a builder puts up: its site's type
  int32_t hall = 0;   // the building the site raises

  void SetUp() override {
    OrderWorld::SetUp();
    gTickCount = 100;
    gReuseFreeSlots = 1;
    depot = AddResource("Depot", "BUILDING");
    hall = AddResource("Depot_Hall", "BUILDING");
    gResources[depot].visualRange = 0;  // the builder stops on the site's point
    std::snprintf(gResources[depot].ordnanceNames[0], ORDNANCE_NAME_SIZE, "Depot_Hall");
  }
  void TearDown() override {
    EndFakeSession();
    gReuseFreeSlots = 0;
    OrderWorld::TearDown();
  }
  // An object of a player (owner = slot + 1), with that player's dynamic id.
  int32_t Owned(int32_t resource, int32_t owner, uint8_t side, float x = 500.0f, float y = 500.0f) {
    int32_t o = AddObject({resource, x, y, 0, side, owner});
    gObjects[o].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    return o;
  }
  // The peer's copy of an object made elsewhere: the same id, the author as owner.
  int32_t CopyOf(int32_t resource, uint32_t id, int32_t owner, uint8_t side = SIDE_OTHER) {
    int32_t o = Owned(resource, owner, side);
    gObjects[o].uniqueId = gPlacements[o].uniqueId = id;
    return o;
  }
  static std::vector<std::vector<uint8_t>> CreationsSentToClient() {
    FlushOutgoingQueue();
    return MessagesSentTo(kClient, MSG_OBJECT_CREATED);
  }
  static void ApplyOnClient(const std::vector<uint8_t>& m) {
    Deliver(kServer, m);
    PollNetworkMessages();
  }
  // A report of a depot site (handler BuildBuilding) at (700, 700) from the server.
  std::vector<uint8_t> Report(uint32_t id, uint32_t builderId, uint32_t ownerId, uint32_t replacesId) const {
    std::vector<uint8_t> m = MakeMessage(MSG_OBJECT_CREATED, 108, kServer, gTickCount);
    NetPutI(m.data(), 48, depot);
    NetPutI(m.data(), 52, 700);
    NetPutI(m.data(), 56, 700);
    NetPut(m.data(), 68, id);
    NetPutI(m.data(), 76, GetHandlerIndex(HANDLER_BUILD_BUILDING));
    NetPut(m.data(), 84, builderId);
    NetPutI(m.data(), 88, static_cast<int32_t>(ownerId));
    NetPut(m.data(), 96, kServer);
    NetPutI(m.data(), 100, NET_RANGE_FIRST + 7);
    NetPut(m.data(), 104, replacesId);
    return m;
  }
};

// After a server change a machine sends its kept messages again; the
// creation of an object gone here since (a shell that burst while the dead
// host relayed nothing) is not among them: the new server would make the
// shell anew and work out its blast a second time.
TEST_F(ObjectCreatedTest, AfterAServerChangeOnlyTheCreationsOfObjectsStillHereGoAgain) {
  StartFakeSession(3, 2);
  for (int32_t s = 0; s < 3; ++s) std::snprintf(gPlayerAddresses[s], 32, "10.0.0.%d:1", s + 1);
  gTickCount = 10;
  FlushOutgoingQueue();
  int32_t live = Owned(tank, 3, SIDE_LOCAL);
  int32_t gone = Owned(tank, 3, SIDE_LOCAL);
  for (int32_t o : {live, gone}) {
    BeginNetMessage(MSG_OBJECT_CREATED, 60, 108);
    NetPutI(gNetMessage, 48, tank);
    NetPut(gNetMessage, 68, gObjects[o].uniqueId);
    AssignReliableId(gNetMessage);
    SendNetMessage(gNetMessage, 108);
  }
  FlushOutgoingQueue();
  uint32_t liveId = gObjects[live].uniqueId;
  KillObject(gone);
  ASSERT_EQ(FindObjectByUniqueId(liveId), live);
  gFakeNet.sent.clear();
  HandlePlayerLeft(0);
  FlushOutgoingQueue();
  std::vector<std::vector<uint8_t>> again = MessagesSentTo(2, MSG_OBJECT_CREATED);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(NetGetU32(again[0].data(), 68), liveId);
}

// Nor is a unit's old state: the players moved the unit on by its orders
// meanwhile, and the old place would put it back for good. Its state of now
// goes instead, once however many states of it were kept.
TEST_F(ObjectCreatedTest, AfterAServerChangeAUnitsStateOfNowGoesInsteadOfItsOldOnes) {
  StartFakeSession(3, 2);
  for (int32_t s = 0; s < 3; ++s) std::snprintf(gPlayerAddresses[s], 32, "10.0.0.%d:1", s + 1);
  gTickCount = 10;
  FlushOutgoingQueue();
  int32_t unit = Owned(tank, 3, SIDE_LOCAL, 500.0f, 500.0f);
  std::vector<uint32_t> old;
  for (float x : {500.0f, 520.0f}) {
    gPlacements[unit].x = x;
    SendUnitStateMessage(unit);
    old.push_back(NetGetU32(gNetMessage, NH_RELIABLE_ID));
  }
  FlushOutgoingQueue();
  gPlacements[unit].x = 640.0f;
  gFakeNet.sent.clear();
  HandlePlayerLeft(0);
  FlushOutgoingQueue();
  std::vector<std::vector<uint8_t>> again = MessagesSentTo(2, MSG_UNIT_STATE);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(NetGet(again[0].data(), 72), 640) << "the place of now";
  uint32_t id = NetGetU32(again[0].data(), NH_RELIABLE_ID);
  EXPECT_NE(id, old[0]);
  EXPECT_NE(id, old[1]) << "under a new number";
}

TEST_F(ObjectCreatedTest, ABuildersSiteReachesThePeerWithItsBuilder) {
  StartFakeSession(2, 0);
  gSideSupply[0] = 100;
  int32_t builder = Owned(tank, 1, SIDE_LOCAL, 700.0f, 700.0f);
  ObjectRecord& b = gObjects[builder];
  b.weaponType = depot;
  b.weaponCost = 10;
  b.targetX = b.targetY = 700;
  TravelToBuildSite(builder);
  EXPECT_EQ(gCreatingBuilderId, 0u) << "the builder clears its id after the creation";
  std::vector<std::vector<uint8_t>> sent = CreationsSentToClient();
  ASSERT_EQ(sent.size(), 1u);
  const uint8_t* m = sent[0].data();
  uint32_t builderId = b.uniqueId, siteId = NetGetU32(m, 68);
  EXPECT_EQ(NetGetU32(m, 84), builderId) << "the builder goes with the site, though linked only afterwards";
  EXPECT_EQ(NetGetU32(m, 104), 0u) << "a new building replaces nothing";

  ResetObjects();
  StartFakeSession(2, 1);
  int32_t copy = CopyOf(tank, builderId, 1);
  ApplyOnClient(sent[0]);
  int32_t site = FindObjectByUniqueId(siteId);
  ASSERT_GE(site, 1);
  EXPECT_EQ(gObjects[site].launcher, copy);
  EXPECT_EQ(gPlacements[site].state, STATE_UNDER_CONSTRUCTION);
  EXPECT_EQ(gObjects[site].behaviourHandler, HANDLER_NONE) << "only the author raises the building";
}

TEST_F(ObjectCreatedTest, AReplacingBuildingCarriesItsOwnerAndTheBuildingItReplaces) {
  StartFakeSession(2, 0);
  gSideSupply[0] = 100;
  int32_t command = Owned(hall, 1, SIDE_LOCAL, 300.0f, 300.0f);
  int32_t old = Owned(hall, 1, SIDE_LOCAL, 700.0f, 700.0f);
  int32_t dependent = Owned(tank, 1, SIDE_LOCAL, 900.0f, 900.0f);
  int32_t builder = Owned(tank, 1, SIDE_LOCAL, 700.0f, 700.0f);
  uint32_t commandId = gObjects[command].uniqueId, oldId = gObjects[old].uniqueId;
  uint32_t dependentId = gObjects[dependent].uniqueId, builderId = gObjects[builder].uniqueId;
  gObjects[old].creationTag = static_cast<int32_t>(commandId);
  gObjects[old].rallyX = 4321;
  gObjects[old].rallyY = 1234;
  gObjects[dependent].creationTag = static_cast<int32_t>(oldId);
  gObjects[dependent].flags |= kReplaceableTag;
  ObjectRecord& b = gObjects[builder];
  b.weaponType = depot;
  b.weaponCost = 10;
  b.targetX = b.targetY = 700;
  b.target = old;
  TravelToBuildSite(builder);
  std::vector<std::vector<uint8_t>> sent = CreationsSentToClient();
  ASSERT_EQ(sent.size(), 1u);
  uint32_t siteId = NetGetU32(sent[0].data(), 68);
  EXPECT_EQ(NetGetU32(sent[0].data(), 88), commandId) << "the site takes over the old building's owner";
  EXPECT_EQ(NetGetU32(sent[0].data(), 104), 0u) << "the site itself replaces nothing";
  // The site complete, its one part is made at once (the builder has no workers).
  int32_t site = FindObjectByUniqueId(siteId);
  ASSERT_GE(site, 1);
  gObjects[site].phaseCounter = CONSTRUCTION_COMPLETE;
  gObjects[site].phaseCounter2 = 0;
  gObjects[site].engageTicks = PART_CHOOSE;
  BuildBuilding(site);
  sent = CreationsSentToClient();
  ASSERT_EQ(sent.size(), 2u);
  const uint8_t* m = sent[1].data();
  uint32_t partId = NetGetU32(m, 68);
  EXPECT_EQ(NetGet(m, 48), hall);
  EXPECT_EQ(NetGetU32(m, 88), commandId) << "the part depends on the same owner";
  EXPECT_EQ(NetGetU32(m, 104), oldId) << "the part names the building it replaces";
  int32_t part = FindObjectByUniqueId(partId);
  ASSERT_GE(part, 1);
  EXPECT_EQ(static_cast<uint32_t>(gObjects[dependent].creationTag), partId) << "here too the dependent follows";
  EXPECT_EQ(gObjects[part].rallyX, 4321);
  EXPECT_EQ(gObjects[part].rallyY, 1234);

  // The peer holds copies of the server's objects and applies both reports.
  ResetObjects();
  StartFakeSession(2, 1);
  CopyOf(hall, commandId, 1);
  int32_t oldCopy = CopyOf(hall, oldId, 1);
  gObjects[oldCopy].creationTag = static_cast<int32_t>(commandId);
  gObjects[oldCopy].rallyX = 4321;
  gObjects[oldCopy].rallyY = 1234;
  int32_t dependentCopy = CopyOf(tank, dependentId, 1);
  gObjects[dependentCopy].creationTag = static_cast<int32_t>(oldId);
  gObjects[dependentCopy].flags |= kReplaceableTag;
  int32_t builderCopy = CopyOf(tank, builderId, 1);
  ApplyOnClient(sent[0]);
  ApplyOnClient(sent[1]);
  int32_t siteCopy = FindObjectByUniqueId(siteId), partCopy = FindObjectByUniqueId(partId);
  ASSERT_GE(siteCopy, 1);
  ASSERT_GE(partCopy, 1);
  EXPECT_EQ(gObjects[siteCopy].launcher, builderCopy);
  EXPECT_EQ(static_cast<uint32_t>(gObjects[siteCopy].creationTag), commandId);
  EXPECT_EQ(static_cast<uint32_t>(gObjects[partCopy].creationTag), commandId);
  EXPECT_EQ(static_cast<uint32_t>(gObjects[dependentCopy].creationTag), partId);
  EXPECT_EQ(gObjects[partCopy].rallyX, 4321);
  EXPECT_EQ(gObjects[partCopy].rallyY, 1234);
}

// References moved to a new id on the machine that owns the old object go
// to the peers; applied there, they are not sent back, and a peer may move
// only the references of its own ids.
TEST_F(ObjectCreatedTest, AnOwnReplacementIsToldAndAPeersIsAppliedWithoutAnEcho) {
  StartFakeSession(2, 0);
  int32_t old = Owned(hall, 1, SIDE_LOCAL);
  int32_t dependent = Owned(tank, 1, SIDE_LOCAL, 900.0f, 900.0f);
  int32_t fresh = Owned(hall, 1, SIDE_LOCAL, 300.0f, 300.0f);
  uint32_t oldId = gObjects[old].uniqueId, newId = gObjects[fresh].uniqueId;
  gObjects[dependent].creationTag = static_cast<int32_t>(oldId);
  gObjects[dependent].flags |= kReplaceableTag;
  ReplaceObjectReferences(oldId, newId);
  FlushOutgoingQueue();
  std::vector<std::vector<uint8_t>> told = MessagesSentTo(kClient, MSG_ID_REPLACED);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(NetGetU32(told[0].data(), 48), oldId);
  EXPECT_EQ(NetGetU32(told[0].data(), 52), newId);
  EXPECT_EQ(static_cast<uint32_t>(gObjects[dependent].creationTag), newId);

  struct Case {
    const char* what;
    bool peersIds;  // the ids carry the author's owner bit
    bool moved;
  };
  const Case cases[] = {{"the author's own ids", true, true}, {"ids of this machine", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    StartFakeSession(2, 1);
    gFakeNet.sent.clear();
    // On the peer the server's objects are side 1 too: a co-operative game.
    int32_t oldCopy = c.peersIds ? CopyOf(hall, oldId, 1, SIDE_LOCAL) : Owned(hall, 2, SIDE_LOCAL);
    int32_t dependentCopy = Owned(tank, 2, SIDE_LOCAL, 900.0f, 900.0f);
    uint32_t from = gObjects[oldCopy].uniqueId, to = c.peersIds ? newId : from + 1;
    gObjects[dependentCopy].creationTag = static_cast<int32_t>(from);
    gObjects[dependentCopy].flags |= kReplaceableTag;
    std::vector<uint8_t> m = told[0];
    NetPut(m.data(), 48, from);
    NetPut(m.data(), 52, to);
    ApplyOnClient(m);
    FlushOutgoingQueue();
    EXPECT_EQ(static_cast<uint32_t>(gObjects[dependentCopy].creationTag), c.moved ? to : from);
    EXPECT_TRUE(MessagesSentTo(kServer, MSG_ID_REPLACED).empty()) << "nothing goes back";
  }
}

// Damage reports carry the unit's damage before the hit. Under loss a report
// can come after a later one of its author (its first copy lost, a resend
// late); taken then, it would set the unit's damage back.
TEST_F(ObjectCreatedTest, ADamageReportOlderThanOneTakenIsDropped) {
  StartFakeSession(3, 1);
  const uint32_t id = (1u << 24) | 4242;
  int32_t unit = CopyOf(tank, id, 1, SIDE_LOCAL);
  gObjects[unit].pointsPerStage = 1000;
  gObjects[unit].totalHitPoints = 1000;
  // A report: reliable number n of its author, the damage before the hit.
  auto report = [&](uint32_t author, uint32_t n, int32_t before) {
    std::vector<uint8_t> m = MakeMessage(MSG_DAMAGE, 84, author, gTickCount);
    NetPut(m.data(), 48, id);
    NetPutI(m.data(), 52, 10);
    NetPutI(m.data(), 80, before << 16);
    NetPut(m.data(), NH_RELIABLE_ID, (1u << (24 + author - 1)) | n);
    return m;
  };
  ApplyOnClient(report(kServer, 7, 300));
  const int32_t after7 = gObjects[unit].damagePoints;
  ASSERT_GT(after7, 300) << "the report's damage and its hit are taken";
  ApplyOnClient(report(kServer, 6, 200));
  EXPECT_EQ(gObjects[unit].damagePoints, after7) << "an older report of the same author changes nothing";
  ApplyOnClient(report(kServer, 9, after7));
  const int32_t after9 = gObjects[unit].damagePoints;
  EXPECT_GT(after9, after7) << "a newer one is taken";
  // Another author's report, relayed by the server, is taken as it comes.
  std::vector<uint8_t> other = report(3, 2, 100);
  Deliver(kServer, other);
  PollNetworkMessages();
  EXPECT_LT(gObjects[unit].damagePoints, after9) << "the other author's state is taken";
}

// The same holds for a unit's state: a late resend of an older one would put
// the unit back where it stood before, for good. A damage report numbered
// between them says nothing of the unit's place and does not count.
TEST_F(ObjectCreatedTest, AUnitStateOlderThanOneTakenIsDropped) {
  StartFakeSession(3, 1);
  const uint32_t id = (1u << 24) | 4343;
  int32_t unit = CopyOf(tank, id, 1);
  gObjects[unit].pointsPerStage = 1000;
  gObjects[unit].totalHitPoints = 1000;
  auto state = [&](uint32_t n, int32_t x) {
    std::vector<uint8_t> m = MakeMessage(MSG_UNIT_STATE, 124, kServer, gTickCount);
    NetPut(m.data(), 48, id);
    NetPutI(m.data(), 68, GetHandlerIndex(gObjects[unit].behaviourHandler));
    NetPutI(m.data(), 72, x);
    NetPutI(m.data(), 76, 500);
    NetPut(m.data(), NH_RELIABLE_ID, (1u << 24) | n);
    return m;
  };
  std::vector<uint8_t> damage = MakeMessage(MSG_DAMAGE, 84, kServer, gTickCount);
  NetPut(damage.data(), 48, id);
  NetPutI(damage.data(), 52, 10);
  NetPut(damage.data(), NH_RELIABLE_ID, (1u << 24) | 8);
  ApplyOnClient(state(7, 640));
  EXPECT_EQ(gPlacements[unit].x, 640.0f);
  ApplyOnClient(damage);
  ApplyOnClient(state(6, 600));
  EXPECT_EQ(gPlacements[unit].x, 640.0f) << "an older state of the same author changes nothing";
  ApplyOnClient(state(9, 660));
  EXPECT_EQ(gPlacements[unit].x, 660.0f) << "a newer one is taken, the damage report between notwithstanding";
}

// An order as well: it puts the unit where its author's copy stood and
// starts it again, so a late resend of an older order (under loss, hundreds
// of ticks late) would put the unit back where it stood then. A mission unit
// (no player's) that any player may order is kept the same way.
TEST_F(ObjectCreatedTest, AnOrderOlderThanOneTakenIsDropped) {
  StartFakeSession(3, 1);
  int32_t unit = Owned(tank, 0, SIDE_LOCAL);
  const uint32_t id = gObjects[unit].uniqueId;
  auto order = [&](uint32_t n, float x) {
    std::vector<uint8_t> m = MakeMessage(MSG_UNIT_ORDER, 128, kServer, gTickCount);
    NetPut(m.data(), 48, id);
    NetPutI(m.data(), 52, 900);
    NetPutI(m.data(), 56, 900);
    NetPutI(m.data(), 64, ORDER_MOVE);
    NetPutF(m.data(), 80, x);
    NetPutF(m.data(), 84, 500.0f);
    NetPut(m.data(), NH_RELIABLE_ID, (1u << 24) | n);
    return m;
  };
  ApplyOnClient(order(7, 640.0f));
  EXPECT_EQ(gPlacements[unit].x, 640.0f);
  ApplyOnClient(order(6, 600.0f));
  EXPECT_EQ(gPlacements[unit].x, 640.0f) << "an older order of the same author changes nothing";
  ApplyOnClient(order(9, 660.0f));
  EXPECT_EQ(gPlacements[unit].x, 660.0f) << "a newer one is taken";
}

// The mission's own units are the server's: a client's copy follows the
// server's batches, so only the server's order (or a player's for his own
// unit) carries the place the unit starts from. A client's order, late under
// loss, had put the server's unit back where that client had seen it.
TEST_F(ObjectCreatedTest, AnOrderForAMissionUnitStartsFromTheServersPlace) {
  struct Case {
    const char* what;
    int32_t localSlot;
    int32_t owner;     // 0 the mission's, else slot + 1 of the player
    uint32_t author;   // the order's author; it comes through the server to a client
    bool placeTaken;
  } cases[] = {
      {"a client hears the server's order for a mission unit", 1, 0, kServer, true},
      {"a client hears another client's order for a mission unit", 1, 0, 3, false},
      {"the server hears a client's order for a mission unit", 0, 0, kClient, false},
      {"the server hears a player's order for his own unit", 0, 2, kClient, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    StartFakeSession(3, c.localSlot);
    gNetGameActive = 1;
    const int32_t unit = Owned(tank, c.owner, SIDE_LOCAL);
    std::vector<uint8_t> m = MakeMessage(MSG_UNIT_ORDER, 128, c.author, gTickCount, ((1u << 24) << (c.author - 1)) | 5);
    NetPut(m.data(), 48, gObjects[unit].uniqueId);
    NetPutI(m.data(), 52, 900);
    NetPutI(m.data(), 56, 900);
    NetPutI(m.data(), 64, ORDER_MOVE);
    NetPutF(m.data(), 80, 640.0f);
    NetPutF(m.data(), 84, 520.0f);
    Deliver(c.localSlot == 0 ? c.author : kServer, m);
    PollNetworkMessages();
    EXPECT_EQ(gPlacements[unit].x, c.placeTaken ? 640.0f : 500.0f);
    gNetGameActive = 0;
    EndFakeSession();
  }
}

struct LatePlaceCase {
  const char* what;
  int32_t before;   // what gave the unit its place first: 0 none, 1 a server's order, 2 an order of this machine's
  int32_t placeAge;  // ticks before now the first place was made
  int32_t fireAge;   // and the fire event
  bool moved;       // the event's place taken
};

// A server's fire event puts the shooter where the server's copy stood when
// it fired. One older than a place already taken for the unit (its first
// copy lost, the resend hundreds of ticks late under loss, say in the last
// seconds of a game) would put the unit back there: it leaves the unit, and
// its counters, as they are; the place of this machine's own order counts as
// taken.
TEST_F(ObjectCreatedTest, AFireEventOlderThanThePlaceTakenLeavesTheShooter) {
  const LatePlaceCase cases[] = {
      {"nothing taken before", 0, 0, 300, true},
      {"a server's order of the same tick", 1, 0, 0, true},
      {"a server's order of a later tick", 1, 0, 300, false},
      {"a server's order of an earlier tick", 1, 5, 0, true},
      {"this machine's own order of a later tick", 2, 0, 300, false},
  };
  for (const LatePlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    ForgetUnitPlaces();
    StartFakeSession(3, 1);
    gTickCount = 1000;
    int32_t unit = Owned(tank, 0, SIDE_LOCAL);
    const uint32_t id = gObjects[unit].uniqueId;
    gObjects[unit].engageTicks = 3;
    if (c.before == 1) {
      std::vector<uint8_t> m = MakeMessage(MSG_UNIT_ORDER, 128, kServer, gTickCount - c.placeAge);
      NetPut(m.data(), 48, id);
      NetPutI(m.data(), 52, 900);
      NetPutI(m.data(), 56, 900);
      NetPutI(m.data(), 64, ORDER_MOVE);
      NetPutF(m.data(), 80, 640.0f);
      NetPutF(m.data(), 84, 500.0f);
      NetPut(m.data(), NH_RELIABLE_ID, (1u << 24) | 40u);
      ApplyOnClient(m);
      ASSERT_EQ(gPlacements[unit].x, 640.0f);
    } else if (c.before == 2) {
      gPlacements[unit].x = 640.0f;
      IssueOrder(unit, 900, 900, 0, ORDER_MOVE);
    } else {
      gPlacements[unit].x = 640.0f;
    }
    std::vector<uint8_t> f = MakeMessage(MSG_FIRE_EVENTS, 52 + NET_FIRE_RECORD, kServer, gTickCount - c.fireAge);
    NetPutI(f.data(), 48, 1);
    uint8_t* r = f.data() + 52;
    NetPut(r, 0, id);
    NetPutI(r, 12, 77);
    NetPutF(r, 20, 600.0f);
    NetPutF(r, 24, 480.0f);
    NetPut(f.data(), NH_RELIABLE_ID, (1u << 24) | 41u);
    ApplyOnClient(f);
    EXPECT_EQ(gPlacements[unit].x, c.moved ? 600.0f : 640.0f);
    EXPECT_EQ(gObjects[unit].engageTicks, c.moved ? 77 : 3);
  }
}

enum Named { AUTHORS, AUTHORS_GONE, MINE, THIRD_PLAYERS, MISSIONS, ITSELF };

struct HostileCase {
  const char* name;
  Named named;      // whose id the report puts in all three words
  bool linked;      // builder and owner taken
  bool replaced;    // the references to the named id move over
};

// The peer (slot 1) hears a site report from the server naming one id as
// builder, owner and replaced building.
TEST_F(ObjectCreatedTest, OnlyTheAuthorsOwnIdsAreTaken) {
  const HostileCase cases[] = {
      {"the author's object", AUTHORS, true, true},
      {"an object of the author's gone already", AUTHORS_GONE, false, true},
      {"this machine's own object", MINE, false, false},
      {"a third player's object", THIRD_PLAYERS, false, false},
      {"a mission object", MISSIONS, false, false},
      {"the new object's own id", ITSELF, false, false},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjects();
    StartFakeSession(3, 1);
    uint32_t newId = (1u << 24) | 0x500u;
    int32_t named = -1;
    uint32_t id = 0;
    switch (c.named) {
      case AUTHORS: named = Owned(hall, 1, SIDE_OTHER); break;
      case AUTHORS_GONE: id = (1u << 24) | 0x400u; break;
      case MINE: named = Owned(hall, 2, SIDE_LOCAL); break;
      case THIRD_PLAYERS: named = Owned(hall, 3, SIDE_OTHER); break;
      case MISSIONS: named = Owned(hall, 0, SIDE_OTHER); break;
      case ITSELF: id = newId; break;
    }
    if (named >= 0) {
      id = gObjects[named].uniqueId;
      gObjects[named].rallyX = 4321;
    }
    // Something of the named object's owner that depends on it.
    int32_t dependent = Owned(tank, named >= 0 ? gObjects[named].ownerPlayer : 1, SIDE_OTHER);
    gObjects[dependent].creationTag = static_cast<int32_t>(id);
    gObjects[dependent].flags |= kReplaceableTag;
    EXPECT_EQ(DispatchGameEvent(Report(newId, id, id, id).data(), 108), NET_EVENT_DONE);
    int32_t site = FindObjectByUniqueId(newId);
    ASSERT_GE(site, 1) << "the object is made whatever it names";
    const ObjectRecord& s = gObjects[site];
    EXPECT_EQ(s.launcher, c.linked ? named : 0);
    EXPECT_EQ(gPlacements[site].state, c.linked ? STATE_UNDER_CONSTRUCTION : STATE_ORDINARY);
    EXPECT_EQ(static_cast<uint32_t>(s.creationTag), c.linked ? id : 0u);
    EXPECT_EQ(static_cast<uint32_t>(gObjects[dependent].creationTag), c.replaced ? newId : id);
    EXPECT_EQ(s.rallyX == 4321, c.replaced && named >= 0) << "the rally point only of a replaced building";
    if (named >= 0) {
      EXPECT_TRUE(IsLiveObject(named)) << "the named object itself is left alone";
    }
  }
}

}  // namespace
