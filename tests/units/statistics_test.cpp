// Unit statistics (kills and losses per side and class, units alive, orders),
// the side-elimination test with its cadence and qualifying rules, dependents
// removed with their owner, and the screen flash's run-down.
#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "script_world.h"
#include "units/combat/damage.h"
#include "units/interface_services.h"
#include "units/combat/mission_combat.h"
#include "units/own_assets.h"
#include "units/statistics.h"
#include "units/unit_behaviours.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_create.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

namespace {

class Statistics : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    RegisterUnitBehaviours();
    ClearOwnAssetCounters();
    ClearMissionCombatState();
    gSkirmishGame = 0;
    gNetWinner = 0;
    heli = AddResource("Chopper", "AIR");
    AddObject({tank, 1.0f, 1.0f, 0, SIDE_NEUTRAL});  // slot 0, a map object
  }
  void TearDown() override {
    gSkirmishGame = 0;
    gNetMode = 0;
    gNetWinner = 0;
    gTickCount = 0;
    for (int32_t& id : gPlayerIds) id = 0;
    ScriptWorld::TearDown();
  }
  static uint32_t Kills(int32_t cls, int32_t side) { return gAssetCounts[ASSET_KILLS + cls].pair[0][side - 1]; }
  static uint32_t Alive(int32_t cls, int32_t side) { return gAssetCounts[ASSET_ALIVE + cls].pair[0][side - 1]; }
  // The results of n calls of the elimination test.
  static std::vector<int32_t> Calls(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(CheckSideEliminated());
    return out;
  }
  static std::vector<int32_t> NonzeroAt(const std::vector<int32_t>& r) {
    std::vector<int32_t> at;
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i] != 0) at.push_back(static_cast<int32_t>(i + 1) * 10 + r[i]);  // call number x 10 + result
    return at;
  }
  int32_t heli = 0;
};

// A loss is a kill for the other side, by class; neutral and uncounted
// types leave the counters alone.
TEST_F(Statistics, KillsAreCreditedToTheOtherSidesElement) {
  struct Case {
    int32_t resource, side, cls, creditedSide;
  } cases[] = {
      {tank, SIDE_LOCAL, 1, SIDE_OTHER}, {tank, SIDE_OTHER, 1, SIDE_LOCAL},  {plane, SIDE_LOCAL, 0, SIDE_OTHER},
      {ship, SIDE_OTHER, 2, SIDE_LOCAL}, {depot, SIDE_LOCAL, 4, SIDE_OTHER},
  };
  for (const Case& c : cases) {
    ClearOwnAssetCounters();
    CountUnitDestroyed(c.resource, c.side);
    EXPECT_EQ(Kills(c.cls, c.creditedSide), 1u) << c.resource << " side " << c.side;
    EXPECT_EQ(Kills(c.cls, c.side), 0u);
  }
  ClearOwnAssetCounters();
  CountUnitDestroyed(tank, SIDE_NEUTRAL);
  int32_t rock = AddResource("Rock", "BARRIER");
  CountUnitDestroyed(rock, SIDE_LOCAL);
  CountUnitDestroyed(-1, SIDE_LOCAL);
  CountUnitDestroyed(9999, SIDE_LOCAL);
  for (const AssetCounter& a : gAssetCounts)
    for (const auto& pair : a.pair) EXPECT_EQ(pair[0] + pair[1], 0u);
}

