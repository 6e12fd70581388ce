// Engagement, guarding, waiting and automatic engagement on writer-made maps:
// which candidates the automatic scan takes, the nested attack state and its
// exact restore, the guards' scan spacing, the network client's restraint,
// the silo's timeline, the decoy's price and the checks on peers' fire events.
#include <gtest/gtest.h>

#include <vector>

#include "units/motion_scenario_support.h"
#include "net/net_services.h"
#include "units/combat/engagement.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/objects/threat_marks.h"
#include "world/orders/order_lists.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

class Engagement : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    LoadPaint(6, 4, {});
    tank_ = LandType("Tank", 1.5f);
    shell_ = AddResource("Shell", "PROJECTILE");
    gResources[shell_].speed = 5.0f;
    gNetMode = 0;
  }
  void TearDown() override {
    gNetMode = 0;
    MotionScenario::TearDown();
  }
  int32_t ArmedUnit(float x, float y, uint8_t side, int32_t range = 300) {
    int32_t u = Unit(tank_, x, y, 0, side);
    ObjectRecord& o = gObjects[u];
    for (int32_t slot = 0; slot < 4; ++slot) {
      o.slotWeapon[slot] = shell_;
      o.slotRange[slot] = range;
      o.slotFlags[slot] = 1;
      o.slotDamage[slot] = 10;
      o.slotShots[slot] = 1;
    }
    o.detectionRange = 800;
    o.maxSpeed = o.speed = 1.5f;
    gPlacements[u].uniqueId = 0;
    return u;
  }
  int32_t tank_ = 0, shell_ = 0;
};

// Which candidate the automatic scan takes: visibility scales the distance,
// a unit badly hurt while moving holds back, and an idle unit that can move
// leaves the fighting to its guard behaviour.
TEST_F(Engagement, AcceptanceTable) {
  struct Case {
    const char* what;
    float enemyDx;
    int32_t visibility;
    int32_t damagePoints;  // of 100
    bool moving;
    float maxSpeed;
    bool engages;
  };
  const Case cases[] = {
      {"moving, enemy at 150, visibility 100", 150.0f, 100, 0, true, 1.5f, true},
      {"visibility 50 at 150 counts as 300 (not below 250)", 150.0f, 50, 0, true, 1.5f, false},
      {"visibility 50 at 120 counts as 240", 120.0f, 50, 0, true, 1.5f, true},
      {"visibility 0 is not scaled", 200.0f, 0, 0, true, 1.5f, true},
      {"at 250 (not below detection / 2)", 250.0f, 100, 0, true, 1.5f, false},
      {"idle and able to move", 150.0f, 100, 0, false, 1.5f, false},
      {"idle and static", 150.0f, 100, 0, false, 0.0f, true},
      {"15 % health while moving", 150.0f, 100, 85, true, 1.5f, false},
      {"25 % health while moving", 150.0f, 100, 75, true, 1.5f, true},
      {"15 % health standing static", 150.0f, 100, 85, false, 0.0f, true},
  };
  for (const Case& c : cases) {
    int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
    int32_t e = ArmedUnit(640.0f + c.enemyDx, 640.0f, SIDE_OTHER);
    ObjectRecord& o = gObjects[a];
    o.detectionRange = 500;
    o.maxSpeed = c.maxSpeed;
    o.totalHitPoints = 100;
    o.pointsPerStage = 100;
    o.damagePoints = c.damagePoints;
    gObjects[e].visibility = c.visibility;
    o.behaviourHandler = c.moving ? HandlerIdOf(GO_TO_LOCATION) : HandlerIdOf(WAIT_FOR_ORDERS);
    if (c.moving) o.velocityX = 1.0f;
    RebuildObjectGrid();
    EngageNearbyEnemies(a);
    EXPECT_EQ(o.target == e, c.engages) << c.what;
    EXPECT_EQ(RunsBehaviour(a, ENGAGE_NEARBY_ENEMIES), c.engages) << c.what;
    gObjects[a].resourceIndex = gObjects[e].resourceIndex = -1;
  }
}

