// The unit-state batches: which units the server gathers, the 44-byte record
// and its bit packing, the batch's age and the catch-up steps on a client,
// and hostile batches refused without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/net_events.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "net/unit_state_batch.h"
#include "world/unit_queries.h"

namespace {

// The record count a batch is given by default: as many as it holds.
constexpr int32_t kAllRecords = -1000;

int32_t gStationCalls = 0;
int32_t CountStationKeeping(int32_t) {
  ++gStationCalls;
  return 1;
}

class UnitStateBatchTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    saved_ = gBehaviourHandlers[MOVE_WITH_PARENT];
    gBehaviourHandlers[MOVE_WITH_PARENT] = CountStationKeeping;
    gStationCalls = 0;
    gUnitStateCount = 0;
    gUnitStateNext = 0;
    gOwnerlessStateNext = 0;
    gTickCount = 100;
    // Dynamic objects of the players' range start at slot 256.
    gObjectCount = 300;
  }
  void TearDown() override {
    gBehaviourHandlers[MOVE_WITH_PARENT] = saved_;
    gUnitStateCount = 0;
    gUnitStateNext = 0;
    gOwnerlessStateNext = 0;
    gUnitStateRate = 10;
    EndFakeSession();
    OrderWorld::TearDown();
  }
  // A player's tank keeping station, whose last network activity is long past.
  int32_t Keeper(float x = 500.0f, float y = 500.0f, uint8_t side = SIDE_LOCAL) {
    int32_t u = Unit(tank, x, y, side);
    gObjects[u].behaviourHandler = HandlerIdOf(MOVE_WITH_PARENT);
    gObjects[u].stateSentTime = static_cast<int32_t>(gFakeNet.now - 10000);
    gObjects[u].ownerPlayer = 1;
    gObjects[u].uniqueId = gPlacements[u].uniqueId = NextDynamicObjectId(1);
    return u;
  }
  // A tank of the mission's own (no player's) with an id of the mission
  // file's, going about its business.
  int32_t MissionTank(float x = 500.0f, float y = 500.0f, uint8_t side = SIDE_OTHER) {
    int32_t u = Unit(tank, x, y, side);
    gObjects[u].behaviourHandler = HandlerIdOf(GO_TO_LOCATION);
    gObjects[u].stateSentTime = static_cast<int32_t>(gFakeNet.now - 10000);
    gObjects[u].ownerPlayer = 0;
    gObjects[u].uniqueId = gPlacements[u].uniqueId = static_cast<uint32_t>(200 + u);
    return u;
  }
  // An aircraft of the mission's own (no player's), with an id of the
  // mission file's, running the handler at the altitude given.
  int32_t MissionAircraft(int32_t handlerSlot, int16_t altitude, uint8_t home = 2) {
    int32_t u = Unit(jet, 500.0f, 500.0f, SIDE_LOCAL);
    gObjects[u].homeBehaviour = home;
    gObjects[u].behaviourHandler = HandlerIdOf(handlerSlot);
    gPlacements[u].altitude = altitude;
    gObjects[u].stateSentTime = static_cast<int32_t>(gFakeNet.now - 10000);
    gObjects[u].ownerPlayer = 0;
    gObjects[u].uniqueId = gPlacements[u].uniqueId = static_cast<uint32_t>(500 + u);
    return u;
  }
  // A batch from the server stamped tick, with the records given.
  static std::vector<uint8_t> Batch(const std::vector<UnitStateRecord>& records, int32_t tick,
                                    int32_t count = kAllRecords) {
    int32_t n = static_cast<int32_t>(records.size());
    std::vector<uint8_t> m = MakeMessage(MSG_STATE_BATCH, 52 + 44 * n, 1, tick);
    NetPutI(m.data(), 48, count == kAllRecords ? n : count);
    for (int32_t k = 0; k < n; ++k) WriteUnitStateRecord(m.data() + 52 + 44 * k, records[k]);
    return m;
  }
  static int32_t Apply(const std::vector<uint8_t>& m) {
    return ApplyUnitStateBatch(m.data(), static_cast<int32_t>(m.size()));
  }
  BehaviourHandler saved_ = nullptr;
};

