/*
 * Follows an order from IssueOrder to the place it ends up: an order list, the command queue, the
 * recorded plan or the network sender. Order lists run their steps in turn, while a queued command
 * waits until TryQueuedCommand finds its unit idle and issues it. IssueOrder returns 1 when a list
 * takes the order and 0 when it is queued, sent or refused. The outcome depends on global switches
 * such as gQueueNextOrder and gNetMode, which have to be set before the call and put back where
 * later calls would feel them.
 */
#include "world/alerts.h"
#include "world//order_world.h"

#include "mission/blocks/build_lists.h"
#include "world/world_switches.h"

namespace {

class IssueOrderTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    ClearBuildLists();
  }
  void TearDown() override {
    ClearBuildLists();
    OrderWorld::TearDown();
  }
  // Build list `list` holding `count` entries from entry `first` on; entry
  // first + k builds resource `resource` for cost 100 x (k + 1).
  static void GiveBuildList(int32_t list, int32_t first, int32_t count, int32_t resource) {
    // Both counts are set from this call alone, so lists have to be given in rising order: giving
    // list 0 after list 1 would shrink the counts and leave list 1 outside them.
    gBuildListCount = list + 1;
    gBuildLists[list].firstEntry = static_cast<uint16_t>(first);
    gBuildLists[list].entryCount = static_cast<uint16_t>(count);
    gBuildEntryCount = first + count;
    for (int32_t k = 0; k < count; ++k) {
      gBuildEntries[first + k].resolvedType = resource;
      gBuildEntries[first + k].number = 100 * (k + 1);
    }
  }
};

enum Outcome { LISTED, QUEUED, SENT, DROPPED };

struct QueueCase {
  const char* name;
  bool shift;
  int32_t order;
  bool busy;
  int32_t netMode;
  int32_t role;
  Outcome outcome;
};

TEST_F(IssueOrderTest, QueueOrRun) {
  // Shift queues a move or an attack but lets patrol and protect run at once; a busy unit queues
  // patrol as well. Queueing comes before sending: with gNetMode set, a shift or busy order still
  // goes to the queue.
  const QueueCase cases[] = {
      {"plain move", false, ORDER_MOVE, false, 0, 1, LISTED},
      {"shift move", true, ORDER_MOVE, false, 0, 1, QUEUED},
      {"shift attack", true, ORDER_ATTACK, false, 0, 1, QUEUED},
      {"shift patrol runs", true, ORDER_PATROL, false, 0, 1, LISTED},
      {"shift protect runs", true, ORDER_PROTECT, false, 0, 1, LISTED},
      {"busy move", false, ORDER_MOVE, true, 0, 1, QUEUED},
      {"busy patrol", false, ORDER_PATROL, true, 0, 1, QUEUED},
      {"shift, supply role drops", true, ORDER_MOVE, false, 0, ROLE_SUPPLY, DROPPED},
      {"network move is sent", false, ORDER_MOVE, false, 1, 1, SENT},
      {"network shift still queues", true, ORDER_MOVE, false, 2, 1, QUEUED},
      {"network busy queues", false, ORDER_MOVE, true, 1, 1, QUEUED},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjects();
    FillOrderListSteps(0x64);
    ClearQueuedCommands();
    gNetMode = c.netMode;
    SetShift(c.shift);
    int32_t u = Unit(tank);
    int32_t t = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
    gObjects[u].busy = c.busy ? 1 : 0;
    gObjects[u].primaryCommand = c.role;
    // 7 is neither outcome, so the 0 after a send and the 1 after queueing prove that the call
    // wrote the value.
    gLastOrderQueued = 7;
    int32_t r = IssueOrder(u, 900, 900, t, c.order);
    int32_t listed = ActiveLists();
    EXPECT_EQ(r, c.outcome == LISTED ? 1 : 0);
    // A sent order is applied here at once as well (the sender does it).
    EXPECT_EQ(listed, c.outcome == LISTED || c.outcome == SENT ? 1 : 0);
    EXPECT_EQ(gQueuedCommandCount, c.outcome == QUEUED ? 1 : 0);
    if (c.outcome == SENT) {
      EXPECT_EQ(gLastOrderQueued, 0);
    }
    if (c.outcome == QUEUED && !c.busy) {
      EXPECT_EQ(gLastOrderQueued, 1);
    }
    gNetMode = 0;
  }
}

