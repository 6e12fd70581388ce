// Unit services on a small hand-made world: supply spending, attack cases and
// ranges, passengers and the repair counter.
#include <gtest/gtest.h>

#include "net/net_services.h"
#include "platform/sound/music.h"
#include "units/combat/attack_music.h"
#include "world/combat.h"
#include "world/behaviour_table.h"
#include "units/unit_services.h"
#include "world/orders/order_codes.h"
#include "world/transports.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world_fixture.h"

namespace {

class UnitServices : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetUnitServices();
    gNetMode = 0;
    gSideSupply[0] = gSideSupply[1] = 0;
    unit_ = AddResource("Tank", "LAND", 5);
    // Slot 0 is a lodgment-like filler: id lookups answer 0 for "none".
    AddObject({unit_, 1.0f, 1.0f});
  }
  void TearDown() override { gNetMode = 0; }
  int32_t Unit(uint8_t side, float x = 100.0f, float y = 100.0f, int16_t altitude = 0, int32_t resource = 0) {
    return AddObject({resource != 0 ? resource : unit_, x, y, 0, side, 0, altitude});
  }
  int32_t unit_ = 0;
};

// The attack music holds for its ticks, then the calm music is asked for once,
// but never while a fade is still running.
TEST_F(UnitServices, TheAttackMusicGivesWayToTheCalmAfterItsHold) {
  gMusicState = 1;
  gMusicFadeOut = gMusicFadeIn = 0;
  gRequestedMusic = 0;
  RequestAttackMusic();
  EXPECT_EQ(gRequestedMusic, 2);
  gMusicState = 2;
  gMusicFadeOut = 0;
  for (int32_t t = 0; t < 500; ++t) UpdateCalmMusicHold();
  EXPECT_EQ(gAttackMusicHold, 0);
  EXPECT_EQ(gRequestedMusic, 2);
  gMusicFadeIn = 300;  // still fading in: no change yet
  UpdateCalmMusicHold();
  EXPECT_EQ(gRequestedMusic, 2);
  gMusicFadeIn = 0;
  UpdateCalmMusicHold();
  EXPECT_EQ(gRequestedMusic, 1);
  EXPECT_EQ(gMusicFadeOut, 1);
  EXPECT_EQ(gAttackMusicHold, 250);
  gMusicState = 1;
  gMusicFadeOut = 0;
  gRequestedMusic = 0;
}

TEST_F(UnitServices, SupplySpendingByGameMode) {
  struct Case {
    const char* what;
    int32_t netMode;
    uint8_t side;
    int32_t amount;
    int32_t side1After, side2After;
  };
  const Case cases[] = {
      {"single player side 1", 0, SIDE_LOCAL, 30, 70, 200},
      {"single player side 2", 0, SIDE_OTHER, 30, 100, 170},
      {"single player never below 0", 0, SIDE_OTHER, 500, 100, 0},
      {"network side 1", 1, SIDE_LOCAL, 30, 70, 200},
      // Each machine keeps only its own side's supply.
      {"network side 2 is not this machine's", 2, SIDE_OTHER, 30, 100, 200},
      {"neutral spends nothing", 0, SIDE_NEUTRAL, 30, 100, 200},
      {"no side spends nothing", 0, SIDE_NONE, 30, 100, 200},
  };
  for (const Case& c : cases) {
    gSideSupply[0] = 100;
    gSideSupply[1] = 200;
    gNetMode = c.netMode;
    int32_t u = Unit(c.side);
    SpendSupply(u, c.amount);
    EXPECT_EQ(gSideSupply[0], c.side1After) << c.what;
    EXPECT_EQ(gSideSupply[1], c.side2After) << c.what;
  }
}

TEST_F(UnitServices, SideSupplyOnlyForSidesOneAndTwo) {
  gSideSupply[0] = 7;
  gSideSupply[1] = 9;
  EXPECT_EQ(GetSideSupply(Unit(SIDE_LOCAL)), 7);
  EXPECT_EQ(GetSideSupply(Unit(SIDE_OTHER)), 9);
  EXPECT_EQ(GetSideSupply(Unit(SIDE_NONE)), 0);
  EXPECT_EQ(GetSideSupply(Unit(SIDE_NEUTRAL)), 0);
  EXPECT_EQ(GetSideSupply(-1), 0);
  EXPECT_EQ(GetSideSupply(OBJECT_SLOTS), 0);
}