TEST_F(UnitStateBatchTest, TheRecordPacksItsFieldsIntoElevenWords) {
  StartFakeSession(2, 0);
  int32_t target = Unit(tank, 900.0f, 900.0f, SIDE_OTHER);
  int32_t u = Keeper(123.25f, -456.5f);
  ObjectRecord& o = gObjects[u];
  PlacementRecord& p = gPlacements[u];
  o.speed = 1.75f;
  p.desiredHeading = 3000;
  p.heading = 2900;
  p.altitude = -3;
  o.phaseCounter = -5;
  o.savedHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
  o.detourTicks = -2;
  o.detourState = 2;
  o.anchorX = 1234;
  o.anchorY = -20;
  o.nextWaypointX = 77;
  o.engageTicks = -7;
  o.pathAllowance = 12;
  o.target = target;
  UnitStateRecord r{};
  PackUnitState(&r, u);
  uint8_t b[UNIT_STATE_RECORD_SIZE];
  WriteUnitStateRecord(b, r);
  EXPECT_EQ(NetGetU32(b, 0), o.uniqueId);
  EXPECT_EQ(NetGetF(b, 4), 123.25f);
  EXPECT_EQ(NetGetF(b, 8), -456.5f);
  EXPECT_EQ(NetGetF(b, 12), 1.75f);
  EXPECT_EQ(NetGet(b, 16), 3000);
  EXPECT_EQ(NetGetU32(b, 20), (2900u << 16) | 0xFFFDu);
  EXPECT_EQ(NetGetU32(b, 24), (0xFFFBu << 16) | (uint32_t{MOVE_WITH_PARENT} << 8) | FOLLOW_PATH_BEHAVIOUR);
  // Not following a path: the anchor point travels, flagged by bit 1.
  EXPECT_EQ(NetGetU32(b, 28), (0xFFFEu << 16) | (2u << 8) | 2u);
  EXPECT_EQ(NetGetU32(b, 32), (1234u << 16) | 0xFFECu);
  EXPECT_EQ(NetGetU32(b, 36), (0xFFF9u << 16) | 12u);
  EXPECT_EQ(NetGetU32(b, 40), gObjects[target].uniqueId);
  // Following a path: the next waypoint instead, flagged by bit 0; no
  // saved handler is byte 255; no target is 0.
  o.behaviourHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
  o.savedHandler = HANDLER_NONE;
  o.nextWaypointY = 88;
  o.target = -1;
  PackUnitState(&r, u);
  WriteUnitStateRecord(b, r);
  EXPECT_EQ(NetGetU32(b, 24) & 0xFFFFu, (uint32_t{FOLLOW_PATH_BEHAVIOUR} << 8) | 255u);
  EXPECT_EQ(NetGetU32(b, 28) & 0xFFu, 1u);
  EXPECT_EQ(NetGetU32(b, 32), (77u << 16) | 88u);
  EXPECT_EQ(NetGetU32(b, 40), 0u);
  UnitStateRecord back = ReadUnitStateRecord(b);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0) << "the words read back as written";
}

// The server's state put on a client's copy that has gone its own way.
TEST_F(UnitStateBatchTest, AppliedRecordsGiveTheServersStateBack) {
  StartFakeSession(2, 1);
  int32_t target = Unit(tank, 900.0f, 900.0f, SIDE_OTHER);
  int32_t u = Keeper(640.5f, 320.25f);
  ObjectRecord& o = gObjects[u];
  PlacementRecord& p = gPlacements[u];
  o.speed = 2.5f;
  p.heading = 1500;
  p.desiredHeading = 1600;
  p.altitude = 7;
  o.phaseCounter = -9;
  o.savedHandler = HANDLER_NONE;
  o.detourTicks = 31;
  o.detourState = 1;
  o.anchorX = -300;
  o.anchorY = 4000;
  o.engageTicks = -4;
  o.pathAllowance = -8;
  o.target = target;
  UnitStateRecord r{};
  PackUnitState(&r, u);
  // The client's copy drifted, changed behaviour and forgot its target.
  const ObjectRecord before = o;
  p.x = 10.0f;
  p.y = 20.0f;
  p.heading = p.altitude = 0;
  p.desiredHeading = 0;
  o.speed = 0.0f;
  o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  o.savedHandler = HandlerIdOf(GO_TO_LOCATION);
  o.phaseCounter = o.detourTicks = o.detourState = o.anchorX = o.anchorY = o.engageTicks = o.pathAllowance = 0;
  o.target = -1;
  EXPECT_EQ(Apply(Batch({r}, gTickCount - 1)), 1);
  EXPECT_EQ(p.x, 640.5f);
  EXPECT_EQ(p.y, 320.25f);
  EXPECT_EQ(o.speed, 2.5f);
  EXPECT_EQ(p.heading, 1500);
  EXPECT_EQ(p.desiredHeading, 1600);
  EXPECT_EQ(p.altitude, 7);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(MOVE_WITH_PARENT));
  EXPECT_EQ(o.savedHandler, HANDLER_NONE);
  for (auto field : {&ObjectRecord::phaseCounter, &ObjectRecord::detourTicks, &ObjectRecord::detourState,
                     &ObjectRecord::anchorX, &ObjectRecord::anchorY, &ObjectRecord::engageTicks,
                     &ObjectRecord::pathAllowance, &ObjectRecord::target})
    EXPECT_EQ(o.*field, before.*field);
  EXPECT_EQ(o.stateSentTime, static_cast<int32_t>(gFakeNet.now));
  EXPECT_EQ(gStationCalls, 0) << "one tick old: nothing to catch up";
}