TEST_F(IssueOrderTest, QueuedRecordsKeepTheUnitsPanelAndGroup) {
  int32_t u = Unit(tank);
  int32_t t = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
  gObjects[u].buildMenuItem = 4;
  gObjects[u].moveGroup = 9;
  gQueueNextOrder = 1;
  IssueOrder(u, 10, 20, t, ORDER_ATTACK);
  EXPECT_EQ(gQueueNextOrder, 0u);
  ASSERT_EQ(gQueuedCommandCount, 1);
  const CommandRecord& r = gQueuedCommands[0];
  EXPECT_EQ(r.unitId, gObjects[u].uniqueId);
  EXPECT_EQ(r.orderCode, ORDER_ATTACK);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.targetId, gObjects[t].uniqueId);
  // The queued record reuses two fields: speedOrView carries the build menu item and secondId the
  // move group, which goes back to the unit when the command is issued.
  EXPECT_EQ(r.speedOrView, 4);
  EXPECT_EQ(r.secondId, 9u);
}

TEST_F(IssueOrderTest, RefusedUnitsLeaveTheirLists) {
  int32_t u = Unit(tank);
  IssueOrder(u, 900, 900, 0, ORDER_MOVE);
  // A refusal has an effect too: the record of the earlier move is cleared from its list.
  // IssueOrderLocal accepts the same neutral unit.
  gPlacements[u].side = SIDE_NEUTRAL;
  EXPECT_EQ(IssueOrder(u, 100, 100, 0, ORDER_MOVE), 0);
  EXPECT_EQ(gOrderLists[gLastOrderList].steps[0][0].unitId, 0u);
  EXPECT_EQ(IssueOrderLocal(u, 100, 100, 0, ORDER_MOVE), 1);
  int32_t attack = Unit(tank);
  EXPECT_EQ(IssueOrder(attack, 100, 100, 0, ORDER_ATTACK), 0);  // no target
}

TEST_F(IssueOrderTest, WithAllListsBusyNothingIsLost) {
  int32_t u = Unit(tank);
  int32_t t = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
  ASSERT_EQ(IssueOrder(u, 900, 900, 0, ORDER_MOVE), 1);
  int32_t list = gLastOrderList;
  gQueueNextOrder = 1;
  IssueOrder(u, 1, 2, t, ORDER_ATTACK);
  ASSERT_EQ(gQueuedCommandCount, 1);
  FillAllLists();
  // The unit's own list goes back to step 0, so its move is still pending while no list is free.
  // The attack must then leave the queue, the old record, the timer and the target as they were; 5
  // and 33 are arbitrary values that would reveal a write.
  gOrderListStep[list] = 0;
  gObjects[u].animationTimer = 5;
  gObjects[u].target = 33;
  EXPECT_EQ(IssueOrder(u, 500, 500, t, ORDER_ATTACK), 0);
  EXPECT_EQ(gQueuedCommandCount, 1);                            // the queue is kept
  EXPECT_EQ(gOrderLists[list].steps[0][0].unitId, gObjects[u].uniqueId);  // and the old order
  EXPECT_EQ(gOrderLists[list].steps[0][0].orderCode, ORDER_MOVE);
  EXPECT_EQ(gObjects[u].animationTimer, 5);
  EXPECT_EQ(gObjects[u].target, 33);
  // Lists 126 and 127 are never taken.
  gOrderListStep[126] = 10;
  gOrderListStep[127] = 10;
  EXPECT_EQ(IssueOrder(u, 500, 500, t, ORDER_ATTACK), 0);
  // A step of 10 marks a list as free, and 125 is the highest list an order may take.
  gOrderListStep[125] = 10;
  EXPECT_EQ(IssueOrder(u, 500, 500, t, ORDER_ATTACK), 1);
  EXPECT_EQ(gLastOrderList, 125);
}