struct RangeCase {
  const char* what;
  int16_t attackerAltitude;
  uint8_t attackerHome;  // 1 plane, 2 helicopter
  int16_t targetAltitude;
  int32_t targetArmor;
  int32_t expectCase;
  int32_t expectRange;
  int32_t expectEngage;
};

TEST_F(UnitServices, AttackCasesAndRanges) {
  int32_t shell = AddResource("Shell", "SMALLBULLET");
  const RangeCase cases[] = {
      // A tank cannot use its air-to-ground slot against a helicopter at 3.
      {"tank at helicopter aloft", 0, 0, 3, 5, ATTACK_GROUND_TO_AIR, 130, 130},
      {"tank at tank", 0, 0, 0, 5, ATTACK_GROUND_TO_GROUND, 140, 140},
      {"tank at infantry uses the infantry slot", 0, 0, 0, 1, ATTACK_GROUND_TO_GROUND, 150, 150},
      // Aircraft count as altitude 10 even on a runway.
      {"plane on the runway at tank", 0, 1, 0, 5, ATTACK_AIR_TO_GROUND, 120, 120},
      {"plane at infantry", 40, 1, 0, 1, ATTACK_AIR_TO_GROUND, 150, 150},
      // Slot 0 has no air bit: air-to-air is refused.
      {"helicopter at helicopter", 30, 2, 20, 5, ATTACK_AIR_TO_AIR, 0, 0},
      {"tank at a dynamic armor-25 flier", 0, 0, 50, 25, ATTACK_GROUND_TO_GROUND, 140, 140},
  };
  for (const RangeCase& c : cases) {
    int32_t target = AddResource("Target", "LAND", c.targetArmor);
    int32_t a = Unit(SIDE_LOCAL, 100, 100, c.attackerAltitude);
    int32_t t = Unit(SIDE_OTHER, 200, 100, c.targetAltitude, target);
    ObjectRecord& o = gObjects[a];
    o.homeBehaviour = c.attackerHome;
    for (int32_t s = 0; s < 4; ++s) {
      o.slotWeapon[s] = shell;
      o.slotRange[s] = 110 + 10 * s;
    }
    o.slotRange[4] = 150;
    o.slotFlags[0] = 1;
    o.slotFlags[1] = 1;
    o.slotFlags[2] = 2;
    o.slotFlags[3] = 1;
    EXPECT_EQ(GetAttackCase(a, t), c.expectCase) << c.what;
    EXPECT_EQ(GetAttackRange(a, t), c.expectRange) << c.what;
    EXPECT_EQ(GetEngageRange(a, t), c.expectEngage) << c.what;
  }
}

