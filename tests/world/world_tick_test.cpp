/*
 * Builds small worlds by hand, runs ticks over them and checks what is left in the global tables.
 * The cases cover order delivery, the order of the passes, object slots, supply and power, smoke
 * counters and network pacing. Tests that need the tick counter, pause or network pacing go
 * through RunGameFrameTicks, while those concerned with the passes alone call RunSimulationTick.
 * Since handlers, players and counters are global, a test that changes them relies on TearDown or
 * on its own last lines to put them back.
 */
#include "platform/command_line.h"
#include "world/alerts.h"
#include "units/combat/effect_objects.h"
#include "units/unit_behaviours.h"
#include "world//order_world.h"

#include <string>

#include "net/net_services.h"
#include "net/net_wire.h"
#include "../net/fake_net.h"
#include "world/map/map_store.h"
#include "world/deliveries.h"
#include "world/world_switches.h"
#include "world/world_trace.h"

namespace {

class WorldTickTest : public OrderWorld {
 protected:
  // Undoes the global changes before the base class tears down its own part. Only slots below
  // BEHAVIOUR_FILLED_SLOTS are restored, so a test should pass Swap a slot within that range.
  void TearDown() override {
    for (int32_t s = 0; s < BEHAVIOUR_FILLED_SLOTS; ++s) {
      // A null entry means the slot was never swapped, so its present handler stays.
      if (saved_[s] != nullptr) gBehaviourHandlers[s] = saved_[s];
    }
    for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i) gPlayerIds[i] = 0, gNetPlayers[i].tick = 0;
    EndFakeSession();
    OrderWorld::TearDown();
  }
  // Remembers only the first handler it finds in a slot. A second Swap of the same slot therefore
  // cannot replace the original with a test handler.
  void Swap(int32_t slot, BehaviourHandler h) {
    if (saved_[slot] == nullptr) saved_[slot] = gBehaviourHandlers[slot];
    gBehaviourHandlers[slot] = h;
  }
  // Copies the entries into strings, so that comparison goes by text and not by pointer, and a
  // later reset of gWorldTraceCount does not alter the result.
  static std::vector<std::string> Trace() {
    std::vector<std::string> out(gWorldTrace, gWorldTrace + gWorldTraceCount);
    return out;
  }
  BehaviourHandler saved_[BEHAVIOUR_SLOTS] = {};
};

// A recording handler for slot 4 ("Wait With Radar").
std::vector<int32_t> gCalls;
// Leaves two records: gCalls tells which objects were visited and in what order, and the trace
// entry shows where among the passes the visit fell.
int32_t RecordCall(int32_t obj) {
  gCalls.push_back(obj);
  TraceWorldStep("Handler");
  return 1;
}

// IssueOrder returning 1 means accepted, not carried out: the destination is still 0 until a tick
// has run. The speed starts at 0.5 so that the 2.0 read afterwards must come from the tick.
TEST_F(WorldTickTest, AnOrderIsAppliedInTheNextTick) {
  int32_t u = Unit(tank);
  gObjects[u].speed = 0.5f;
  ASSERT_EQ(IssueOrder(u, 800, 900, 0, ORDER_MOVE), 1);
  EXPECT_EQ(gObjects[u].destinationX, 0);
  RunGameFrameTicks();
  EXPECT_EQ(gObjects[u].destinationX, 800);
  EXPECT_EQ(gObjects[u].destinationY, 900);
  EXPECT_FLOAT_EQ(gObjects[u].speed, 2.0f);
  EXPECT_EQ(Program(u), (std::vector<int32_t>{33, 35, 0}));
  EXPECT_EQ(GetHandlerIndex(gObjects[u].behaviourHandler), TO_BASE_2);
  EXPECT_EQ(gTickCount, 1);
}

// The second order must not disturb the first. It stays in the queue for as long as the unit's
// program runs, and setting programCursor to 0 stands in for arrival.
TEST_F(WorldTickTest, AShiftOrderWaitsUntilTheUnitIsIdle) {
  int32_t u = Unit(tank);
  IssueOrder(u, 800, 900, 0, ORDER_MOVE);
  RunGameFrameTicks();
  SetShift(true);
  // The 0 returned here does not mean that the order is lost, as the queue count of 1 below shows.
  EXPECT_EQ(IssueOrder(u, 100, 100, 0, ORDER_MOVE), 0);
  SetShift(false);
  EXPECT_EQ(gQueuedCommandCount, 1);
  for (int32_t i = 0; i < 5; ++i) RunGameFrameTicks();
  EXPECT_EQ(gQueuedCommandCount, 1);  // the first move still runs
  EXPECT_EQ(gObjects[u].destinationX, 800);
  gObjects[u].programCursor = 0;      // the unit has arrived and idles
  for (int32_t i = 0; i < 4; ++i) RunGameFrameTicks();
  EXPECT_EQ(gQueuedCommandCount, 0);
  EXPECT_EQ(gObjects[u].destinationX, 100);
}