TEST_F(IssueOrderTest, ANewOrderPurgesTheQueueUnlessKept) {
  int32_t u = Unit(tank);
  gQueueNextOrder = 1;
  IssueOrder(u, 1, 2, 0, ORDER_MOVE);
  gKeepQueuedCommands = 1;
  IssueOrder(u, 3, 4, 0, ORDER_MOVE);
  EXPECT_EQ(gQueuedCommandCount, 1);
  gKeepQueuedCommands = 0;
  IssueOrder(u, 5, 6, 0, ORDER_MOVE);
  EXPECT_EQ(gQueuedCommandCount, 0);
}

TEST_F(IssueOrderTest, PurgeRemovesTheUnitsRecordsAndThoseAimedAtIt) {
  int32_t a = Unit(tank);
  int32_t b = Unit(tank);
  int32_t c = Unit(tank);
  QueueCommand(a, ORDER_MOVE, 1, 1, 0);
  QueueCommand(b, ORDER_ATTACK, 1, 1, a);
  QueueCommand(c, ORDER_MOVE, 1, 1, 0);
  QueueCommand(a, ORDER_RECON, 1, 1, 0);
  EXPECT_EQ(HasQueuedCommand(a), 1);
  // Three of the four records go: the two of unit a and the attack by b, which aims at a. The move
  // of c is left.
  PurgeQueuedCommands(a);
  ASSERT_EQ(gQueuedCommandCount, 1);
  EXPECT_EQ(gQueuedCommands[0].unitId, gObjects[c].uniqueId);
  RemoveQueuedCommand(0);
  // Removing the last record also leaves the array pointer null, so the count has to be checked
  // before the array is read.
  EXPECT_EQ(gQueuedCommands, nullptr);
  RemoveQueuedCommand(5);  // out of range: nothing
}

TEST_F(IssueOrderTest, AQueuedAttackOnADeadTargetIsRemoved) {
  int32_t u = Unit(tank);
  int32_t t = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
  QueueCommand(u, ORDER_ATTACK, 1, 1, t);
  ClearObjectSlot(t);
  // The 1 means the record was dealt with, not that an order was issued: the attack is dropped and
  // no list becomes active.
  EXPECT_EQ(TryQueuedCommand(u), 1);
  EXPECT_EQ(gQueuedCommandCount, 0);
  EXPECT_EQ(ActiveLists(), 0);
}

TEST_F(IssueOrderTest, AQueuedCommandWaitsForAnIdleUnit) {
  int32_t u = Unit(tank);
  QueueCommand(u, ORDER_MOVE, 300, 300, 0);
  // A unit counts as idle only with programCursor at 0 and without OBJ_FLAG_IN_ORDER_LIST; either
  // one makes the call return 0 and keep the record.
  gObjects[u].programCursor = 2;
  EXPECT_EQ(TryQueuedCommand(u), 0);
  gObjects[u].programCursor = 0;
  gObjects[u].flags |= OBJ_FLAG_IN_ORDER_LIST;
  EXPECT_EQ(TryQueuedCommand(u), 0);
  gObjects[u].flags = 0;
  gObjects[u].moveGroup = 0;
  QueueCommand(Unit(tank), ORDER_MOVE, 1, 1, 0);
  // On issue the record's secondId becomes the unit's move group. Only u's record leaves the
  // queue; the other unit's stays.
  gQueuedCommands[0].secondId = 12;
  EXPECT_EQ(TryQueuedCommand(u), 1);
  EXPECT_EQ(gObjects[u].moveGroup, 12);
  EXPECT_EQ(gQueuedCommandCount, 1);
  EXPECT_EQ(gOrderLists[gLastOrderList].steps[0][0].x, 300);
}

