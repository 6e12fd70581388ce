// Fights through the real world tick on writer-made maps: a tank fires at an
// enemy in reach, once per reload, paying for each shot; a guided missile
// homes on a moving target; a shell lands where its target was; charges and
// mines wait for what sets them off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "units/motion_scenario_support.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/alerts.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

// Where each detonation happened: the impact-effect handler is swapped for a
// recorder for the length of a test.
struct Blast {
  int32_t obj, tick;
  float x, y;
};
std::vector<Blast> gBlasts;
int32_t RecordImpact(int32_t obj) {
  gBlasts.push_back({obj, gTickCount, gPlacements[obj].x, gPlacements[obj].y});
  return 1;
}

class WeaponScenario : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    saved_ = gBehaviourHandlers[SPAWN_IMPACT_EFFECT];
    gBehaviourHandlers[SPAWN_IMPACT_EFFECT] = RecordImpact;
    gBlasts.clear();
    gPendingProjectileId = 0;
  }
  void TearDown() override {
    gBehaviourHandlers[SPAWN_IMPACT_EFFECT] = saved_;
    MotionScenario::TearDown();
  }
  // A projectile type of the TYPE word, its speed as the SPEED line gives it.
  int32_t Shot(const char* name, const char* type, float speed, int32_t armor = 0) {
    int32_t r = AddResource(name, type, armor);
    gResources[r].speed = speed;
    return r;
  }
  void Arm(int32_t unit, int32_t slot, int32_t weapon, int32_t range, int32_t flags, int32_t damage = 20,
           int32_t cost = 0) {
    ObjectRecord& o = gObjects[unit];
    o.slotWeapon[slot] = weapon;
    o.slotRange[slot] = range;
    o.slotFlags[slot] = flags;
    o.slotDamage[slot] = static_cast<int16_t>(damage);
    o.slotCost[slot] = static_cast<int16_t>(cost);
    o.slotShots[slot] = 1;
  }
  std::vector<int32_t> LiveOf(int32_t resource) const {
    std::vector<int32_t> out;
    for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == resource && gObjects[s].behaviourHandler != HANDLER_END)
        out.push_back(s);
    return out;
  }
  BehaviourHandler saved_ = nullptr;
};

// New shots of the resource this tick (live slots not live the tick before).
struct ShotWatch {
  std::vector<int32_t> live;
  int32_t Step(const std::vector<int32_t>& now) {
    int32_t fresh = 0;
    for (int32_t s : now)
      if (std::find(live.begin(), live.end(), s) == live.end()) ++fresh;
    live = now;
    return fresh;
  }
};