// A queued order needs two ticks once the unit is free: one takes it off the queue, the next sets
// the destination. A check of the destination after the first tick would come too early.
TEST_F(WorldTickTest, ABusyUnitsOrderRunsWhenItIsFree) {
  int32_t u = Unit(tank);
  gObjects[u].busy = 1;
  EXPECT_EQ(IssueOrder(u, 300, 300, 0, ORDER_MOVE), 0);
  RunGameFrameTicks();
  EXPECT_EQ(gQueuedCommandCount, 1);
  gObjects[u].busy = 0;
  RunGameFrameTicks();  // the queued command becomes a list
  EXPECT_EQ(gQueuedCommandCount, 0);
  RunGameFrameTicks();  // and the list is dispatched
  EXPECT_EQ(gObjects[u].destinationX, 300);
}

// Pins the full sequence of one tick. "Handler" must fall between "ActionPass" and "MoveObject",
// which shows that an object's behaviour runs before it is moved.
TEST_F(WorldTickTest, ThePassesRunInTheirOrder) {
  gCalls.clear();
  Swap(4, RecordCall);
  int32_t u = Unit(tank);
  gObjects[u].behaviourHandler = HandlerIdOf(4);
  gWorldTraceOn = 1;
  RunSimulationTick();
  const std::vector<std::string> expected = {
      "StepOrderLists",   "LayOutFormations",  "BookkeepingPass",
      "ActionPass",       "Handler",           "MoveObject",        "RemovalPass",
      "ServiceDeliveries", "ProcessPathRequest", "CheckMissionTriggers",
  };
  EXPECT_EQ(Trace(), expected);
  // Emptying the trace leaves only what the paused call adds. The count of 1 at the end comes from
  // that call alone, because RunSimulationTick called directly does not advance gTickCount.
  gWorldTraceCount = 0;
  gPaused = 1;
  RunGameFrameTicks();
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(gTickCount, 1);  // the counter still advances
}

// Slot 4: kills the next object; slot 5: makes an object ahead of itself.
int32_t KillNext(int32_t obj) {
  gCalls.push_back(obj);
  // The victim is marked before the pass reaches its slot, so the test can tell whether the pass
  // looks at the handler afresh. A following object must exist.
  gObjects[obj + 1].behaviourHandler = HandlerIdOf(END);
  gPlacements[obj + 1].side = SIDE_NEUTRAL;
  return 1;
}
int32_t SpawnAhead(int32_t obj) {
  gCalls.push_back(obj);
  // Spawns only while the caller holds the last slot. Without this check each later visit would
  // add one more object.
  if (gObjectCount > obj + 1) return 1;
  int32_t slot = gObjectCount++;
  ClearObjectSlot(slot);
  gPlacements[slot] = gPlacements[obj];
  gObjects[slot].resourceIndex = gObjects[obj].resourceIndex;
  gObjects[slot].behaviourHandler = HandlerIdOf(4);
  return 1;
}

// Object a kills b earlier in the same pass, so b's own handler must never run and gCalls holds a
// alone. The slot is free after the first tick, but gObjectCount drops from b + 1 to b only in the
// second.
TEST_F(WorldTickTest, AKilledObjectIsSkippedAndFreedAndTheCountsShrink) {
  gCalls.clear();
  Swap(4, RecordCall);
  Swap(5, KillNext);
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  gObjects[a].behaviourHandler = HandlerIdOf(5);
  gObjects[b].behaviourHandler = HandlerIdOf(4);
  RunSimulationTick();
  EXPECT_EQ(gCalls, (std::vector<int32_t>{a}));
  EXPECT_TRUE(IsFreeSlot(b));
  EXPECT_EQ(gObjectCount, b + 1);  // a slot freed in this pass still counts
  EXPECT_EQ(gLodgmentCount, 1);
  RunSimulationTick();
  EXPECT_EQ(gObjectCount, b);
}

// The new object takes slot a + 1 while a is being handled. To visit it in the same tick, the pass
// has to notice that gObjectCount has grown, so a count read once at the start would fail here.
TEST_F(WorldTickTest, AnObjectMadeAheadInThePassIsVisitedInIt) {
  gCalls.clear();
  Swap(4, RecordCall);
  Swap(5, SpawnAhead);
  int32_t a = Unit(tank);
  gObjects[a].behaviourHandler = HandlerIdOf(5);
  RunSimulationTick();
  EXPECT_EQ(gCalls, (std::vector<int32_t>{a, a + 1}));
}