struct AgeCase {
  int32_t age;        // ticks between the batch's stamp and this machine's tick
  bool applied;
  int32_t steps;      // catch-up steps the unit takes
};

TEST_F(UnitStateBatchTest, TheBatchAgeDecidesItsCatchUpSteps) {
  const AgeCase cases[] = {
      {8, false, 0}, {9, false, 0}, {7, true, 6}, {4, true, 3}, {2, true, 1}, {1, true, 0}, {0, true, 0},
  };
  for (const AgeCase& c : cases) {
    SCOPED_TRACE(c.age);
    ResetObjects();
    gObjectCount = 300;
    StartFakeSession(2, 1);
    gStationCalls = 0;
    int32_t u = Keeper(500.0f, 500.0f);
    UnitStateRecord r{};
    PackUnitState(&r, u);
    float x = 777.0f;
    std::memcpy(&r.xBits, &x, 4);
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    EXPECT_EQ(Apply(Batch({r}, gTickCount - c.age)), c.applied ? 1 : 0);
    EXPECT_EQ(gPlacements[u].x, c.applied ? 777.0f : 500.0f);
    EXPECT_EQ(gStationCalls, c.steps);
    EXPECT_EQ(gApplyingStateBatch, 0) << "the catch-up flag is cleared after the loop";
  }
}

// Early in a game the age test must not wrap: at tick 5 a batch of tick 2
// is three ticks old and applied.
TEST_F(UnitStateBatchTest, AnEarlyBatchIsNotTakenForAnOldOne) {
  StartFakeSession(2, 1);
  gTickCount = 5;
  int32_t u = Keeper();
  UnitStateRecord r{};
  PackUnitState(&r, u);
  gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  EXPECT_EQ(Apply(Batch({r}, 2)), 1);
  EXPECT_EQ(gStationCalls, 2);
}

// A unit removed by its own behaviour during the catch-up takes no more steps.
int32_t gEndingCalls = 0;
int32_t EndAtOnce(int32_t obj) {
  ++gEndingCalls;
  gObjects[obj].behaviourHandler = HANDLER_END;
  return 1;
}

TEST_F(UnitStateBatchTest, TheCatchUpStopsWhenTheUnitEnds) {
  StartFakeSession(2, 1);
  gBehaviourHandlers[MOVE_WITH_PARENT] = EndAtOnce;
  gEndingCalls = 0;
  int32_t u = Keeper();
  UnitStateRecord r{};
  PackUnitState(&r, u);
  gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  EXPECT_EQ(Apply(Batch({r}, gTickCount - 7)), 1);
  EXPECT_EQ(gEndingCalls, 1);
}

struct SkipCase {
  const char* what;
  void (*make)(int32_t u);
};

// The receiver leaves its copy alone while it is in a state of its own.
TEST_F(UnitStateBatchTest, UnitsInTheirOwnStateAreLeftAlone) {
  const SkipCase cases[] = {
      {"keeps station already", [](int32_t u) { gObjects[u].behaviourHandler = HandlerIdOf(MOVE_WITH_PARENT); }},
      {"leaves its parent", [](int32_t u) { gObjects[u].behaviourHandler = HandlerIdOf(MOVE_FROM_PARENT); }},
      {"dying", [](int32_t u) { gObjects[u].behaviourHandler = HANDLER_EXPLODE_ON_DEATH; }},
      {"ending", [](int32_t u) { gObjects[u].behaviourHandler = HANDLER_END; }},
      {"no handler", [](int32_t u) { gObjects[u].behaviourHandler = HANDLER_NONE; }},
      {"side 3", [](int32_t u) { gPlacements[u].side = SIDE_NEUTRAL; }},
      {"carried", [](int32_t u) { gObjects[u].carrier = 1; }},
      {"firing", [](int32_t u) { gObjects[u].animationTimer = 3; }},
      {"just ordered", [](int32_t u) { gObjects[u].stateSentTime = static_cast<int32_t>(gFakeNet.now - 250); }},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    gObjectCount = 300;
    StartFakeSession(2, 1);
    int32_t u = Keeper(500.0f, 500.0f);
    UnitStateRecord r{};
    PackUnitState(&r, u);
    float x = 900.0f;
    std::memcpy(&r.xBits, &x, 4);
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    c.make(u);
    EXPECT_EQ(Apply(Batch({r}, gTickCount - 1)), 1) << "the batch counts its records";
    EXPECT_EQ(gPlacements[u].x, 500.0f);
  }
  // A player's object below the players' range is left too.
  ResetObjects();
  StartFakeSession(2, 1);
  int32_t low = Keeper(500.0f, 500.0f);
  ASSERT_LT(low, 256);
  UnitStateRecord r{};
  PackUnitState(&r, low);
  gObjects[low].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  float x = 900.0f;
  std::memcpy(&r.xBits, &x, 4);
  Apply(Batch({r}, gTickCount - 1));
  EXPECT_EQ(gPlacements[low].x, 500.0f);
}