// engage -> the target dies -> the handler, target and target point come back
// exactly, and for 20 ticks neither scanner engages again.
TEST_F(Engagement, NestedAttackRestoresWhatItInterruptedAndCoolsDown) {
  int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(790.0f, 640.0f, SIDE_OTHER);
  int32_t old = ArmedUnit(100.0f, 100.0f, SIDE_OTHER);
  ObjectRecord& o = gObjects[a];
  o.detectionRange = 500;
  o.behaviourHandler = HandlerIdOf(GO_TO_LOCATION);
  o.velocityX = 1.0f;
  o.targetX = 1500;
  o.targetY = 1200;
  o.target = -1;
  o.previousTarget = old;
  RebuildObjectGrid();
  EXPECT_EQ(EngageNearbyEnemies(a), 1);
  ASSERT_EQ(o.target, e);
  EXPECT_EQ(o.previousTarget, -1);
  EXPECT_EQ(o.resumeHandler, HandlerIdOf(GO_TO_LOCATION));
  EXPECT_EQ(o.savedTargetX, 1500);
  EXPECT_EQ(o.savedTargetY, 1200);
  EXPECT_EQ(gObjects[e].threatState, 1);
  // Ticks 10..19 of engageTicks: it stands and faces, EngageTarget not yet.
  EXPECT_EQ(o.engageTicks, 11);
  EXPECT_EQ(o.velocityX, 0.0f);
  EXPECT_EQ(o.targetX, 1500) << "EngageTarget has not run yet";
  for (int32_t k = 0; k < 9; ++k) EngageNearbyEnemies(a);
  EXPECT_EQ(o.targetX, 1500);
  EngageNearbyEnemies(a);
  EXPECT_EQ(o.targetX, 790) << "at engageTicks 20 the attack runs";
  // The target dies.
  gObjects[e].resourceIndex = -1;
  o.behaviourHandler = HandlerIdOf(ENGAGE_NEARBY_ENEMIES);
  EXPECT_EQ(EngageNearbyEnemies(a), 1);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(GO_TO_LOCATION));
  EXPECT_EQ(o.target, -1);
  EXPECT_EQ(o.targetX, 1500);
  EXPECT_EQ(o.targetY, 1200);
  EXPECT_EQ(o.resumeHandler, HANDLER_NONE);
  EXPECT_EQ(o.engageTicks, 0);
  EXPECT_EQ(o.engageCooldown, ENGAGE_COOLDOWN_TICKS);
  EXPECT_EQ(o.pathAllowance, 1);
  // A fresh enemy during the cooldown is left alone, by both scanners.
  int32_t f = ArmedUnit(700.0f, 640.0f, SIDE_OTHER);
  RebuildObjectGrid();
  for (int32_t k = 0; k < ENGAGE_COOLDOWN_TICKS; ++k) {
    EXPECT_EQ(EngageNearbyEnemies(a), 0) << k;
    EXPECT_EQ(OrderAttackOnNearbyEnemies(a), 0) << k;
    --o.engageCooldown;  // as the tick counts it down
  }
  o.velocityX = 1.0f;  // under way again
  EXPECT_EQ(EngageNearbyEnemies(a), 1);
  EXPECT_EQ(o.target, f);
}

// Within a tick the search for a threatened friend reads the threat marks
// before the friend's records: an attacker on record at the tick's start is
// in them, one written during it is seen when its writer marks it, and a
// compaction of the table (records moving under the marks) drops them.
TEST_F(Engagement, ADefenderSeesAFriendsAttackerThroughTheTicksThreatMarks) {
  struct Case {
    const char* name;
    bool beforeTick, marked, compacted, seen;
  } cases[] = {
      {"written before the tick", true, false, false, true},
      {"written during the tick and marked", false, true, false, true},
      {"written during the tick unmarked: the marks are what is read", false, false, false, false},
      {"a compaction after the write", false, false, true, true},
  };
  const uint32_t policy = gReuseFreeSlots;
  gReuseFreeSlots = 1;
  for (const Case& c : cases) {
    int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
    int32_t f = ArmedUnit(700.0f, 640.0f, SIDE_LOCAL);
    int32_t e = ArmedUnit(900.0f, 640.0f, SIDE_OTHER);
    int32_t last = ArmedUnit(100.0f, 1200.0f, SIDE_OTHER);
    gPlacements[e].uniqueId = 77;
    gObjects[a].target = -1;
    RebuildObjectGrid();
    if (c.beforeTick) gObjects[f].threatSource = e;
    BeginThreatMarks();
    if (!c.beforeTick) {
      gObjects[f].threatSource = e;
      if (c.marked) MarkThreatOnRecord(f);
    }
    if (c.compacted) {
      gReuseFreeSlots = 0;
      DestroyObject(last);
      gReuseFreeSlots = 1;
    }
    OrderAttackOnNearbyEnemies(a);
    EXPECT_EQ(gObjects[a].target, c.seen ? e : -1) << c.name;
    EndThreatMarks();
    OrderAttackOnNearbyEnemies(a);
    EXPECT_EQ(gObjects[a].target, e) << c.name << ": outside a tick every friend counts";
    for (int32_t u : {a, f, e, last})
      if (IsLiveObject(u)) DestroyObject(u);
  }
  gReuseFreeSlots = policy;
}