// A fight: two side-2 tanks and a side-1 tank destroyed by damage count two
// Land kills for side 1 and one for side 2; a second blow on a wreck adds nothing.
TEST_F(Statistics, AFightCountsKillsAndLossesPerSide) {
  gResources[tank].damageStageCount = 1;
  std::vector<int32_t> victims = {Unit(tank, 900.0f, 900.0f, SIDE_OTHER), Unit(tank, 950.0f, 900.0f, SIDE_OTHER),
                                  Unit(tank, 500.0f, 500.0f, SIDE_LOCAL)};
  for (int32_t v : victims) {
    IncrementUnitCount(tank, gPlacements[v].side);
    gObjects[v].counted = 1;
    gObjects[v].pointsPerStage = 10;
  }
  EXPECT_EQ(Alive(1, SIDE_OTHER), 2u);
  EXPECT_EQ(Alive(1, SIDE_LOCAL), 1u);
  gDamageIgnoresHeight = 1;
  for (int32_t v : victims) ApplyDamage(v, 50, 0, 0, 0);
  ApplyDamage(victims[0], 50, 0, 0, 0);
  gDamageIgnoresHeight = 0;
  EXPECT_EQ(Kills(1, SIDE_LOCAL), 2u);
  EXPECT_EQ(Kills(1, SIDE_OTHER), 1u);
  EXPECT_EQ(Alive(1, SIDE_OTHER), 0u) << "the destroyed leave the alive count at once";
  EXPECT_EQ(Alive(1, SIDE_LOCAL), 0u);
  int32_t survivor = Unit(tank, 700.0f, 700.0f, SIDE_OTHER);
  IncrementUnitCount(tank, SIDE_OTHER);
  for (int32_t v : victims) DecrementUnitCount(v);
  EXPECT_EQ(Alive(1, SIDE_OTHER), 1u) << "the destroyed are not taken off again when removed";
  DecrementUnitCount(survivor);
  EXPECT_EQ(Alive(1, SIDE_OTHER), 0u) << "a unit removed alive leaves it on removal";
}

TEST_F(Statistics, OrdersAreCountedByClassAndSide) {
  int32_t t = Unit(tank, 900.0f, 900.0f, SIDE_LOCAL);
  int32_t j = Unit(plane, 900.0f, 900.0f, SIDE_OTHER);
  int32_t d = Unit(depot, 900.0f, 900.0f, SIDE_LOCAL);
  CountOrderIssued(t);
  CountOrderIssued(t);
  CountOrderIssued(j);
  CountOrderIssued(d);  // a building's orders are not counted
  EXPECT_EQ(gOrderCounts[1][0], 2u);
  EXPECT_EQ(gOrderCounts[0][1], 1u);
  uint32_t all = 0;
  for (const auto& p : gOrderCounts) all += p[0] + p[1];
  EXPECT_EQ(all, 3u);
}

// Side 2 is tested at every 20th call, so a side with nothing left is
// reported once per round; side 1 only in skirmishes at the 10th.
TEST_F(Statistics, AnEmptySideIsReportedOncePerRound) {
  Unit(tank, 900.0f, 900.0f, SIDE_LOCAL);
  EXPECT_EQ(NonzeroAt(Calls(40)), (std::vector<int32_t>{201, 401}));
  int32_t enemy = Unit(tank, 1500.0f, 1500.0f, SIDE_OTHER);
  EXPECT_TRUE(NonzeroAt(Calls(40)).empty());
  gPlacements[enemy].side = SIDE_NEUTRAL;  // destroyed
  gSkirmishGame = 1;
  ClearMissionCombatState();
  EXPECT_EQ(NonzeroAt(Calls(20)), (std::vector<int32_t>{201}));
  for (int32_t o = FirstDynamicSlot(); o < ObjectLoopEnd(); ++o)
    if (gPlacements[o].side == SIDE_LOCAL) gPlacements[o].side = SIDE_NEUTRAL;
  Unit(tank, 1500.0f, 1500.0f, SIDE_OTHER);
  EXPECT_EQ(NonzeroAt(Calls(20)), (std::vector<int32_t>{102})) << "a skirmish tests side 1 at the 10th call";
  gSkirmishGame = 0;
  EXPECT_TRUE(NonzeroAt(Calls(20)).empty()) << "outside skirmishes the triggers decide side 1's defeat";
  gNetWinner = 2;
  EXPECT_EQ(CheckSideEliminated(), 2) << "a victory message ends it at once";
}