struct HostileCase {
  const char* what;
  int32_t count;       // the record count written (kAllRecords: the records')
  int32_t cutBytes;    // bytes cut off the end of the message
  void (*spoil)(UnitStateRecord* r);
  int32_t answer;
};

// Counts past 50 or past the bytes received refuse the batch; a record with
// an id nobody holds, a non-finite position, or a handler or detour state
// out of range is skipped; nothing reads past the message (ASan watches).
TEST_F(UnitStateBatchTest, HostileBatchesAreRefusedWithoutHarm) {
  const HostileCase cases[] = {
      {"51 records", 51, 0, nullptr, 0},
      {"a huge count", 0x7FFFFFFF, 0, nullptr, 0},
      {"a negative count", -5, 0, nullptr, 0},
      {"no records", 0, 0, nullptr, 0},
      {"more records than bytes", 3, 0, nullptr, 0},
      {"the last record cut short", kAllRecords, 4, nullptr, 0},
      {"an id nobody holds", kAllRecords, 0, [](UnitStateRecord* r) { r->uniqueId = 0x00ABCDEFu; }, 2},
      {"id 0", kAllRecords, 0, [](UnitStateRecord* r) { r->uniqueId = 0; }, 2},
      {"NaN x",
       kAllRecords, 0,
       [](UnitStateRecord* r) {
         float f = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(&r->xBits, &f, 4);
       },
       2},
      {"infinite speed",
       kAllRecords, 0,
       [](UnitStateRecord* r) {
         float f = std::numeric_limits<float>::infinity();
         std::memcpy(&r->speedBits, &f, 4);
       },
       2},
      {"far off the map",
       kAllRecords, 0,
       [](UnitStateRecord* r) {
         float f = 3.0e9f;
         std::memcpy(&r->yBits, &f, 4);
       },
       2},
      {"the ending handler", kAllRecords, 0, [](UnitStateRecord* r) { r->phaseHandlers = (END << 8) | 255; }, 2},
      {"no handler", kAllRecords, 0, [](UnitStateRecord* r) { r->phaseHandlers = (255 << 8) | 255; }, 2},
      {"a handler past the table", kAllRecords, 0, [](UnitStateRecord* r) { r->phaseHandlers = (250 << 8) | 255; }, 2},
      {"a detour state of 9", kAllRecords, 0, [](UnitStateRecord* r) { r->detourPath = (9 << 8) | 2; }, 2},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    gObjectCount = 300;
    StartFakeSession(2, 1);
    int32_t a = Keeper(500.0f, 500.0f), b = Keeper(600.0f, 600.0f);
    UnitStateRecord ra{}, rb{};
    PackUnitState(&ra, a);
    PackUnitState(&rb, b);
    float x = 900.0f;
    std::memcpy(&ra.xBits, &x, 4);
    std::memcpy(&rb.xBits, &x, 4);
    if (c.spoil != nullptr) c.spoil(&ra);
    gObjects[a].behaviourHandler = gObjects[b].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    std::vector<uint8_t> m = Batch({ra, rb}, gTickCount - 7, c.count);
    m.resize(m.size() - static_cast<size_t>(c.cutBytes));
    // The received bytes alone, so that ASan sees any read past them.
    std::vector<uint8_t> exact(m);
    EXPECT_EQ(ApplyUnitStateBatch(exact.data(), static_cast<int32_t>(exact.size())), c.answer);
    EXPECT_EQ(gPlacements[a].x, c.answer != 0 && c.spoil == nullptr ? 900.0f : 500.0f);
    EXPECT_EQ(gPlacements[b].x, c.answer != 0 ? 900.0f : 600.0f) << "the good record of the batch";
    EXPECT_TRUE(std::isfinite(gPlacements[a].y));
  }
}

// Only the server sends batches; one from a client is not applied.
TEST_F(UnitStateBatchTest, OnlyTheServersBatchesAreApplied) {
  StartFakeSession(3, 2);
  int32_t u = Keeper(500.0f, 500.0f);
  UnitStateRecord r{};
  PackUnitState(&r, u);
  float x = 900.0f;
  std::memcpy(&r.xBits, &x, 4);
  gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  std::vector<uint8_t> m = Batch({r}, gTickCount - 1);
  NetPut(m.data(), NH_ORIGIN, 2);
  DispatchGameEvent(m.data(), static_cast<int32_t>(m.size()));
  EXPECT_EQ(gPlacements[u].x, 500.0f);
  NetPut(m.data(), NH_ORIGIN, 1);
  DispatchGameEvent(m.data(), static_cast<int32_t>(m.size()));
  EXPECT_EQ(gPlacements[u].x, 900.0f);
}