// An attack state with nothing to resume (as a save can hold it) ends in the
// default behaviour, never in no handler at all.
TEST_F(Engagement, AnAttackWithNothingToResumeEndsInTheDefaultBehaviour) {
  int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  ObjectRecord& o = gObjects[a];
  o.behaviourHandler = HandlerIdOf(ENGAGE_NEARBY_ENEMIES);
  o.resumeHandler = HANDLER_NONE;
  o.target = -1;
  gPlacements[a].defaultBehaviour = WAIT_AND_DEFEND;
  EngageNearbyEnemies(a);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(WAIT_AND_DEFEND));
}

// A guard scans once engageTicks passes 39; after firing on the ground it
// waits 40 ticks for the next scan, after a shot from the air 100.
TEST_F(Engagement, GuardScanSpacingAfterGroundAndAirEngagements) {
  int32_t g = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(840.0f, 640.0f, SIDE_OTHER);
  ObjectRecord& o = gObjects[g];
  o.behaviourHandler = HandlerIdOf(WAIT_AND_DEFEND);
  o.engageTicks = 0;
  gTargetScanPhase = g % 4;
  RebuildObjectGrid();
  int32_t calls = 0;
  while (o.target != e && calls < 200) {
    WaitAndDefend(g);
    ++calls;
  }
  EXPECT_EQ(calls, 41) << "engageTicks 0..39 do not scan, the 41st call does";
  EXPECT_EQ(o.engagedTarget, e);
  // It was aimed and in reach: the shot follows through FireAfterDelay.
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(FIRE_AFTER_DELAY));
  EXPECT_EQ(o.savedHandler, HandlerIdOf(WAIT_AND_DEFEND));
  EXPECT_EQ(o.engageTicks, 0);
  // In the air the same engagement leaves -60: 100 ticks to the next scan.
  int32_t h = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  gPlacements[h].altitude = 100;
  gObjects[h].target = e;
  gPlacements[h].heading = 0;
  EngageTarget(h);
  EXPECT_EQ(gObjects[h].engageTicks, -60);
}

// On a network client a guard never starts an engagement against an object
// with a UniqueId: the server's fire event brings it. Objects without an id
// are fought locally.
TEST_F(Engagement, ClientNeverEngagesAnIdentifiedTarget) {
  int32_t g = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(840.0f, 640.0f, SIDE_OTHER);
  gPlacements[e].uniqueId = 0x800123;
  gNetMode = 2;
  EngageFoundTarget(g, e);
  EXPECT_EQ(gObjects[g].target, -1);
  EXPECT_EQ(gObjects[g].engagedTarget, -1);
  EXPECT_EQ(gObjects[e].threatState, 0);
  EXPECT_EQ(gObjects[g].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS));
  EXPECT_EQ(EngageNearbyEnemies(g), 0) << "a client never searches";
  gPlacements[e].uniqueId = 0;
  EngageFoundTarget(g, e);
  EXPECT_EQ(gObjects[g].target, e);
  // The server engages through the attack mode instead.
  int32_t s = ArmedUnit(640.0f, 700.0f, SIDE_LOCAL);
  gPlacements[e].uniqueId = 0x800123;
  gNetMode = 1;
  EngageFoundTarget(s, e);
  EXPECT_EQ(gObjects[s].target, e);
  EXPECT_TRUE(RunsBehaviour(s, ENGAGE_NEARBY_ENEMIES));
}