// A victory message is this machine's defeat only when its author played on
// the other side: two players of one side who beat the mission's own forces
// both win (the first to see it tells the other).
TEST_F(Statistics, AVictoryOfAPlayerOnTheSameSideIsAVictoryHereToo) {
  struct Case {
    int32_t ownFaction, winnerFaction, winnerState, expected;
  } cases[] = {
      {0, 0, RECORD_PLAYING, 1},
      {1, 1, RECORD_PLAYING, 1},
      {0, 1, RECORD_PLAYING, 2},
      {1, 0, RECORD_PLAYING, 2},
      {0, 0, RECORD_EMPTY, 2},  // nothing known of the winner: the victory is the other side's
  };
  gNetMode = 2;
  gPlayerIds[0] = 5;
  gPlayerIds[1] = 6;
  gLocalPlayerId = 6;
  for (const Case& c : cases) {
    gNetPlayers[1].faction = c.ownFaction;
    gNetPlayers[1].state = RECORD_PLAYING;
    gNetPlayers[0].faction = c.winnerFaction;
    gNetPlayers[0].state = c.winnerState;
    gNetWinner = 1;
    EXPECT_EQ(CheckSideEliminated(), c.expected) << c.ownFaction << " " << c.winnerFaction << " " << c.winnerState;
  }
  gLocalPlayerId = 0;
  for (NetPlayer& p : gNetPlayers) p = NetPlayer{};
}