// Payment falls on the call after each full round: calls 1 to 32 pay nothing, call 33 pays 10, and
// call 65 pays the next 10. Production equals consumption, so the full SUPPLIES value is paid.
TEST_F(WorldTickTest, SupplyIncomeArrivesOnceEvery32Calls) {
  gResources[tank].supplies = 10;
  gResources[tank].fuelBurn = -1;  // consumed 1 against produced 1
  Unit(tank);
  gSideSupply[0] = 100;
  for (int32_t i = 0; i < 32; ++i) RunGameFrameTicks();
  EXPECT_EQ(gSideSupply[0], 100);
  EXPECT_EQ(gSupplyRound, 1u);
  RunGameFrameTicks();
  EXPECT_EQ(gSideSupply[0], 110);
  for (int32_t i = 0; i < 31; ++i) RunGameFrameTicks();
  EXPECT_EQ(gSideSupply[0], 110);
  RunGameFrameTicks();
  EXPECT_EQ(gSideSupply[0], 120);
}

// Income is a whole percentage of s, capped at s. For 2 produced against 3 consumed, 200 / 3 gives
// 66, and 7 * 66 / 100 gives 4. Rounding only at the end would also hide the first truncation, so
// both divisions stay integral.
TEST_F(WorldTickTest, SupplyIncomeFollowsThePowerBalance) {
  struct Case { int32_t produced, consumed, supply, cap, s, round, income; };
  const Case cases[] = {
      {5, 5, 0, 6000, 10, 1, 10},     // equal power: the whole SUPPLIES
      {5, 10, 0, 6000, 10, 1, 5},     // double consumption: half
      {2, 3, 0, 6000, 7, 1, 4},       // 66 per cent of 7, truncated twice
      {5, 2, 0, 6000, 10, 1, 10},     // at most SUPPLIES
      {5, 0, 0, 6000, 10, 4, 1},      // no consumption: 1 on every 4th round
      {5, 0, 0, 6000, 10, 5, 0},
      {5, 5, 6000, 6000, 10, 1, 0},   // at the cap
      {5, 5, 6000, 6000, -3, 1, -3},  // a drain is paid even at the cap
  };
  for (const Case& c : cases) {
    gPowerProduced[0] = c.produced;
    gPowerConsumed[0] = c.consumed;
    gSideSupply[0] = c.supply;
    gSupplyCap[0] = c.cap;
    gSupplyRound = static_cast<uint32_t>(c.round);
    // Side 1 reads index 0 of the power and supply tables, which is why the loop fills that entry.
    EXPECT_EQ(SupplyIncome(1, c.s), c.income) << c.produced << "/" << c.consumed << " s " << c.s;
  }
}

// Production is a base of 1 plus the plant's 20. Consumption is the tank's 3 plus 1 for each of
// the two local deliveries. The cap is 6000 plus the plant's 2000 of storage.
TEST_F(WorldTickTest, PowerAndCapTotalsAreRebuiltEachTick) {
  int32_t plant = AddResource("Plant", "BUILDING");
  gResources[plant].fuelBurn = 20;
  gResources[plant].armor = 32;
  gResources[plant].supplyStorage = 2000;
  gResources[tank].fuelBurn = -3;
  Unit(plant);
  Unit(tank);
  ClearDeliveries();
  for (int32_t i = 0; i < 3; ++i) {
    gDeliveries[i].item = tank;
    gDeliveries[i].side = i < 2 ? SIDE_LOCAL : SIDE_OTHER;  // side 2's do not count
    gDeliveries[i].remaining = 1000;
  }
  RunSimulationTick();
  EXPECT_EQ(gPowerProduced[0], 21);
  EXPECT_EQ(gPowerConsumed[0], 5);
  EXPECT_EQ(gPowerBalance[0], 1 - 2 + 20 - 3);
  EXPECT_EQ(gSupplyCap[0], 8000);
  // Only the plant's share is halved, so production becomes 1 + 10 = 11.
  gWeather[0] = 1;  // bad weather halves ARMOR-32 production
  RunSimulationTick();
  gWeather[0] = 0;
  EXPECT_EQ(gPowerProduced[0], 11);
  ClearDeliveries();
}