// The silo's phase at each tick once it has a target, with and without a door
// animation; a fifth ACTION value of -1 must not divide by zero.
TEST_F(Engagement, SiloPhaseTimeline) {
  int32_t siloType = AddResource("Silo", "BUILDING");  // uncrewed: the door cycle alone
  int32_t missile = AddResource("Missile", "PROJECTILE");
  int32_t e = ArmedUnit(1200.0f, 640.0f, SIDE_OTHER);
  struct Row {
    int32_t frames, actionE;
    int32_t tick, phase;
  };
  const Row rows[] = {
      {0, 0, 1, 1},      {0, 0, 63, 63},   {0, 0, 64, 64},   {0, 0, 74, 74},   {0, 0, 75, 75},
      {0, 0, 164, 164},  {0, 0, 165, 165}, {0, 0, 228, 228}, {0, 0, 229, 229}, {0, 0, 512, 512},
      {0, 0, 513, 0},
      // 4 frames at 2 ticks a frame (actionE 1): frame 3 at animationTicks 6.
      {4, 1, 5, 5},      {4, 1, 6, 64},    {4, 1, 16, 74},   {4, 1, 17, 75},
      // -1 divides by 1: frame 3 at animationTicks 3.
      {4, -1, 3, 64},
  };
  for (const Row& r : rows) {
    gResources[siloType].frameCount = r.frames;
    gResources[siloType].actionE = r.actionE;
    int32_t s = Unit(siloType, 600.0f, 640.0f);
    ObjectRecord& o = gObjects[s];
    o.slotWeapon[ATTACK_GROUND_TO_GROUND] = missile;
    o.slotRange[ATTACK_GROUND_TO_GROUND] = 5000;
    o.slotFlags[ATTACK_GROUND_TO_GROUND] = 1;
    o.slotShots[ATTACK_GROUND_TO_GROUND] = 1;
    o.behaviourHandler = HandlerIdOf(OPEN_SILO_AND_FIRE);
    o.target = e;
    o.phaseCounter = 0;
    o.animationTicks = 0;
    for (int32_t t = 0; t < r.tick; ++t) OpenSiloAndFire(s);
    EXPECT_EQ(o.phaseCounter, r.phase) << "frames " << r.frames << " actionE " << r.actionE << " tick " << r.tick;
    if (r.tick > 75 || (r.frames && r.tick > 16)) { EXPECT_EQ(o.target, -1) << "one missile per target"; }
    gObjects[s].resourceIndex = -1;
  }
  EXPECT_EQ(SiloDoorFrame(7, -1), 7);
  EXPECT_EQ(SiloDoorFrame(7, -5), 7);
  EXPECT_EQ(SiloDoorFrame(7, 1), 3);
}

// The artillery step fires only 20..100 from its point and on a phase that
// is a multiple of k = 10 - speed (at least 3).
TEST_F(Engagement, ApproachAndFireRange) {
  struct Case {
    float d;
    int32_t phaseBefore;
    bool fires;
  };
  const Case cases[] = {{25.0f, 7, true}, {25.0f, 6, false}, {19.0f, 7, false}, {100.0f, 7, true},
                        {101.0f, 7, false}};
  for (const Case& c : cases) {
    int32_t u = ArmedUnit(600.0f, 640.0f, SIDE_LOCAL);
    ObjectRecord& o = gObjects[u];
    o.speed = 2.0f;  // k = 8
    o.targetX = 600 + static_cast<int32_t>(c.d);
    o.targetY = 640;
    o.phaseCounter = c.phaseBefore;
    o.weaponType = shell_;
    o.weaponRange = 300;
    o.weaponFlags = 1;
    o.behaviourHandler = HandlerIdOf(APPROACH_AND_FIRE);
    int32_t before = ObjectLoopEnd();
    ApproachAndFire(u);
    bool fired = ObjectLoopEnd() > before;
    EXPECT_EQ(fired, c.fires) << c.d << " phase " << c.phaseBefore;
    gObjects[u].resourceIndex = -1;
  }
}