TEST_F(IssueOrderTest, TheNetworkSendsFirstAndAppliesThroughIssueOrderNow) {
  gNetMode = 1;
  int32_t u = Unit(tank);
  // The order message's sender applies the order here at once, through
  // IssueOrderNow with sending suppressed.
  EXPECT_EQ(IssueOrder(u, 900, 900, 0, ORDER_MOVE), 0);
  EXPECT_EQ(ActiveLists(), 1);
  gNetSuppressSend = 1;  // as the receiver does around IssueOrderNow
  EXPECT_EQ(IssueOrderNow(u, 900, 900, 0, ORDER_MOVE), 1);
  gNetSuppressSend = 0;
  gObjects[u].maxSpeed = 0.0f;
  gNetSuppressSend = 1;
  EXPECT_EQ(IssueOrderNow(u, 900, 900, 0, ORDER_MOVE), 0);  // cannot move
  gNetSuppressSend = 0;
  int32_t foreign = Unit(tank, 10.0f, 10.0f, SIDE_OTHER);
  EXPECT_EQ(IssueOrderIfOwnSide(foreign, 1, 1, 0, ORDER_PATROL), 0);
  gNetMode = 0;
}

TEST_F(IssueOrderTest, SpeechOnTheFirstOrderAfterASelection) {
  int32_t u = Unit(tank);
  int32_t t = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
  // The flag works once: the order clears it and also zeroes the idle taunt counter. An order
  // issued with gIssuingQueued set leaves the flag standing for a later one.
  gSpeakOnNextOrder = 1;
  gIdleTauntCounter = 400;
  IssueOrder(u, 1, 1, t, ORDER_ATTACK);
  EXPECT_EQ(gSpeakOnNextOrder, 0);
  EXPECT_EQ(gIdleTauntCounter, 0);
  gSpeakOnNextOrder = 1;
  gIssuingQueued = 1;  // not for orders from the queue
  IssueOrder(u, 1, 1, 0, ORDER_MOVE);
  gIssuingQueued = 0;
  EXPECT_EQ(gSpeakOnNextOrder, 1);
}

TEST_F(IssueOrderTest, ABlockedBuildSiteStopsTheBuilder) {
  int32_t builder = Unit(tank);
  gObjects[builder].primaryCommand = ROLE_BUILD;
  int32_t blocker = Unit(tank, 900.0f, 900.0f);
  float* b = gObjects[blocker].bounds;
  // The bounds run low x, low y, high x, high y. A box from 880 to 920 on both axes encloses the
  // site at 900, 900.
  b[0] = b[1] = 880.0f;
  b[2] = b[3] = 920.0f;
  gRallyMarker = 2;
  gMarkerFlags[2] = MARKER_PENDING;
  EXPECT_EQ(IssueOrder(builder, 900, 900, 0, ORDER_BUILD), 0);
  // Besides returning 0, the refusal starts the alert, clears the pending rally marker and gives
  // the builder a move to its own position, 500, in place of the build.
  EXPECT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
  EXPECT_EQ(gMarkerFlags[2], 0u);
  const CommandRecord& e = gOrderLists[gLastOrderList].steps[0][0];
  EXPECT_EQ(e.orderCode, ORDER_MOVE);  // ordered to stay where it is
  EXPECT_EQ(e.x, 500);
}

// The site test widens every footprint by the VISUAL_RANGE of what the
// builder's chosen entry builds.
TEST_F(IssueOrderTest, TheBuildSiteIsWidenedByTheChosenEntrysRange) {
  int32_t builder = Unit(tank);
  gObjects[builder].primaryCommand = ROLE_BUILD;
  gResources[tank].buildingList = 0;
  GiveBuildList(0, 0, 2, truck);
  gResources[truck].visualRange = 77;
  gBuildEntries[1].resolvedType = jet;
  gResources[jet].visualRange = 40;
  // A unit 60 units from the site: inside a widening of 77, outside one of 40.
  int32_t blocker = Unit(tank, 960.0f, 900.0f);
  float* b = gObjects[blocker].bounds;
  b[0] = b[2] = 960.0f;
  b[1] = b[3] = 900.0f;
  // Item 1 builds the jet, range 40, so the blocker 60 away stays outside and no alert starts.
  // This case goes first because item 0, with range 77, raises the alert, and the ticks would
  // still be set afterwards.
  gObjects[builder].buildMenuItem = 1;
  IssueOrder(builder, 900, 900, 0, ORDER_BUILD);
  EXPECT_EQ(gAlertTicks, 0);
  gObjects[builder].buildMenuItem = 0;
  IssueOrder(builder, 900, 900, 0, ORDER_BUILD);
  EXPECT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
}