// With 20 per cent health left the counter climbs by one a tick, so seen[i] is i + 2 until the
// flag is lost.
TEST_F(WorldTickTest, TheStealthCycleCountsWhileHealthIsLow) {
  int32_t u = Unit(tank);
  ObjectRecord& o = gObjects[u];
  o.flags |= OBJ_FLAG_STEALTHY;
  o.totalHitPoints = 100;
  o.damagePoints = 80;  // 20 per cent left
  std::vector<int32_t> seen;
  for (int32_t i = 0; i < 80; ++i) {
    RunSimulationTick();
    seen.push_back(o.smokeCounter);
  }
  EXPECT_EQ(seen[0], 2);  // set to 1, then up by one in the same tick
  EXPECT_EQ(seen[77], 79);
  EXPECT_EQ(o.flags & OBJ_FLAG_STEALTHY, 0u);  // lost at 79
  // Recovered in time: counts on to 80, then runs from -79 back to 0.
  o.flags |= OBJ_FLAG_STEALTHY;
  o.smokeCounter = 78;
  o.damagePoints = 0;
  RunSimulationTick();
  EXPECT_EQ(o.smokeCounter, 79);
  RunSimulationTick();
  EXPECT_EQ(o.smokeCounter, -79);
  for (int32_t i = 0; i < 79; ++i) RunSimulationTick();
  EXPECT_EQ(o.smokeCounter, 0);
  // Zero is the resting value for a healthy unit, so a further tick must not start the cycle
  // again.
  RunSimulationTick();
  EXPECT_EQ(o.smokeCounter, 0);
}

// These two are globals because a behaviour handler is a plain function that receives only the
// object's slot.
int32_t gSmokePuffsSeen = 0;
int32_t gSmokePuffType = 0;
// Counts each new puff once (it starts with phase 1), then plays it as usual.
int32_t CountSmokePuff(int32_t obj) {
  if (gObjects[obj].resourceIndex == gSmokePuffType && gObjects[obj].phaseCounter == 1) {
    ++gSmokePuffsSeen;
    // The phase is changed before PlayEffectOnce runs, so that handler starts from 0 and not from
    // 1.
    gObjects[obj].phaseCounter = 0;
  }
  return PlayEffectOnce(obj);
}

// Puffs come at -120, -116, -112, -108 and -104. Sixty single steps from -130 would end at -70, so
// the final 0 also shows that the counter is cut short after the last puff.
TEST_F(WorldTickTest, DamageSmokePuffsEveryFourthCount) {
  gSmokePuffType = AddResource("SmokePuf");
  gSmokePuffsSeen = 0;
  RegisterUnitBehaviours();
  // Saved after RegisterUnitBehaviours, so that call cannot overwrite the counting handler. It is
  // put back by hand below, since TearDown knows only the slots changed through Swap.
  BehaviourHandler saved = gBehaviourHandlers[PLAY_EFFECT_ONCE];
  gBehaviourHandlers[PLAY_EFFECT_ONCE] = CountSmokePuff;
  int32_t u = Unit(tank);
  gObjects[u].smokeCounter = -130;
  for (int32_t i = 0; i < 60; ++i) RunSimulationTick();
  gBehaviourHandlers[PLAY_EFFECT_ONCE] = saved;
  EXPECT_EQ(gSmokePuffsSeen, 5);  // -120, -116, ..., -104
  EXPECT_EQ(gObjects[u].smokeCounter, 0);
}

// The two markers share a place and a resource but start with different headings, 1000 and 3000.
// One tick is enough to bring them to 1720 and 3780, with no gradual turn.
TEST_F(WorldTickTest, LandingMarkersTurnToTheirFixedHeadings) {
  int32_t marker = AddResource("Marker", nullptr, 18);
  int32_t a = AddObject({marker, 100.0f, 100.0f, 1000});
  int32_t b = AddObject({marker, 100.0f, 100.0f, 3000});
  RunSimulationTick();
  EXPECT_EQ(gPlacements[a].heading, 1720);
  EXPECT_EQ(gPlacements[b].heading, 3780);
  EXPECT_EQ(gPlacements[b].desiredHeading, 3780);
  EXPECT_EQ(gPlacements[a].altitude, -3);
}

// Inside the map is not enough: x = 20 is still refused and x = 40 is accepted, so the margin lies
// between the two.
TEST_F(WorldTickTest, ASeaUnitIsCountedOnlyInsideTheShrunkMap) {
  int32_t ship = AddResource("Ship", "SEA");
  gResources[ship].terrainFactors[TERRAIN_OCEAN] = 1.0f;
  gResources[ship].terrainFactors[TERRAIN_HARD_DIRT] = 0.0f;
  int32_t u = Unit(ship, -50.0f, 500.0f);
  RunSimulationTick();
  EXPECT_EQ(gObjects[u].counted, 0);
  gPlacements[u].x = 20.0f;
  RunSimulationTick();
  EXPECT_EQ(gObjects[u].counted, 0);
  gPlacements[u].x = 40.0f;
  RunSimulationTick();
  EXPECT_EQ(gObjects[u].pathAllowance, 2);
  EXPECT_EQ(gObjects[u].counted, 1);
}

