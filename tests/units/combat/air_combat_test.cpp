// Aircraft through the real world tick: two fighters of opposing sides meet
// in the air and fight until one of them is hit.
#include <gtest/gtest.h>

#include <cmath>

#include "units/motion_scenario_support.h"
#include "net/net_services.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

namespace {

class AirCombat : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    LoadPaint(10, 10, {});
    gNetMode = 0;
    fighter_ = AddResource("Fighter", "AIR", 8);
    gResources[fighter_].speed = 9.0f;
    missile_ = AddResource("Air_Missile", "GUIDEDMISSILE");
    gResources[missile_].speed = 14.0f;
  }
  void TearDown() override {
    gNetMode = 0;
    MotionScenario::TearDown();
  }
  // A fighter at cruise altitude with one air-to-air missile slot.
  int32_t Fighter(float x, float y, int32_t heading, uint8_t side) {
    const int32_t f = Unit(fighter_, x, y, heading, side);
    ObjectRecord& o = gObjects[f];
    o.homeBehaviour = 1;
    o.speed = o.maxSpeed = 9.0f;
    o.altDelta = 2;
    o.cruiseAltitude = 128;
    gPlacements[f].altitude = 128;
    o.drawAltitude = 128;
    o.visibility = 100;
    o.detectionRange = 600;
    o.totalHitPoints = 100;
    o.pointsPerStage = 100;
    o.slotWeapon[ATTACK_AIR_TO_AIR] = missile_;
    o.slotRange[ATTACK_AIR_TO_AIR] = 600;
    o.slotFlags[ATTACK_AIR_TO_AIR] = static_cast<int32_t>(WEAPON_AIR);
    o.slotDamage[ATTACK_AIR_TO_AIR] = 40;
    o.slotShots[ATTACK_AIR_TO_AIR] = 1;
    o.airAmmo = 4;
    return f;
  }
  static bool Hit(int32_t f) {
    return !IsLiveObject(f) || gObjects[f].behaviourHandler == HANDLER_END || gObjects[f].damagePoints > 0 ||
           gObjects[f].damageStage > 0;
  }
  int32_t fighter_ = 0, missile_ = 0;
};

// A fighter ordered to attack an enemy fighter crossing its way at cruise
// altitude, armed as well: they close, and the fight is decided by one hit of
// the attacker's missile before the other could fire back.
TEST_F(AirCombat, ADogfightBetweenTwoFightersEndsWithOneHit) {
  const int32_t a = Fighter(1000.0f, 1600.0f, 0, SIDE_LOCAL);
  const int32_t b = Fighter(1900.0f, 900.0f, 3072, SIDE_OTHER);
  Order(b, 1900, 2800);
  Order(a, 1900, 900, ORDER_ATTACK, b);
  int32_t t = 0;
  for (; t < 1500 && !Hit(a) && !Hit(b); ++t) Ticks(1);
  ASSERT_TRUE(Hit(b)) << "no hit on the enemy in " << t << " ticks";
  EXPECT_FALSE(Hit(a)) << "the attacker came through unhurt";
  EXPECT_EQ(gObjects[b].damagePoints, 40) << "one missile's damage";
  EXPECT_EQ(gObjects[b].threatSource, a) << "it knows who fired";
  EXPECT_EQ(gObjects[a].airAmmo, 3) << "one missile spent";
  EXPECT_GE(gPlacements[a].altitude, 11) << "fired in the air";
  EXPECT_LT(t, 200) << "a pass, not a long chase";
}

}  // namespace