TEST_F(IssueOrderTest, ABuildOrderOnASiteObjectNamesTheEntryAndTheSite) {
  int32_t builder = Unit(tank);
  int32_t site = Unit(tank, 800.0f, 800.0f);
  gObjects[builder].primaryCommand = ROLE_BUILD;
  gObjects[builder].buildMenuItem = 2;
  gResources[tank].buildingList = 5;
  GiveBuildList(5, 20, 4, jet);
  gRallyMarker = 1;
  EXPECT_EQ(IssueOrder(builder, 800, 800, site, ORDER_BUILD), 1);
  // For a build order targetId carries a build entry number, not a unit id: list 5 starts at entry
  // 20, and item 2 makes it 22. The id of the site object goes into secondId.
  const CommandRecord& e = gOrderLists[gLastOrderList].steps[0][0];
  EXPECT_EQ(e.targetId, 22u) << "the list's first entry plus the item";
  EXPECT_EQ(e.secondId, gObjects[site].uniqueId);
  EXPECT_EQ(gMarkerFlags[1], MARKER_BUILD_ACCEPTED);
}

TEST_F(IssueOrderTest, ChoosingAProductionItemTakesItFromTheMissionsBuildList) {
  int32_t factory = Unit(truck);
  gResources[truck].buildingList = 1;
  GiveBuildList(0, 0, 3, tank);
  GiveBuildList(1, 3, 2, jet);
  gObjects[factory].buildMenuItem = 1;
  // The choice acts on the factory directly and returns 0. Its list starts at entry 3, so item 1
  // is entry 4, which costs 100 x 2 = 200. Item 2 would be entry 5, beyond the two entries of the
  // list, so weaponType keeps the planted -1.
  EXPECT_EQ(IssueOrder(factory, 0, 0, 0, ORDER_CHOOSE_PRODUCTION), 0);
  EXPECT_EQ(gObjects[factory].weaponType, jet);
  EXPECT_EQ(gObjects[factory].weaponCost, 200);
  gObjects[factory].weaponType = -1;
  gObjects[factory].buildMenuItem = 2;  // past its own list: the next list's entry is not taken
  IssueOrder(factory, 0, 0, 0, ORDER_CHOOSE_PRODUCTION);
  EXPECT_EQ(gObjects[factory].weaponType, -1);
}

TEST_F(IssueOrderTest, ABuildOrderTakesTheEntrysResourceAndCostWhenDispatched) {
  int32_t builder = Unit(tank);
  gObjects[builder].primaryCommand = ROLE_BUILD;
  gResources[tank].buildingList = 0;
  GiveBuildList(0, 0, 2, jet);
  gObjects[builder].buildMenuItem = 1;
  ASSERT_EQ(IssueOrder(builder, 800, 800, 0, ORDER_BUILD), 1);
  // The lists have to be stepped before the checks: the entry's resource and cost reach the
  // builder at dispatch.
  StepOrderLists();
  EXPECT_EQ(gObjects[builder].weaponType, jet);
  EXPECT_EQ(gObjects[builder].weaponCost, 200);
}

TEST_F(IssueOrderTest, AQueuedBuildWaitsUntilTheSideCanPayForTheEntry) {
  int32_t builder = Unit(tank);
  gObjects[builder].primaryCommand = ROLE_BUILD;
  gResources[tank].buildingList = 0;
  GiveBuildList(0, 0, 2, jet);
  gObjects[builder].buildMenuItem = 1;
  QueueCommand(builder, ORDER_BUILD, 800, 800, 0);
  // With 199 the command stays queued and can be tried again; a supply exactly equal to the cost
  // is enough.
  gSideSupply[0] = 199;
  EXPECT_EQ(TryQueuedCommand(builder), 0);
  EXPECT_EQ(gQueuedCommandCount, 1) << "the entry costs 200";
  gSideSupply[0] = 200;
  EXPECT_EQ(TryQueuedCommand(builder), 1);
  EXPECT_EQ(gQueuedCommandCount, 0);
}