// The server's scan: units keeping station, away from their last network
// activity long enough, each considered once per cycle, at most the rate.
TEST_F(UnitStateBatchTest, TheServerQueuesStationKeepersOncePerCycle) {
  StartFakeSession(2, 0);
  int32_t a = Keeper(), b = Keeper(), idle = Unit(tank), recent = Keeper(), c = Keeper();
  gObjects[idle].ownerPlayer = 1;  // a player's tank that keeps no station
  gObjects[recent].stateSentTime = static_cast<int32_t>(gFakeNet.now - 499);
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
  ASSERT_EQ(gUnitStateCount, 3);
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[a].uniqueId);
  EXPECT_EQ(gUnitStateBatch[1].uniqueId, gObjects[b].uniqueId);
  EXPECT_EQ(gUnitStateBatch[2].uniqueId, gObjects[c].uniqueId);
  EXPECT_EQ(gObjects[a].stateSentTime, static_cast<int32_t>(gFakeNet.now));
  EXPECT_NE(gObjects[idle].stateSentTime, static_cast<int32_t>(gFakeNet.now));
  EXPECT_EQ(gUnitStateNext, ObjectLoopEnd()) << "the scan moved past every object, queued or not";
  // A second pass in the same cycle finds nothing new.
  QueueUnitState(a);
  EXPECT_EQ(gUnitStateCount, 3);
  SendUnitStateBatch();
  EXPECT_EQ(gUnitStateCount, 0);
  EXPECT_EQ(gUnitStateNext, ObjectLoopEnd()) << "the scan position stays after a batch";
  FlushOutgoingQueue();
  std::vector<std::vector<uint8_t>> sent = MessagesSentTo(2, MSG_STATE_BATCH);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(NetGet(sent[0].data(), 48), 3);
  EXPECT_EQ(static_cast<int32_t>(sent[0].size()), 52 + 3 * 44);
  EXPECT_EQ(NetGetU32(sent[0].data(), NH_RELIABLE_ID), 0u) << "batches are unreliable";
  // A tenth tick with nothing queued sends nothing and starts a new cycle.
  SendUnitStateBatch();
  EXPECT_EQ(gUnitStateNext, 0);
  FlushOutgoingQueue();
  EXPECT_EQ(MessagesSentTo(2, MSG_STATE_BATCH).size(), 1u);
}

TEST_F(UnitStateBatchTest, TheRateBoundsTheBatchAndTheScanGoesOnFromThere) {
  StartFakeSession(2, 0);
  gUnitStateRate = 2;
  int32_t units[4];
  for (int32_t& u : units) u = Keeper();
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
  EXPECT_EQ(gUnitStateCount, 2);
  EXPECT_EQ(gUnitStateNext, units[1] + 1);
  SendUnitStateBatch();
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
  ASSERT_EQ(gUnitStateCount, 2);
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[units[2]].uniqueId);
  // The rate is never taken past the batch, whatever it holds.
  gUnitStateCount = 0;
  gUnitStateNext = 0;
  gUnitStateRate = 1000;
  gObjectCount = 300;
  for (int32_t k = 0; k < 60; ++k) Keeper();
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
  EXPECT_EQ(gUnitStateCount, UNIT_STATE_BATCH_MAX);
}

TEST_F(UnitStateBatchTest, ClientsAndOtherUnitsAreNotQueued) {
  const SkipCase cases[] = {
      {"not keeping station", [](int32_t u) { gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS); }},
      {"cannot move", [](int32_t u) { gObjects[u].maxSpeed = 0.0f; }},
      {"side 3", [](int32_t u) { gPlacements[u].side = SIDE_NEUTRAL; }},
      {"carried", [](int32_t u) { gObjects[u].carrier = 1; }},
      {"no id", [](int32_t u) { gObjects[u].uniqueId = 0; }},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    gObjectCount = 300;
    StartFakeSession(2, 0);
    gUnitStateCount = gUnitStateNext = 0;
    int32_t u = Keeper();
    c.make(u);
    QueueUnitState(u);
    EXPECT_EQ(gUnitStateCount, 0);
    EXPECT_EQ(gUnitStateNext, u + 1);
  }
  ResetObjects();
  gObjectCount = 300;
  StartFakeSession(2, 1);
  gUnitStateCount = gUnitStateNext = 0;
  QueueUnitState(Keeper());
  EXPECT_EQ(gUnitStateCount, 0) << "a client gathers nothing";
  SendUnitStateBatch();
  FlushOutgoingQueue();
  EXPECT_TRUE(gFakeNet.sent.empty());
}