// A decoy costs 50 supply and needs more than 50: at exactly 50 nothing
// happens; at 51 a missile flying at the unit turns to the decoy.
TEST_F(Engagement, DecoyAtFiftyVersusFiftyOne) {
  int32_t bullet = AddResource("Bullet", "PROJECTILE");
  int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t m = ArmedUnit(900.0f, 640.0f, SIDE_NEUTRAL);
  gPlacements[m].state = STATE_PROJECTILE;
  gObjects[m].target = a;
  gObjects[m].behaviourHandler = HandlerIdOf(FLY_SHELL);
  gSideSupply[0] = 50;
  int32_t end = ObjectLoopEnd();
  EngageTargetByMode(a, -1, ATTACK_MODE_DECOY);
  EXPECT_EQ(gSideSupply[0], 50);
  EXPECT_EQ(ObjectLoopEnd(), end);
  EXPECT_EQ(gObjects[m].target, a);
  EXPECT_EQ(gObjects[a].engageCooldown, 0);
  gSideSupply[0] = 51;
  EngageTargetByMode(a, -1, ATTACK_MODE_DECOY);
  EXPECT_EQ(gSideSupply[0], 1);
  EXPECT_EQ(gObjects[a].engageCooldown, 10);
  int32_t decoy = gObjects[m].target;
  ASSERT_NE(decoy, a);
  ASSERT_TRUE(IsLiveObject(decoy));
  EXPECT_EQ(gObjects[decoy].resourceIndex, bullet);
  EXPECT_TRUE(RunsBehaviour(m, FLY_MISSILE));
  EXPECT_LT(gPlacements[decoy].x, 640.0f) << "released behind the unit (heading 0 faces +x)";
}

// Fire events from peers are applied only when they make sense and the
// shooter belongs to the sender (or the server sent them).
TEST_F(Engagement, PeerFireEventsAreChecked) {
  int32_t a = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(800.0f, 640.0f, SIDE_OTHER);
  int32_t friendUnit = ArmedUnit(700.0f, 640.0f, SIDE_LOCAL);
  int32_t neutral = ArmedUnit(700.0f, 700.0f, SIDE_NEUTRAL);
  gObjects[a].ownerPlayer = gObjects[friendUnit].ownerPlayer = 2;
  gNetMode = 2;
  EXPECT_FALSE(ApplyPeerFireEvent(a, e, 7, 2, false)) << "mode out of range";
  EXPECT_FALSE(ApplyPeerFireEvent(a, e, -1, 2, false));
  EXPECT_FALSE(ApplyPeerFireEvent(a, neutral, 0, 2, false)) << "neutral target";
  EXPECT_FALSE(ApplyPeerFireEvent(a, friendUnit, 0, 2, false)) << "same side, same player";
  EXPECT_FALSE(ApplyPeerFireEvent(a, 4000, 0, 2, false));
  EXPECT_FALSE(ApplyPeerFireEvent(-3, e, 0, 2, false));
  EXPECT_FALSE(ApplyPeerFireEvent(a, e, 0, 3, false)) << "not the sender's unit";
  EXPECT_FALSE(ApplyPeerFireEvent(a, e, ATTACK_MODE_DECOY, 1, false)) << "nobody spends another's supply";
  EXPECT_EQ(gObjects[a].target, -1);
  EXPECT_TRUE(ApplyPeerFireEvent(a, e, 0, 2, false));
  EXPECT_EQ(gObjects[a].target, e);
  EXPECT_TRUE(ApplyPeerFireEvent(friendUnit, e, 1, 0, true)) << "the server speaks for every unit";
}

// Waiting: a mine waiting for orders falls at once; an armed ship becomes a
// defender; a unit with a standing behaviour goes back to it only outside
// the order lists.
TEST_F(Engagement, WaitingBehaviours) {
  int32_t mineType = AddResource("Mine", "BARRIER", 11);
  int32_t mine = Unit(mineType, 300.0f, 300.0f);
  WaitForOrders(mine);
  EXPECT_TRUE(RunsBehaviour(mine, DROP_MUNITION));
  int32_t shipType = SeaType("Ship", 2.0f);
  int32_t ship = Unit(shipType, 1500.0f, 300.0f);
  gObjects[ship].slotWeapon[ATTACK_GROUND_TO_AIR] = shell_;
  WaitForOrders(ship);
  EXPECT_TRUE(RunsBehaviour(ship, WAIT_AND_DEFEND));
  EXPECT_EQ(gObjects[ship].standingBehaviour, WAIT_AND_DEFEND + 1);
  EXPECT_EQ(gPlacements[ship].defaultBehaviour, WAIT_AND_DEFEND);
  int32_t u = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  gObjects[u].standingBehaviour = PATROL_AROUND + 1;
  gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN);
  gObjects[u].flags |= OBJ_FLAG_IN_ORDER_LIST;
  WaitForOrdersAndScan(u);
  EXPECT_TRUE(RunsBehaviour(u, WAIT_FOR_ORDERS_AND_SCAN)) << "still in an order list";
  gObjects[u].flags &= ~OBJ_FLAG_IN_ORDER_LIST;
  WaitForOrdersAndScan(u);
  EXPECT_EQ(gObjects[u].behaviourHandler, HANDLER_ADVANCE_PROGRAM);
  EXPECT_EQ(gObjects[u].behaviourProgram[0], PATROL_AROUND);
  EXPECT_EQ(gObjects[u].behaviourProgram[1], PROGRAM_END);
  EXPECT_EQ(gPlacements[u].defaultBehaviour, PATROL_AROUND);
}