TEST_F(IssueOrderTest, WhileAPlanIsRecordedOrdersFillThePlan) {
  int32_t u = Unit(tank);
  // While recording is on, an accepted order is written to the step and entry chosen here, and no
  // order list becomes active.
  gOrderPlanRecording = 1;
  gOrderPlanStep = 3;
  gOrderPlanEntry = 2;
  EXPECT_EQ(IssueOrder(u, 40, 50, 0, ORDER_MOVE), 1);
  EXPECT_EQ(ActiveLists(), 0);
  EXPECT_EQ(gOrderPlan.steps[3][2].unitId, gObjects[u].uniqueId);
  EXPECT_EQ(gOrderPlan.steps[3][2].x, 40);
  gObjects[u].primaryCommand = ROLE_RECON;
  EXPECT_EQ(IssueOrder(u, 40, 50, 0, ORDER_RECON), 0);
  gOrderPlanStep = 99;  // out of range: nothing written, no crash
  EXPECT_EQ(IssueOrder(u, 40, 50, 0, ORDER_MOVE), 1);
}

// ---- routes through the transport

struct RouteCase {
  const char* name;
  int32_t order;
  bool riding;
  bool transportPickup;
  // Decides what order 6 turns into: with it the unit gets order 13 at the point, without it the
  // transport itself gets order 6.
  bool unitPickup;
  // (who: 'u' or 'T', order, where: 'P' point, 'u' unit home, 'T' transport home)
  std::vector<std::tuple<char, int32_t, char>> steps;
};