// The leader stands at 110. A lag of 10 gives the full six ticks, to 106; a lag of 4 gives three,
// to 109; a lag of 1 still gives one. The results fit the lag less one, held between 1 and 6.
TEST_F(WorldTickTest, NetworkCatchUpRunsAtMostSixTicksACall) {
  gNetMode = 1;
  gPlayerIds[0] = 1;
  gPlayerIds[1] = 2;
  gTickCount = 100;
  gNetPlayers[0].tick = 100;
  gNetPlayers[1].tick = 110;
  RunGameFrameTicks();
  EXPECT_EQ(gTickCount, 106);
  gNetPlayers[0].tick = 106;
  RunGameFrameTicks();
  EXPECT_EQ(gTickCount, 109);
  RunGameFrameTicks();  // level with the leader: still one tick
  EXPECT_EQ(gTickCount, 110);
}

// The send counter is taken when the call begins: what the polls sent counts
// as heard, and only a call that sent nothing else adds a tick message.
TEST_F(WorldTickTest, ATickMessageGoesOutOnlyWhenTheCallSentNothingElse) {
  StartFakeSession(2, 0);
  gTickCount = 600;
  // With both players level there is nothing to catch up, so each call runs a single tick.
  gNetPlayers[0].tick = gNetPlayers[1].tick = 600;
  // A reliable event from the other player: the poll acknowledges it.
  Deliver(2, MakeMessage(MSG_OBJECT_REMOVED, 56, 2, 600, (1u << 25) | 7));
  RunGameFrameTicks();
  EXPECT_EQ(gTickCount, 601);
  EXPECT_EQ(CountSent(MSG_ACK), 1);
  EXPECT_EQ(CountSent(MSG_TICK), 0);
  // Clears the acknowledgement from the log, so that sent[0] below is the tick message.
  gFakeNet.sent.clear();
  gTickCount = 606;
  gNetPlayers[0].tick = gNetPlayers[1].tick = 606;
  RunGameFrameTicks();
  // This must be an ASSERT, because the next line reads sent[0]. The message carries 606, the tick
  // at which the call began.
  ASSERT_EQ(CountSent(MSG_TICK), 1);
  EXPECT_EQ(gFakeNet.sent[0].Word(NH_TICK), 606);
}

// With the other player 102 ticks behind, the call runs no tick, raises the alert and counts one
// wait. Once that player is only one tick behind, the game moves on and the wait count returns to
// 0.
TEST_F(WorldTickTest, AtTheBarrierAMachineAheadWaitsForTheSlowest) {
  gNetMode = 1;
  gPlayerIds[0] = 1;
  gPlayerIds[1] = 2;
  gTickCount = 3000;
  gNetPlayers[0].tick = 3000;
  gNetPlayers[1].tick = 2898;
  RunGameFrameTicks();
  EXPECT_EQ(gTickCount, 3000);
  EXPECT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
  EXPECT_EQ(gTickWaitCalls, 1);
  gNetPlayers[1].tick = 2999;
  RunGameFrameTicks();
  EXPECT_EQ(gTickCount, 3001);
  EXPECT_EQ(gTickWaitCalls, 0);
}

}  // namespace

// The difference is taken in unsigned arithmetic, so 40 - 0xFFFFFFF0 gives 56 and the tick is due
// although now is the smaller number. There is no fixture here, so the test saves and restores
// both globals itself.
TEST(WorldTickDue, FiftyMillisecondsOrEveryFrameInDebugMode) {
  struct Case { int32_t debug, netMode; uint32_t now, last; bool due; };
  const Case cases[] = {
      {0, 0, 1049, 1000, false}, {0, 0, 1050, 1000, true},
      {0, 0, 40, 0xFFFFFFF0u, true},   // the clock wraps
      {1, 0, 1001, 1000, true},        // -T: once per frame
      {1, 1, 1001, 1000, false},       // not in network games
  };
  const int32_t savedDebug = gOptShowTimers, savedNet = gNetMode;
  for (const Case& c : cases) {
    gOptShowTimers = c.debug;
    gNetMode = c.netMode;
    EXPECT_EQ(IsWorldTickDue(c.now, c.last), c.due) << c.now << " " << c.last;
  }
  gOptShowTimers = savedDebug;
  gNetMode = savedNet;
}