// The mission's own units have no owner machine: the server sends each of
// them that moved on since it last went out (and again after a while), and
// only those; a player's units keeping no station are not sent.
TEST_F(UnitStateBatchTest, TheServerSendsTheMissionsUnitsThatMovedOn) {
  StartFakeSession(2, 0);
  int32_t a = MissionTank(500.0f, 500.0f), b = MissionTank(600.0f, 600.0f);
  int32_t players = Unit(tank);
  gObjects[players].ownerPlayer = 1;
  // Just ordered by a player: no owner machine whose order is still on its
  // way would be overtaken by the state.
  gObjects[a].stateSentTime = static_cast<int32_t>(gFakeNet.now);
  // One tenth tick's scan; the batch it sends stays for a look.
  int32_t queued = 0;
  auto scan = [&queued] {
    ResetUnitStateCursor();
    for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
    queued = gUnitStateCount;
    SendUnitStateBatch();
  };
  scan();
  ASSERT_EQ(queued, 2) << "both are new to the scan";
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[a].uniqueId);
  EXPECT_EQ(gUnitStateBatch[1].uniqueId, gObjects[b].uniqueId);
  gTickCount += 10;
  gPlacements[b].x += 3.0f;
  scan();
  ASSERT_EQ(queued, 1) << "only the one that moved";
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[b].uniqueId);
  float sentX;
  std::memcpy(&sentX, &gUnitStateBatch[0].xBits, 4);
  EXPECT_EQ(sentX, 603.0f) << "its state of now";
  gTickCount += 10;
  gObjects[a].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  scan();
  ASSERT_EQ(queued, 1) << "a new behaviour is moving on";
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[a].uniqueId);
  gTickCount += UNIT_STATE_REFRESH_TICKS;
  scan();
  EXPECT_EQ(queued, 2) << "standing still, each goes out again after a while";
  // An object made in play by no player has no id, and is never sent.
  ResetObjects();
  gObjectCount = 300;
  int32_t shot = MissionTank();
  gObjects[shot].uniqueId = gPlacements[shot].uniqueId = 0;
  scan();
  EXPECT_EQ(queued, 0);
  // Sixty of them: the batch takes fifty, whatever the rate, and the next
  // tenth tick the ten left.
  ResetObjects();
  gObjectCount = 300;
  gUnitStateRate = 2;
  std::vector<int32_t> many;
  for (int32_t k = 0; k < 60; ++k) many.push_back(MissionTank(100.0f + k, 100.0f));
  scan();
  EXPECT_EQ(queued, UNIT_STATE_BATCH_MAX);
  scan();
  ASSERT_EQ(queued, 10);
  EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[many[50]].uniqueId);
  scan();
  EXPECT_EQ(queued, 0) << "all went out: a new cycle finds nothing moved on";
}

struct MissionRecordCase {
  const char* what;
  int32_t age;       // ticks between the batch's stamp and this machine's tick
  int32_t steps;     // catch-up steps (the handler counts them)
  bool applied;
};

int32_t gGoCalls = 0;
int32_t CountGoing(int32_t) {
  ++gGoCalls;
  return 1;
}