TEST_F(WeaponScenario, ATankFiresAtAnEnemyInReachOncePerReloadAndPaysForEachShot) {
  LoadPaint(5, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t shell = Shot("Shell", "PROJECTILE", 6.0f);
  int32_t a = Unit(tank, 1200.0f, 320.0f, 2048);
  int32_t enemy = Unit(tank, 700.0f, 320.0f, 0, SIDE_OTHER);
  Arm(a, ATTACK_GROUND_TO_GROUND, shell, 300, 1, 25, 10);
  gSideSupply[0] = 1000;
  // The attack program without its "continue motion" step: drive into
  // reach, fire, and again.
  ObjectRecord& o = gObjects[a];
  o.target = enemy;
  o.behaviourProgram[0] = MOVE_TO_TARGET;
  o.behaviourProgram[1] = FIRE_ORDINANCE;
  o.behaviourProgram[2] = PROGRAM_RESTART;
  o.programCursor = 0;
  InstallBehaviourHandler(a, HANDLER_ADVANCE_PROGRAM);
  ShotWatch watch;
  std::vector<int32_t> shotTicks;
  float firstShotDistance = -1.0f;
  for (int32_t t = 0; t < 400; ++t) {
    Ticks(1);
    int32_t fresh = watch.Step(LiveOf(shell));
    for (int32_t k = 0; k < fresh; ++k) shotTicks.push_back(gTickCount);
    if (fresh > 0 && firstShotDistance < 0.0f) firstShotDistance = DistanceTo(a, 700.0f, 320.0f);
    for (int32_t s : watch.live) {
      EXPECT_EQ(gObjects[s].launcher, a);
      EXPECT_EQ(gObjects[s].weaponDamage, 25);
      EXPECT_EQ(gPlacements[s].side, SIDE_NEUTRAL);
      EXPECT_EQ(gPlacements[s].state, STATE_PROJECTILE);
    }
  }
  ASSERT_GE(shotTicks.size(), 5u) << "it kept firing while the enemy stood in reach";
  EXPECT_LE(firstShotDistance, 300.0f) << "not before the enemy was in reach";
  for (size_t i = 1; i < shotTicks.size(); ++i) EXPECT_GE(shotTicks[i] - shotTicks[i - 1], FIRE_ORDINANCE_RELOAD_TICKS);
  EXPECT_EQ(gSideSupply[0], 1000 - 10 * static_cast<int32_t>(shotTicks.size()));
  EXPECT_EQ(gObjects[enemy].threatSource, a);
  // Every shell came down by the enemy: a lobbed shell bursts in the tick it
  // drops below the ground, within two ticks' flight of the aim.
  ASSERT_FALSE(gBlasts.empty());
  float reach = 2.0f * 18.0f;
  for (const Blast& b : gBlasts) EXPECT_LT(std::hypot(b.x - 700.0f, b.y - 320.0f), reach) << b.x << " " << b.y;
}

// With AIR_AMMO 3 an airborne gunship fires two shots: the count is taken
// before the test. Then the side-1 crew is told it is low on ammunition.
TEST_F(WeaponScenario, AnAircraftFiresOneShotLessThanItsAirAmmunition) {
  LoadPaint(5, 2, {});
  int32_t heli = LandType("Gunship", 4.0f);
  gResources[heli].airAmmo = 3;
  int32_t rocket = Shot("Rocket", "PROJECTILE", 10.0f);
  int32_t a = Unit(heli, 1200.0f, 320.0f, 2048);
  int32_t enemy = Unit(heli, 900.0f, 320.0f, 0, SIDE_OTHER);
  gObjects[a].airAmmo = 3;
  gPlacements[a].altitude = 200;
  gObjects[a].drawAltitude = 200;
  Arm(a, ATTACK_AIR_TO_GROUND, rocket, 600, 1);
  gObjects[a].target = enemy;
  int32_t fired = 0, alerts = 0;
  for (int32_t i = 0; i < 5; ++i) {
    ASSERT_EQ(ChooseWeaponForTarget(a), 1);
    size_t before = LiveOf(rocket).size();
    ClearAlertTicker();
    FireWeapon(a);
    fired += static_cast<int32_t>(LiveOf(rocket).size() - before);
    if (gAlertTicks > 0) {
      ++alerts;
      EXPECT_NE(std::strstr(gAlertText, "low ammo"), nullptr) << gAlertText;
    }
  }
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(gObjects[a].airAmmo, 0);
  EXPECT_EQ(alerts, 3) << "each refused shot of side 1 posts the alert";
}

TEST_F(WeaponScenario, AGuidedMissileHomesOnAMovingTarget) {
  LoadPaint(6, 6, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t missile = Shot("Missile", "GUIDEDMISSILE", 4.0f);
  int32_t a = Unit(tank, 300.0f, 1000.0f, 0);
  int32_t enemy = Unit(tank, 1100.0f, 1000.0f, 1024, SIDE_OTHER);
  Arm(a, ATTACK_GROUND_TO_GROUND, missile, 1200, 1, 40);
  gObjects[enemy].visibility = 100;
  gObjects[a].target = enemy;
  ASSERT_EQ(ChooseWeaponForTarget(a), 1);
  FireWeapon(a);
  std::vector<int32_t> shots = LiveOf(missile);
  ASSERT_EQ(shots.size(), 1u);
  int32_t m = shots[0];
  EXPECT_TRUE(RunsBehaviour(m, FLY_MISSILE));
  // The enemy drives north (toward -y) while the missile is on its way.
  Order(enemy, 1100, 300);
  for (int32_t t = 0; t < 400 && gBlasts.empty(); ++t) Ticks(1);
  ASSERT_EQ(gBlasts.size(), 1u);
  EXPECT_LT(std::hypot(gBlasts[0].x - gPlacements[enemy].x, gBlasts[0].y - gPlacements[enemy].y), 24.0f)
      << "it hit the target where the target had gone";
  EXPECT_LT(gPlacements[enemy].y, 960.0f) << "the target did move";
}

TEST_F(WeaponScenario, AGuidedMissileAtAHardlyVisibleTargetFliesAsAShell) {
  LoadPaint(4, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t missile = Shot("Missile", "GUIDEDMISSILE", 4.0f);
  int32_t a = Unit(tank, 300.0f, 320.0f, 0);
  int32_t enemy = Unit(tank, 900.0f, 320.0f, 0, SIDE_OTHER);
  Arm(a, ATTACK_GROUND_TO_GROUND, missile, 1200, 1);
  gObjects[enemy].visibility = 40;
  gObjects[a].target = enemy;
  ChooseWeaponForTarget(a);
  FireWeapon(a);
  ASSERT_EQ(LiveOf(missile).size(), 1u);
  EXPECT_TRUE(RunsBehaviour(LiveOf(missile)[0], FLY_SHELL));
}

TEST_F(WeaponScenario, AShellLandsWhereItsTargetWasWhenTheTargetHasLeft) {
  LoadPaint(6, 3, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t fast = LandType("Jeep", 5.0f);
  int32_t shell = Shot("Shell", "PROJECTILE", 2.0f);
  int32_t a = Unit(tank, 300.0f, 480.0f, 0);
  int32_t enemy = Unit(fast, 900.0f, 480.0f, 1024, SIDE_OTHER);
  Arm(a, ATTACK_GROUND_TO_GROUND, shell, 1200, 1);
  gObjects[a].target = enemy;
  ChooseWeaponForTarget(a);
  FireWeapon(a);
  std::vector<int32_t> shots = LiveOf(shell);
  ASSERT_EQ(shots.size(), 1u);
  int32_t s = shots[0];
  EXPECT_NE(gObjects[s].flags & OBJ_FLAG_BALLISTIC_ARC, 0u) << "a ground gun lobs its shell";
  float aimX = static_cast<float>(gObjects[s].targetX), aimY = static_cast<float>(gObjects[s].targetY);
  EXPECT_NEAR(aimX, 900.0f, 1.0f);
  Order(enemy, 900, 60);
  for (int32_t t = 0; t < 400 && gBlasts.empty(); ++t) Ticks(1);
  ASSERT_EQ(gBlasts.size(), 1u);
  EXPECT_LT(std::hypot(gBlasts[0].x - aimX, gBlasts[0].y - aimY), 2.0f * gObjects[s].speed + 1.0f);
  EXPECT_GT(std::hypot(gBlasts[0].x - gPlacements[enemy].x, gBlasts[0].y - gPlacements[enemy].y), 150.0f)
      << "the target was no longer there";
  EXPECT_FALSE(IsLiveObject(s) && gObjects[s].behaviourHandler != HANDLER_END);
}

// A charge on a 40-tick fuse: the first enemy ground unit in its square arms
// it, and it goes off 40 ticks later, wherever the unit is by then.
TEST_F(WeaponScenario, ADelayedChargeGoesOffFortyTicksAfterAnEnemyEntersItsSquare) {
  LoadPaint(4, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t charge = AddResource("Charge", "PROJECTILE");
  int32_t c = AddObject({charge, 600.0f, 320.0f, 0, SIDE_LOCAL});
  gObjects[c].weaponRange = 40;
  gObjects[c].behaviourHandler = HandlerIdOf(DELAY_TRIGGER);
  int32_t friendly = Unit(tank, 620.0f, 320.0f, 0, SIDE_LOCAL);
  Ticks(20);
  EXPECT_EQ(gObjects[c].phaseCounter2, 0) << "its own side does not set it off";
  int32_t enemy = Unit(tank, 400.0f, 320.0f, 0, SIDE_OTHER);
  Order(enemy, 900, 320);
  int32_t ticksArmed = -1;
  for (int32_t t = 0; t < 200 && gBlasts.empty(); ++t) {
    Ticks(1);
    if (ticksArmed >= 0) ++ticksArmed;
    if (ticksArmed < 0 && gObjects[c].phaseCounter2 < 0) {
      ticksArmed = 0;
      EXPECT_LT(std::fabs(gPlacements[enemy].x - 600.0f), 40.0f + gObjects[enemy].maxSpeed);
    }
  }
  ASSERT_GE(ticksArmed, 0);
  ASSERT_EQ(gBlasts.size(), 1u);
  EXPECT_EQ(gBlasts[0].obj, c);
  EXPECT_EQ(ticksArmed, 40) << "ticks from the one that armed it to the one it went off in";
  (void)friendly;
}

// A linked charge waits for its owner's next order, then goes off two ticks
// later.
TEST_F(WeaponScenario, ALinkedChargeWaitsForItsOwnersSignal) {
  LoadPaint(3, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t charge = AddResource("Satchel", "PROJECTILE");
  int32_t owner = Unit(tank, 200.0f, 320.0f);
  int32_t c = AddObject({charge, 600.0f, 320.0f, 0, SIDE_LOCAL});
  gObjects[c].behaviourHandler = HandlerIdOf(WAIT_TRIGGER);
  gPlacements[c].lodgmentData = gObjects[owner].uniqueId;
  Ticks(100);
  EXPECT_TRUE(gBlasts.empty()) << "nothing sets it off by itself";
  EXPECT_EQ(gPlacements[c].side, SIDE_NEUTRAL);
  MarkLinkedObjects(owner);
  int32_t ticks = 0;
  for (; ticks < 10 && gBlasts.empty(); ++ticks) Ticks(1);
  ASSERT_EQ(gBlasts.size(), 1u);
  EXPECT_EQ(gBlasts[0].obj, c);
  EXPECT_EQ(ticks, 2);
}

// A mine meets a unit one tick before the unit reaches its square (position
// plus velocity) and spares its own launcher during its first 50 ticks.
TEST_F(WeaponScenario, AMineMeetsAUnitOneTickEarlyAndSparesItsLauncherAtFirst) {
  LoadPaint(4, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t mine = AddResource("Mine", "BARRIER");
  int32_t layer = Unit(tank, 600.0f, 320.0f, 0);
  int32_t m = AddObject({mine, 600.0f, 320.0f, 0, SIDE_LOCAL});
  gObjects[m].weaponRange = 20;
  gObjects[m].weaponType = 1;
  gObjects[m].launcher = layer;
  gObjects[m].behaviourHandler = HandlerIdOf(DROP_MUNITION);
  Ticks(10);
  EXPECT_TRUE(gBlasts.empty()) << "the launcher standing on it is spared";
  gPlacements[layer].x = 160.0f;
  ComputeObjectBounds(layer);
  int32_t enemy = Unit(tank, 400.0f, 320.0f, 0, SIDE_OTHER);
  Order(enemy, 900, 320);
  // The mine runs before the unit moves (lower slot): it sees the position
  // and velocity the unit had at the end of the previous tick.
  float metAt = 0.0f, metVx = 0.0f;
  for (int32_t t = 0; t < 200 && gBlasts.empty(); ++t) {
    metAt = gPlacements[enemy].x;
    metVx = gObjects[enemy].velocityX;
    Ticks(1);
  }
  ASSERT_EQ(gBlasts.size(), 1u);
  EXPECT_EQ(gBlasts[0].obj, m);
  // Met from outside the square: only its next position was inside.
  EXPECT_LE(metAt, 580.0f);
  EXPECT_GT(metAt + metVx, 580.0f);
  EXPECT_TRUE(Standing(enemy)) << "the mine stopped it";
}

}  // namespace