TEST_F(UnitServices, RangeRulesOfLaunchersMissilesAndShips) {
  int32_t launcherType = AddResource("Launcher", "LAND", 28);
  int32_t missile = AddResource("Scud", "LARGEMISSILE");
  int32_t ship = AddResource("Ship", "SEA");
  int32_t torpedo = AddResource("Torpedo", "SMALLBULLET", 14);
  int32_t tank = Unit(SIDE_LOCAL);
  gObjects[tank].weaponRange = 90;
  gObjects[tank].weaponFlags = 3;
  // A crewed launcher without crew has range 0 against everything.
  int32_t launcher = Unit(SIDE_LOCAL, 100, 100, 0, launcherType);
  gObjects[launcher].weaponRange = 500;
  gObjects[launcher].weaponFlags = 3;
  int32_t enemy = Unit(SIDE_OTHER);
  EXPECT_EQ(GetAttackRange(launcher, enemy), 0);
  EXPECT_EQ(GetEngageRange(launcher, enemy), 0);
  gObjects[launcher].passengerCount = 1;
  gObjects[launcher].passengers[0] = enemy;
  EXPECT_EQ(GetAttackRange(launcher, enemy), 500);
  // A large missile is engaged only high up and from the ground.
  int32_t scud = Unit(SIDE_OTHER, 300, 300, 150, missile);
  EXPECT_EQ(GetAttackRange(tank, scud), 0);
  gPlacements[scud].altitude = 200;
  EXPECT_EQ(GetAttackRange(tank, scud), 90);
  // Without a weapon in the slot the engage range is at least 160.
  EXPECT_EQ(GetEngageRange(tank, scud), 160);
  // Ship against ship fires from slot 1; a surface runner only at sea.
  int32_t s1 = Unit(SIDE_LOCAL, 0, 0, 0, ship);
  int32_t s2 = Unit(SIDE_OTHER, 50, 0, 0, ship);
  gObjects[s1].medium = gObjects[s2].medium = 2;
  gObjects[s1].slotWeapon[1] = torpedo;
  gObjects[s1].slotRange[1] = 250;
  gObjects[s1].slotFlags[1] = 1;
  EXPECT_EQ(GetAttackCase(s1, s2), ATTACK_AIR_TO_GROUND);
  EXPECT_EQ(GetAttackRange(s1, s2), 250);
  gObjects[s2].medium = 0;
  EXPECT_EQ(GetAttackCase(s1, s2), ATTACK_GROUND_TO_GROUND);
  gObjects[s1].slotWeapon[3] = torpedo;
  gObjects[s1].slotFlags[3] = 1;
  EXPECT_EQ(GetAttackRange(s1, s2), 0);
  // No target object: ground units take case 3, fliers case 0.
  EXPECT_EQ(GetAttackCase(tank, 0), ATTACK_GROUND_TO_GROUND);
  gObjects[tank].homeBehaviour = 2;
  EXPECT_EQ(GetAttackCase(tank, -1), ATTACK_AIR_TO_AIR);
}

TEST_F(UnitServices, PassengersShiftDownAndANinthIsRefused) {
  int32_t carrier = Unit(SIDE_LOCAL);
  int32_t p[10];
  for (int32_t& s : p) s = Unit(SIDE_LOCAL);
  for (int32_t i = 0; i < 5; ++i) AddPassenger(p[i], carrier);
  ObjectRecord& c = gObjects[carrier];
  ASSERT_EQ(c.passengerCount, 5);
  EXPECT_EQ(gObjects[p[2]].carrier, carrier + 1);
  EXPECT_EQ(gObjects[p[2]].assignedTransport, carrier + 1);
  EXPECT_EQ(gObjects[p[2]].carrierId, c.uniqueId);
  c.transportState = 1;
  RemovePassenger(p[1]);
  ASSERT_EQ(c.passengerCount, 4);
  EXPECT_EQ(c.passengers[0], p[0]);
  EXPECT_EQ(c.passengers[1], p[2]);
  EXPECT_EQ(c.passengers[2], p[3]);
  EXPECT_EQ(c.passengers[3], p[4]);
  EXPECT_EQ(gObjects[p[1]].carrier, 0);
  EXPECT_EQ(gObjects[p[1]].assignedTransport, 0);
  // Passengers remain: the carrier goes back to picking up.
  EXPECT_EQ(c.transportState, 0);
  EXPECT_EQ(c.primaryCommand, ORDER_PICK_UP);
  for (int32_t i = 5; i < 10; ++i) AddPassenger(p[i], carrier);
  EXPECT_EQ(c.passengerCount, 8);
  EXPECT_EQ(gObjects[p[8]].carrier, carrier + 1);
  EXPECT_EQ(gObjects[p[9]].carrier, 0);  // the ninth stays out
  // A passenger found only through its assigned transport is taken out too.
  gObjects[p[5]].carrier = 0;
  RemovePassenger(p[5]);
  EXPECT_EQ(c.passengerCount, 7);
}