// A client takes the server's state of a mission unit however late it comes
// (the server's is the only word of it), below the players' range too, and
// steps it through every tick since; only an absurdly old batch is refused.
// Records taken one after the other are all taken: applying one is no
// activity of the unit's.
TEST_F(UnitStateBatchTest, ClientsTakeTheMissionsUnitsFromTheServer) {
  const MissionRecordCase cases[] = {
      {"one tick old", 1, 0, true},
      {"as old as a station keeper's may be", 7, 6, true},
      {"older than a station keeper's may be", 40, 39, true},
      {"the last tick's of a standing world", 10, 9, true},
      {"absurdly old", UNIT_STATE_OWNERLESS_MAX_AGE, 0, false},
  };
  BehaviourHandler savedGo = gBehaviourHandlers[GO_TO_LOCATION];
  gBehaviourHandlers[GO_TO_LOCATION] = CountGoing;
  for (const MissionRecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    StartFakeSession(2, 1);
    int32_t u = MissionTank(500.0f, 500.0f);
    ASSERT_LT(u, 256);
    UnitStateRecord r{};
    PackUnitState(&r, u);
    float x = 777.0f;
    std::memcpy(&r.xBits, &x, 4);
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    gPlacements[u].heading = 1000;
    gGoCalls = 0;
    gObjects[u].stateSentTime = static_cast<int32_t>(gFakeNet.now);  // just ordered here
    EXPECT_EQ(Apply(Batch({r}, gTickCount - c.age)), c.applied ? 1 : 0);
    EXPECT_EQ(gPlacements[u].x, c.applied ? 777.0f : 500.0f);
    EXPECT_EQ(gObjects[u].behaviourHandler, HandlerIdOf(c.applied ? GO_TO_LOCATION : WAIT_FOR_ORDERS));
    EXPECT_EQ(gGoCalls, c.steps);
    if (!c.applied) continue;
    // The server's next state, at once after.
    x = 780.0f;
    std::memcpy(&r.xBits, &x, 4);
    EXPECT_EQ(Apply(Batch({r}, gTickCount - 1)), 1);
    EXPECT_EQ(gPlacements[u].x, 780.0f) << "the next record is taken too";
  }
  // A player's unit in an old batch is left as it is, the mission's unit
  // beside it taken.
  ResetObjects();
  gObjectCount = 300;
  StartFakeSession(2, 1);
  int32_t keeper = Keeper(500.0f, 500.0f), mission = MissionTank(500.0f, 500.0f);
  UnitStateRecord rk{}, rm{};
  PackUnitState(&rk, keeper);
  PackUnitState(&rm, mission);
  float x = 900.0f;
  std::memcpy(&rk.xBits, &x, 4);
  std::memcpy(&rm.xBits, &x, 4);
  gObjects[keeper].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  gGoCalls = 0;
  EXPECT_EQ(Apply(Batch({rk, rm}, gTickCount - 20)), 1) << "an old batch counts the records it still gave";
  EXPECT_EQ(gPlacements[keeper].x, 500.0f);
  EXPECT_EQ(gPlacements[mission].x, 900.0f);
  gBehaviourHandlers[GO_TO_LOCATION] = savedGo;
}

struct OwnOrderCase {
  const char* what;
  int32_t localSlot;   // 0 the server, 1 a client
  bool worldActing;    // given by the world's own tick (a behaviour, a script)
  bool missionUnit;    // a unit of no player; else the client's player's own
  bool sent;
};

// The server owns the mission's units: an order a client's own world gives
// one of them (its copy makes the same choices the server's does, a moment
// apart) stays on the client, as do its shots; a player's order to one, and
// whatever the server's world orders, go out.
TEST_F(UnitStateBatchTest, AClientsWorldKeepsItsOrdersToTheMissionsUnits) {
  const OwnOrderCase cases[] = {
      {"a client's behaviour, a mission unit", 1, true, true, false},
      {"a client's player, a mission unit", 1, false, true, true},
      {"the server's behaviour, a mission unit", 0, true, true, true},
      {"a client's behaviour, its player's unit", 1, true, false, true},
  };
  for (const OwnOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    gObjectCount = 300;
    StartFakeSession(2, c.localSlot);
    int32_t u = c.missionUnit ? MissionTank(500.0f, 500.0f, SIDE_LOCAL) : Keeper(500.0f, 500.0f);
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    const int32_t lists = ActiveLists();
    gWorldActing = c.worldActing ? 1 : 0;
    IssueOrder(u, 700, 650, 0, ORDER_MOVE);
    QueueFireEvent(u, 0, 0);
    FlushFireEvents();
    gWorldActing = 0;
    FlushOutgoingQueue();
    const uint32_t peer = c.localSlot == 0 ? 2 : 1;
    EXPECT_EQ(MessagesSentTo(peer, MSG_UNIT_ORDER).size(), c.sent ? 1u : 0u);
    // A shot is the world's own always.
    const bool ownShot = c.localSlot == 1 && c.missionUnit;
    EXPECT_EQ(MessagesSentTo(peer, MSG_FIRE_EVENTS).size(), ownShot ? 0u : 1u);
    EXPECT_EQ(ActiveLists(), lists + 1) << "the order is carried out here either way";
  }
}

struct AircraftStateCase {
  const char* what;
  int32_t handler;   // the server's copy runs it
  int16_t altitude;
  uint8_t home;      // 1 plane, 2 helicopter
  bool onCarrier;
  bool sent;
};