// Who keeps a side alive: units and builders on the map in state 0, on the
// ground, helicopters, or aircraft sent home without ammunition; a skirmish
// player with only armed planes in the air is out.
TEST_F(Statistics, TheQualifyingRules) {
  gSkirmishGame = 1;
  gResources[plane].airAmmo = 4;
  struct Case {
    const char* name;
    int32_t resource;
    float x;
    int16_t altitude;
    void (*arrange)(int32_t);
    bool alive;
  } cases[] = {
      {"tank on the ground", tank, 900.0f, 0, nullptr, true},
      {"armed plane in the air", plane, 900.0f, 300, [](int32_t o) { gObjects[o].airAmmo = 4; }, false},
      {"plane without ammunition", plane, 900.0f, 300, [](int32_t o) { gObjects[o].airAmmo = 0; }, true},
      {"plane on the ground", plane, 900.0f, 0, [](int32_t o) { gObjects[o].airAmmo = 4; }, true},
      {"helicopter in the air", heli, 900.0f, 200, [](int32_t o) { gObjects[o].homeBehaviour = 2; }, true},
      {"tank off the map", tank, -300.0f, 0, nullptr, false},
      {"tank in a transport state", tank, 900.0f, 0, [](int32_t o) { gPlacements[o].state = 1; }, false},
      {"building", depot, 900.0f, 0, nullptr, false},
      {"builder building", depot, 900.0f, 0, [](int32_t o) { gObjects[o].primaryCommand = ROLE_BUILD; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearObjectTables();
    ClearMissionCombatState();
    Unit(tank, 900.0f, 900.0f, SIDE_OTHER);
    int32_t o = Unit(c.resource, c.x, 900.0f, SIDE_LOCAL, c.altitude);
    if (c.arrange) c.arrange(o);
    EXPECT_EQ(NonzeroAt(Calls(10)), c.alive ? std::vector<int32_t>{} : std::vector<int32_t>{102});
  }
}

// In a network game side 2 is first tested after tick 100, and only the
// objects of players in the game count.
TEST_F(Statistics, ANetworkGameCountsThePlayersInTheGame) {
  gNetMode = 1;
  int32_t enemy = Unit(tank, 1500.0f, 1500.0f, SIDE_OTHER);
  gObjects[enemy].ownerPlayer = 2;
  gTickCount = 50;
  EXPECT_TRUE(NonzeroAt(Calls(20)).empty()) << "too early: player 2 is not in the game";
  gTickCount = 101;
  EXPECT_EQ(NonzeroAt(Calls(20)), (std::vector<int32_t>{201}));
  gPlayerIds[1] = 77;
  EXPECT_TRUE(NonzeroAt(Calls(20)).empty());
}

// A dependent chain follows its owner out; an air-park marker takes the
// plane parked on it, but not one flying free.
TEST_F(Statistics, DependentsAreRemovedWithTheirOwner) {
  int32_t owner = Unit(tank, 900.0f, 900.0f, SIDE_LOCAL);
  int32_t child = Unit(tank, 950.0f, 900.0f, SIDE_LOCAL);
  int32_t grandchild = Unit(tank, 990.0f, 900.0f, SIDE_LOCAL);
  int32_t stranger = Unit(tank, 990.0f, 990.0f, SIDE_LOCAL);
  gObjects[child].creationTag = static_cast<int32_t>(gObjects[owner].uniqueId);
  gObjects[grandchild].creationTag = static_cast<int32_t>(gObjects[child].uniqueId);
  const uint32_t childId = gObjects[child].uniqueId, grandchildId = gObjects[grandchild].uniqueId;
  RemoveObject(owner);
  child = FindObjectByUniqueId(childId);
  ASSERT_GT(child, 0);
  EXPECT_EQ(gObjects[child].behaviourHandler, HANDLER_END);
  EXPECT_NE(gObjects[FindObjectByUniqueId(grandchildId)].behaviourHandler, HANDLER_END);
  RemoveObject(child);
  EXPECT_EQ(gObjects[FindObjectByUniqueId(grandchildId)].behaviourHandler, HANDLER_END);
  EXPECT_NE(gObjects[stranger].behaviourHandler, HANDLER_END);

  int32_t park = AddResource("AirPark", "STRUCTURE", ARMOR_AIR_PARK_MARKER);
  for (bool flying : {false, true}) {
    SCOPED_TRACE(flying ? "flying" : "parked");
    int32_t marker = Unit(park, 1200.0f, 1200.0f, SIDE_LOCAL, -1);
    int32_t jet = Unit(plane, 1200.0f, 1200.0f, SIDE_LOCAL, flying ? 300 : 0);
    gObjects[jet].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gObjects[marker].parkedAircraft = jet;
    const uint32_t jetId = gObjects[jet].uniqueId;
    RemoveObject(marker);
    EXPECT_EQ(gObjects[FindObjectByUniqueId(jetId)].behaviourHandler == HANDLER_END, !flying);
  }
}

// A nuclear flash lasts 42 frames: shade 280 for three, then about 7 less a
// frame down to 20; then it is gone.
TEST_F(Statistics, TheFlashRunsDownIn42Frames) {
  std::vector<int32_t> shades;
  for (int32_t s = 1600; s > 0; s = NextScreenFlash(s)) shades.push_back(ScreenFlashShade(s));
  ASSERT_EQ(shades.size(), 42u);
  EXPECT_EQ(shades[0], 280);
  EXPECT_EQ(shades[1], 280);
  EXPECT_EQ(shades[2], 280);
  EXPECT_EQ(shades[3], 273);
  EXPECT_EQ(shades.back(), 20);
  for (size_t i = 3; i < shades.size(); ++i) EXPECT_NEAR(shades[i - 1] - shades[i], 7, 1) << i;
  EXPECT_EQ(NextScreenFlash(20), 0);
}

TEST_F(Statistics, ObjectsNearAPointAndTheMapClickFlag) {
  int32_t a = Unit(tank, 900.0f, 900.0f, SIDE_LOCAL);
  EXPECT_EQ(FindObjectNear(950, 940, 65), a);
  EXPECT_EQ(FindObjectNear(966, 900, 65), 0) << "65 away is not near";
  EXPECT_EQ(FindObjectNearHandler(a), a);
  EXPECT_EQ(ReturnZero(a), 0);
  gMapClickFlag = 1;
  ResetMapClickFlag(1);
  EXPECT_EQ(gMapClickFlag, 0);
}

// The one collection behind the command panel's list and the target list:
// spotted side-2 objects in slot order, without carried ones, bridges,
// ARMOR 21/36 or dynamic barriers; the two leader rules differ only for a
// member whose recorded leader is slot 0 (no leader the lookup can find);
// a live attacker keeps only what it can reach; the capacity is kept.
TEST_F(Statistics, SpottedEnemiesByLeaderRuleAndRange) {
  auto spotted = [&](int32_t resource, float x, uint8_t side = SIDE_OTHER) {
    int32_t o = Unit(resource, x, 900.0f, side);
    gObjects[o].flags |= OBJ_FLAG_SPOTTED;
    return o;
  };
  int32_t bridge = AddResource("Span", "BRIDGE");
  int32_t rock = AddResource("Rock", "BARRIER");
  int32_t shield = AddResource("Shield", "LAND", 36);
  int32_t free = spotted(tank, 900.0f);
  int32_t unseen = Unit(tank, 920.0f, 900.0f, SIDE_OTHER);
  int32_t own = spotted(tank, 940.0f, SIDE_LOCAL);
  int32_t leader = spotted(tank, 960.0f);
  int32_t member = spotted(tank, 980.0f);
  int32_t orphan = spotted(tank, 1000.0f);  // a member whose leader field reads slot 0
  for (int32_t m : {leader, member, orphan}) gObjects[m].taskForceId = 4;
  gObjects[leader].taskForceLeader = leader;
  gObjects[member].taskForceLeader = leader;
  gObjects[orphan].taskForceLeader = 0;
  int32_t carried = spotted(tank, 1020.0f);
  gObjects[carried].carrier = leader + 1;
  int32_t onDeck = spotted(tank, 1040.0f);
  gObjects[onDeck].carrier = leader + 1;
  gObjects[onDeck].onDeck = 1;
  int32_t span = spotted(bridge, 1060.0f);
  int32_t barrier = spotted(rock, 1080.0f);
  int32_t armored = spotted(shield, 1100.0f);
  ASSERT_GE(barrier, FirstDynamicSlot());
  (void)unseen, (void)own, (void)member, (void)span, (void)armored;

  int32_t out[OBJECT_SLOTS];
  auto list = [&](int32_t rule, int32_t attacker, int32_t capacity = OBJECT_SLOTS) {
    return std::vector<int32_t>(out, out + CollectSpottedEnemies(out, capacity, rule, attacker));
  };
  EXPECT_EQ(list(SPOTTED_LEADERS_BY_RECORD, -1), (std::vector<int32_t>{free, leader, onDeck}));
  EXPECT_EQ(list(SPOTTED_LEADERS_BY_LOOKUP, -1), (std::vector<int32_t>{free, leader, orphan, onDeck}));
  EXPECT_EQ(list(SPOTTED_LEADERS_BY_LOOKUP, -1, 2), (std::vector<int32_t>{free, leader}));
  EXPECT_EQ(CollectSpottedEnemies(nullptr, 4, SPOTTED_LEADERS_BY_RECORD, -1), 0);
  EXPECT_EQ(CollectSpottedEnemies(out, 0, SPOTTED_LEADERS_BY_RECORD, -1), 0);

  int32_t gunner = Unit(tank, 900.0f, 1000.0f, SIDE_LOCAL);
  gObjects[gunner].weaponRange = 0;
  for (int32_t& r : gObjects[gunner].slotRange) r = 0;
  EXPECT_TRUE(list(SPOTTED_LEADERS_BY_RECORD, gunner).empty()) << "an attacker without reach keeps none";
  EXPECT_EQ(list(SPOTTED_LEADERS_BY_RECORD, OBJECT_SLOTS + 5).size(), 3u) << "no live attacker, no range filter";
}

// The scripts' target board (TARGET_BOARD_ON / OFF) leaves the lodgments
// that take part in the random selection out of the list while it is up.
TEST_F(Statistics, TheTargetBoardLeavesSelectableLodgmentsOut) {
  auto spotted = [&](float x) {
    int32_t o = Unit(tank, x, 900.0f, SIDE_OTHER);
    gObjects[o].flags |= OBJ_FLAG_SPOTTED;
    return o;
  };
  int32_t plain = spotted(900.0f);
  int32_t choosable = spotted(940.0f);
  gPlacements[choosable].selectable = 1;
  int32_t out[OBJECT_SLOTS];
  auto list = [&] {
    return std::vector<int32_t>(out, out + CollectSpottedEnemies(out, OBJECT_SLOTS, SPOTTED_LEADERS_BY_RECORD, -1));
  };
  const int32_t saved = gScriptInterface.targetBoard;
  struct Row {
    int32_t board;
    std::vector<int32_t> want;
  };
  const Row rows[] = {{0, {plain, choosable}}, {1, {plain}}, {0, {plain, choosable}}};
  for (const Row& r : rows) {
    gScriptInterface.targetBoard = r.board;
    EXPECT_EQ(list(), r.want) << "board " << r.board;
  }
  gScriptInterface.targetBoard = saved;
}

}  // namespace