TEST_F(UnitServices, RepairCounterOfATenPointRepair) {
  gSideSupply[0] = 50;
  int32_t u = Unit(SIDE_LOCAL);
  ObjectRecord& o = gObjects[u];
  o.pointsPerStage = 20;
  o.damageStage = 0;
  o.damagePoints = 10;
  o.damageThisTick = 3;
  StepSupplyCounter(u, 0);
  EXPECT_EQ(o.supplyCounter, 31);
  EXPECT_EQ(o.supplyStepCount, 0);
  const int32_t counters[] = {25, 19, 13, 7, 1};
  // One supply for every five points: at the fifth and the tenth.
  const int32_t supplies[] = {50, 50, 49, 49, 48};
  for (int32_t call = 0; call < 5; ++call) {
    StepSupplyCounter(u, 0);
    EXPECT_EQ(o.supplyCounter, counters[call]) << call;
    EXPECT_EQ(o.damagePoints, 8 - 2 * call) << call;
    EXPECT_EQ(o.supplyStepCount, 2 * (call + 1)) << call;
    EXPECT_EQ(gSideSupply[0], supplies[call]) << call;
  }
  // The sixth call finds nothing left and ends the repair.
  StepSupplyCounter(u, 0);
  EXPECT_EQ(o.supplyCounter, 0);
  EXPECT_EQ(o.damageThisTick, 0);
  EXPECT_EQ(gSideSupply[0], 48);
}

TEST_F(UnitServices, RepairWaitsWithoutSupplyAndCrossesStages) {
  int32_t u = Unit(SIDE_OTHER);
  ObjectRecord& o = gObjects[u];
  o.pointsPerStage = 4;
  o.damageStage = 1;
  o.damagePoints = 1;
  StepSupplyCounter(u, 0);
  EXPECT_EQ(o.supplyCounter, (4 * 1 + 1) * 3 + 1);
  // No supply on the side: nothing happens, progress is kept.
  StepSupplyCounter(u, 0);
  EXPECT_EQ(o.supplyCounter, 16);
  EXPECT_EQ(o.damagePoints, 1);
  gSideSupply[1] = 10;
  StepSupplyCounter(u, 0);
  // The stage's last point goes, the stage before starts one below full.
  EXPECT_EQ(o.damageStage, 0);
  EXPECT_EQ(o.damagePoints, 2);
  EXPECT_EQ(o.supplyCounter, 10);
  // The peers' notice ends it at once.
  StepSupplyCounter(u, 3);
  EXPECT_EQ(o.supplyCounter, 0);
  EXPECT_EQ(o.damagePoints, 0);
}

TEST_F(UnitServices, RepairEffectsOfTheUnitEndWithTheRepair) {
  gSideSupply[0] = 10;
  int32_t u = Unit(SIDE_LOCAL);
  int32_t effect = Unit(SIDE_NEUTRAL);
  int32_t other = Unit(SIDE_NEUTRAL);
  gObjects[effect].creationTag = static_cast<int32_t>(gObjects[u].uniqueId);
  gObjects[effect].behaviourHandler = HANDLER_PLAY_LONG_EFFECT;
  gObjects[other].behaviourHandler = HANDLER_PLAY_LONG_EFFECT;
  gObjects[u].damagePoints = 2;
  StepSupplyCounter(u, 0);
  StepSupplyCounter(u, 0);
  EXPECT_EQ(gObjects[u].supplyCounter, 1);
  StepSupplyCounter(u, 0);
  EXPECT_EQ(gObjects[effect].behaviourHandler, HANDLER_END);
  EXPECT_EQ(gObjects[other].behaviourHandler, HANDLER_PLAY_LONG_EFFECT);
}

TEST_F(UnitServices, NuclearStrikesCountPerSideOrPlayer) {
  int32_t mine = Unit(SIDE_LOCAL);
  int32_t theirs = Unit(SIDE_OTHER);
  CountNuclearStrike(mine);
  CountNuclearStrike(theirs);
  CountNuclearStrike(theirs);
  EXPECT_EQ(gNuclearStrikes[2], 1);
  EXPECT_EQ(gNuclearStrikes[3], 2);
  gNetMode = 1;
  gObjects[mine].ownerPlayer = 4;
  CountNuclearStrike(mine);
  EXPECT_EQ(gNuclearStrikes[4], 1);
  gObjects[mine].ownerPlayer = 15;  // from a record: counts nowhere
  CountNuclearStrike(mine);
  int32_t total = 0;
  for (int32_t n : gNuclearStrikes) total += n;
  EXPECT_EQ(total, 4);
}