// In the plain recon row the unit goes to its home, the transport gets order 10 at the point, the
// unit does its recon there and the transport goes home. A unit already riding skips the opening
// trip home. A move differs further: when riding, the unit gets order 20 at the point instead of
// 3.
TEST_F(IssueOrderTest, OrdersThroughTheTransportFollowTheStepTable) {
  const RouteCase cases[] = {
      {"riding a pickup transport", 3, true, true, false, {{'T', 10, 'P'}, {'u', 8, 'P'}, {'u', 3, 'P'}, {'T', 5, 'T'}}},
      {"recon", 4, false, false, false, {{'u', 5, 'u'}, {'T', 10, 'P'}, {'u', 4, 'P'}, {'T', 5, 'T'}}},
      {"recon riding", 4, true, false, false, {{'T', 10, 'P'}, {'u', 4, 'P'}, {'T', 5, 'T'}}},
      {"new base", 16, false, false, false, {{'u', 16, 'P'}, {'T', 5, 'T'}}},
      {"move", 3, false, false, false, {{'u', 5, 'u'}, {'T', 10, 'P'}, {'u', 3, 'P'}}},
      {"move riding", 3, true, false, false, {{'T', 10, 'P'}, {'u', 20, 'P'}}},
      {"stage riding", 15, true, false, false, {{'T', 10, 'P'}, {'u', 15, 'P'}}},
      {"pick up", 6, false, false, true, {{'u', 5, 'u'}, {'T', 10, 'P'}, {'u', 13, 'P'}, {'T', 5, 'T'}}},
      {"pick up riding", 6, true, false, true, {{'T', 10, 'P'}, {'u', 13, 'P'}, {'T', 5, 'T'}}},
      {"protect", 6, false, false, false, {{'u', 5, 'u'}, {'T', 6, 'P'}}},
      {"protect riding", 6, true, false, false, {{'T', 6, 'P'}}},
      {"patrol", 2, false, false, false, {{'u', 5, 'u'}, {'T', 2, 'P'}}},
      {"patrol riding", 2, true, false, false, {{'T', 2, 'P'}}},
      {"attack", 1, false, false, false, {{'u', 5, 'u'}, {'T', 10, 'P'}, {'u', 1, 'P'}, {'u', 5, 'u'}, {'T', 5, 'T'}}},
      {"attack riding", 1, true, false, false, {{'T', 10, 'P'}, {'u', 1, 'P'}, {'u', 5, 'u'}, {'T', 5, 'T'}}},
      {"home", 5, false, false, false, {{'u', 5, 'u'}, {'T', 5, 'T'}}},
      {"home riding", 5, true, false, false, {{'T', 5, 'T'}}},
      {"other order", 28, false, false, false, {}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjects();
    FillOrderListSteps(0x64);
    int32_t u = Unit(tank, 400.0f, 400.0f);
    int32_t t = Unit(truck, 300.0f, 300.0f);
    int32_t target = Unit(tank, 900.0f, 900.0f, SIDE_OTHER);
    gObjects[t].homeX = 30;
    gObjects[t].homeY = 31;
    gObjects[u].homeX = 40;
    gObjects[u].homeY = 41;
    gObjects[t].primaryCommand = c.transportPickup ? ROLE_PICKUP : 1;
    gObjects[u].primaryCommand = c.unitPickup ? ROLE_PICKUP : 1;
    // Both fields hold the transport's slot plus one, so 0 means none. With assignedTransport
    // alone the unit is not aboard; carrier puts it aboard.
    gObjects[u].assignedTransport = IndexPlusOne(t);
    if (c.riding) gObjects[u].carrier = IndexPlusOne(t);
    int32_t r = IssueOrderViaTransport(u, 700, 710, target, c.order);
    EXPECT_EQ(r, 1);
    if (c.steps.empty()) {
      EXPECT_EQ(gOrderLists[gLastOrderList].steps[0][0].unitId, 0u);
      continue;
    }
    const OrderSteps& list = gOrderLists[gLastOrderList];
    // The loop runs past the row's last step, so a record left over from an earlier row in the
    // same list would show up.
    for (size_t s = 0; s < ORDER_STEPS; ++s) {
      const CommandRecord& e = list.steps[s][0];
      if (s >= c.steps.size()) {
        EXPECT_EQ(e.unitId, 0u) << s;
        continue;
      }
      auto [who, order, where] = c.steps[s];
      EXPECT_EQ(e.unitId, gObjects[who == 'u' ? u : t].uniqueId) << s;
      EXPECT_EQ(e.orderCode, order) << s;
      // The three places have different x values, 700, 40 and 30, so a step sent to the wrong one
      // cannot pass.
      int32_t x = where == 'P' ? 700 : where == 'u' ? 40 : 30;
      EXPECT_EQ(e.x, x) << s;
    }
    EXPECT_EQ(gObjects[u].touchdownX, 700);
  }
}

TEST_F(IssueOrderTest, AnOccupiedTransportRoutesTheOrder) {
  int32_t u = Unit(tank, 400.0f, 400.0f);
  int32_t t = Unit(truck, 300.0f, 300.0f);
  gObjects[u].assignedTransport = IndexPlusOne(t);
  EXPECT_EQ(IsCarrierOccupied(u), 0);
  // A carrier counts as occupied when its transportState is set or when the unit itself is aboard;
  // an assignment alone is not enough.
  gObjects[t].transportState = 1;
  EXPECT_EQ(IsCarrierOccupied(u), 1);
  gObjects[t].transportState = 0;
  gObjects[u].carrier = IndexPlusOne(t);
  gObjects[t].primaryCommand = ROLE_PICKUP;
  EXPECT_EQ(IsCarrierOccupied(u), 1);
  EXPECT_EQ(IssueOrder(u, 700, 700, 0, ORDER_MOVE), 1);
  // IssueOrder took the route for riding a pickup transport, whose fourth step, index 3, sends the
  // transport back to base.
  EXPECT_EQ(gOrderLists[gLastOrderList].steps[3][0].orderCode, ORDER_RETURN_TO_BASE);
}

}  // namespace