// Over the real tick: a guard tank answers an enemy that drives into reach,
// closes to its reach and keeps firing.
TEST_F(Engagement, AGuardFightsAnEnemyThatComesIntoReach) {
  int32_t g = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(1500.0f, 640.0f, SIDE_OTHER);
  gObjects[g].behaviourHandler = HandlerIdOf(WAIT_AND_DEFEND);
  gObjects[g].totalHitPoints = 1000;
  gObjects[e].totalHitPoints = 100000;
  gObjects[e].pointsPerStage = 100000;
  Order(e, 700, 640);
  int32_t shots = 0;
  int32_t before = 0;
  for (int32_t t = 0; t < 600; ++t) {
    Ticks(1);
    if (gObjects[e].threatSource == g && gObjects[e].threatState == 3 && before != 3) ++shots;
    before = gObjects[e].threatState;
  }
  EXPECT_GE(shots, 3);
  EXPECT_EQ(gObjects[g].engagedTarget, e);
  EXPECT_LE(DistanceTo(g, gPlacements[e].x, gPlacements[e].y), 300.0f) << "it closed to its reach";
}

// Whether an active order list names the unit (the list flag itself lives
// only within a tick).
bool NamedByActiveOrderList(int32_t unit) {
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    if (gOrderListStep[l] < 0 || gOrderListStep[l] >= ORDER_STEP_FINISHED) continue;
    for (const auto& step : gOrderLists[l].steps)
      for (const CommandRecord& c : step)
        if (c.unitId != 0 && c.orderCode > 0 && c.unitId == gObjects[unit].uniqueId) return true;
  }
  return false;
}

// Over the real tick: a tank sent past an idle tank that can move drives on
// without a shot, because the order keeps it in an order list, and once
// there both stand idle and still neither fires; a mobile unit fights from a
// guarding behaviour, a static one from plain waiting.
TEST_F(Engagement, OrderedAndIdleMobileTanksLeaveEachOtherAlone) {
  int32_t idle = ArmedUnit(640.0f, 640.0f, SIDE_LOCAL);
  int32_t e = ArmedUnit(1400.0f, 640.0f, SIDE_OTHER);
  Order(e, 760, 640);
  bool listedWhileMoving = false;
  for (int32_t t = 0; t < 900; ++t) {
    Ticks(1);
    if (!Standing(e) && NamedByActiveOrderList(e)) listedWhileMoving = true;
    ASSERT_FALSE(RunsBehaviour(e, ENGAGE_NEARBY_ENEMIES)) << "tick " << t;
    ASSERT_FALSE(RunsBehaviour(idle, ENGAGE_NEARBY_ENEMIES)) << "tick " << t;
    ASSERT_NE(gObjects[e].target, idle) << "tick " << t;
    ASSERT_NE(gObjects[idle].target, e) << "tick " << t;
  }
  EXPECT_TRUE(listedWhileMoving);
  EXPECT_LT(DistanceTo(e, 760.0f, 640.0f), 128.0f) << "it stopped short of a taken place";
  EXPECT_LT(DistanceTo(e, 640.0f, 640.0f), 400.0f) << "well inside half the detection range";
  EXPECT_TRUE(IsUnitIdle(e) && IsUnitIdle(idle));
  EXPECT_FALSE(NamedByActiveOrderList(e));
  gObjects[idle].maxSpeed = 0.0f;
  Ticks(1);
  EXPECT_EQ(gObjects[idle].target, e) << "a static unit answers from plain waiting";
}

}  // namespace