// The mission's aircraft have no owner machine either: the server sends one
// parked, taking off, flying and landing alike, as soon as it moved on;
// only one riding its carrier is not sent (the copies follow their carrier).
TEST_F(UnitStateBatchTest, TheServerSendsTheMissionsAircraftInEveryState) {
  const AircraftStateCase cases[] = {
      {"a parked helicopter", HELI_WAITING, 0, 2, false, true},
      {"a helicopter taking off", HELI_TAKE_OFF, 40, 2, false, true},
      {"a helicopter flying", GO_TO_LOCATION, 384, 2, false, true},
      {"a helicopter landing", LAND_AT_BASE, 60, 2, false, true},
      {"a plane taxiing", PLANE_WAITING, 0, 1, false, true},
      {"a plane taking off", PLANE_TAKE_OFF, 2, 1, false, true},
      {"a helicopter on its carrier's deck", HELI_WAITING, 0, 2, true, false},
  };
  for (const AircraftStateCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    StartFakeSession(2, 0);
    int32_t deck = Unit(tank, 500.0f, 500.0f, SIDE_LOCAL);
    gObjects[deck].ownerPlayer = 1;  // a player's, keeping no station: never sent
    int32_t u = MissionAircraft(c.handler, c.altitude, c.home);
    if (c.onCarrier) gObjects[u].carrier = deck + 1;
    ResetUnitStateCursor();
    for (int32_t i = 0; i < ObjectLoopEnd(); ++i) QueueUnitState(i);
    ASSERT_EQ(gUnitStateCount, c.sent ? 1 : 0);
    if (c.sent) {
      EXPECT_EQ(gUnitStateBatch[0].uniqueId, gObjects[u].uniqueId);
    }
    SendUnitStateBatch();
  }
}

struct AircraftCopyCase {
  const char* what;
  int32_t copyHandler;  // the client's copy's own state
  int16_t copyAltitude;
  bool copyOnCarrier;
  int32_t serverHandler;  // the server's copy's, in the record
  int16_t serverAltitude;
  uint8_t home;
};

// A client's copy of a mission aircraft takes the server's state in every
// state of its own: a copy still parked follows the server's into the air,
// one still flying comes down with it, and one still on its carrier's deck
// leaves it. A player's aircraft in its take-off is left to its owner's
// orders and the runway reservations, as before.
TEST_F(UnitStateBatchTest, AClientsCopyOfTheMissionsAircraftTakesEveryState) {
  const AircraftCopyCase cases[] = {
      {"parked, the server's flying", HELI_WAITING, 0, false, GO_TO_LOCATION, 384, 2},
      {"parked, the server's taking off", HELI_WAITING, 0, false, HELI_TAKE_OFF, 30, 2},
      {"taking off, the server's flying", HELI_TAKE_OFF, 30, false, GO_TO_LOCATION, 384, 2},
      {"flying, the server's landing", GO_TO_LOCATION, 384, false, LAND_AT_BASE, 50, 2},
      {"landing, the server's parked", LAND_AT_BASE, 50, false, HELI_WAITING, 0, 2},
      {"on its carrier, the server's flying", HELI_WAITING, 0, true, GO_TO_LOCATION, 384, 2},
      {"a plane parked, the server's taking off", PLANE_WAITING, 0, false, PLANE_TAKE_OFF, 2, 1},
      {"a plane landing, the server's taxiing", LAND_AT_BASE, 30, false, PLANE_WAITING, 0, 1},
  };
  for (const AircraftCopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    StartFakeSession(2, 1);
    int32_t deck = Unit(tank, 500.0f, 500.0f, SIDE_LOCAL);
    int32_t u = MissionAircraft(c.serverHandler, c.serverAltitude, c.home);
    gPlacements[u].x = 640.0f;
    UnitStateRecord r{};
    PackUnitState(&r, u);
    gObjects[u].behaviourHandler = HandlerIdOf(c.copyHandler);
    gPlacements[u].altitude = c.copyAltitude;
    gPlacements[u].x = 500.0f;
    if (c.copyOnCarrier) gObjects[u].carrier = deck + 1;
    // One tick old: no catch-up step runs the aircraft's own handlers.
    EXPECT_EQ(Apply(Batch({r}, gTickCount - 1)), 1);
    EXPECT_EQ(gPlacements[u].x, 640.0f);
    EXPECT_EQ(gPlacements[u].altitude, c.serverAltitude);
    EXPECT_EQ(gObjects[u].behaviourHandler, HandlerIdOf(c.serverHandler));
    EXPECT_EQ(gObjects[u].carrier, 0);
  }
  // A player's helicopter taking off keeps its own state.
  ResetObjects();
  gObjectCount = 300;
  StartFakeSession(2, 1);
  int32_t k = Keeper(500.0f, 500.0f, SIDE_OTHER);
  gObjects[k].resourceIndex = jet;
  gObjects[k].homeBehaviour = 2;
  UnitStateRecord r{};
  PackUnitState(&r, k);
  float x = 640.0f;
  std::memcpy(&r.xBits, &x, 4);
  gObjects[k].behaviourHandler = HandlerIdOf(HELI_TAKE_OFF);
  Apply(Batch({r}, gTickCount - 1));
  EXPECT_EQ(gPlacements[k].x, 500.0f);
  EXPECT_EQ(gObjects[k].behaviourHandler, HandlerIdOf(HELI_TAKE_OFF));
}

}  // namespace