TEST_F(UnitServices, BrokenMoraleNeutralisesTheUnit) {
  int32_t u = Unit(SIDE_OTHER);
  ObjectRecord& o = gObjects[u];
  o.morale = 1;
  o.speed = o.maxSpeed = 3.0f;
  NeutraliseIfMoraleBroken(u);
  EXPECT_EQ(gPlacements[u].side, SIDE_OTHER);
  o.morale = 0;
  o.target = 5;
  o.carrier = 3;
  NeutraliseIfMoraleBroken(u);
  EXPECT_EQ(gPlacements[u].side, SIDE_NONE);
  EXPECT_EQ(gLastNeutralisedSide, SIDE_OTHER);
  EXPECT_EQ(o.morale, 4);
  EXPECT_EQ(o.target, -1);
  EXPECT_EQ(o.carrier, 0);
  EXPECT_EQ(o.maxSpeed, 0.0f);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN));
}

TEST_F(UnitServices, AircraftStatesByHandler) {
  int32_t plane = Unit(SIDE_LOCAL, 0, 0, 50);
  gObjects[plane].homeBehaviour = 1;
  gObjects[plane].behaviourHandler = HandlerIdOf(PLANE_TAKE_OFF);
  EXPECT_TRUE(IsAircraftLaunching(plane));
  EXPECT_EQ(IsAircraftBusy(plane), 1);
  gObjects[plane].behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  EXPECT_FALSE(IsAircraftLaunching(plane));
  EXPECT_EQ(IsAircraftBusy(plane), 1);
  gObjects[plane].behaviourHandler = HandlerIdOf(PLANE_WAITING);
  gObjects[plane].velocityX = 2.0f;
  gObjects[plane].velocityY = 2.0f;
  EXPECT_EQ(IsAircraftBusy(plane), 0);
  gObjects[plane].velocityY = 0.5f;  // taxiing
  EXPECT_EQ(IsAircraftBusy(plane), 1);
  EXPECT_TRUE(IsUnitIdle(plane));
  // A ground unit is never an aircraft launching.
  int32_t tank = Unit(SIDE_LOCAL);
  gObjects[tank].behaviourHandler = HandlerIdOf(PLANE_TAKE_OFF);
  EXPECT_FALSE(IsAircraftLaunching(tank));
  gObjects[tank].velocityX = 1.0f;
  EXPECT_FALSE(IsUnitIdle(tank));
  EXPECT_FALSE(IsGroundUnitWaiting(tank));
  gObjects[tank].behaviourHandler = HandlerIdOf(DO_NO_PROC);
  EXPECT_TRUE(IsGroundUnitWaiting(tank));
  EXPECT_EQ(RunBehaviourHandler(HandlerIdOf(DO_NO_PROC), tank), 1);
}

TEST_F(UnitServices, CarrierDoorLetsUnitsOut) {
  int32_t carrier = Unit(SIDE_LOCAL);
  int32_t u = Unit(SIDE_LOCAL);
  AddPassenger(u, carrier);
  EXPECT_FALSE(CanLeaveCarrier(u));  // no door: the normal test decides
  gObjects[carrier].flags |= 0x80;
  EXPECT_TRUE(CanLeaveCarrier(u));  // a closed door opens
  EXPECT_EQ(gObjects[carrier].smokeCounter, 1);
  gObjects[carrier].smokeCounter = 35;
  EXPECT_FALSE(CanLeaveCarrier(u));
  gObjects[u].terrainType = 4;
  EXPECT_TRUE(CanLeaveCarrier(u));
  gObjects[carrier].smokeCounter = 50;
  EXPECT_FALSE(CanLeaveCarrier(u));
}

}  // namespace
