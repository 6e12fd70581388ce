// The weapon choice by altitude case: which slot a shooter takes against a
// target, or none, over the cases that decide it (heights, classes, flags).
#include <gtest/gtest.h>

#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world_fixture.h"

namespace {

class WeaponChoice : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    for (int32_t s = 0; s < 5; ++s) weapon_[s] = AddResource(kNames[s], "PROJECTILE");
    tank_ = AddResource("Tank", "LAND");
    infantry_ = AddResource("Rifleman", "LAND", 1);
    wide_ = AddResource("Depot", "LAND", 69);
  }
  // A shooter whose slot s fires weapon s with range 100 + s and the flags given.
  int32_t Shooter(int16_t altitude, int32_t flags = 3, uint8_t home = 0) {
    int32_t u = AddObject({tank_, 100.0f, 100.0f, 0, SIDE_LOCAL, 0, altitude});
    ObjectRecord& o = gObjects[u];
    for (int32_t s = 0; s < 5; ++s) {
      o.slotWeapon[s] = weapon_[s];
      o.slotRange[s] = 100 + s;
      o.slotFlags[s] = flags;
      o.slotShots[s] = static_cast<int16_t>(s + 1);
    }
    o.weaponFlags = 0;
    o.homeBehaviour = home;
    return u;
  }
  static constexpr const char* kNames[5] = {"AirAir", "AirGround", "GroundAir", "GroundGround", "AntiInfantry"};
  int32_t weapon_[5] = {};
  int32_t tank_ = 0, infantry_ = 0, wide_ = 0;
};

TEST_F(WeaponChoice, TheSlotFollowsTheAltitudesOfShooterAndTarget) {
  struct Case {
    int16_t shooter, target;
    int32_t type;   // 0 tank, 1 infantry, -1 no target
    int32_t flags;  // slot capability bits
    uint8_t home;   // 1 plane, 2 helicopter
    int32_t slot;   // -1 no weapon
  } cases[] = {
      {0, 0, 0, 3, 0, 3},     // ground against ground
      {0, 50, 0, 3, 0, 2},    // ground against air
      {50, 0, 0, 3, 0, 1},    // air against ground
      {50, 3, 0, 3, 0, 0},    // both above the ground: the air case is tested first
      {50, 50, 0, 3, 0, 0},   // air against air
      {0, -1, -1, 3, 0, 3},   // no target on the ground
      {50, -1, -1, 3, 0, 0},  // no target in the air
      {0, 0, 1, 3, 0, 4},     // infantry from the ground
      {50, 0, 1, 3, 0, 4},    // infantry from the air
      {0, 50, 0, 1, 0, -1},   // a ground-only weapon cannot reach the air
      {0, 0, 0, 2, 0, -1},    // an air-only weapon cannot reach the ground
      {10, 0, 0, 3, 1, -1},   // an aircraft below 11 gets no weapon (fields kept)
      {11, 0, 0, 3, 2, 1},    // at 11 it does
  };
  for (const Case& c : cases) {
    int32_t u = Shooter(c.shooter, c.flags, c.home);
    int32_t t = -1;
    if (c.type >= 0) {
      t = AddObject({c.type == 1 ? infantry_ : tank_, 150.0f, 100.0f, 0, SIDE_OTHER, 0, c.target});
    }
    gObjects[u].target = t;
    int32_t chosen = ChooseWeaponForTarget(u);
    SCOPED_TRACE(testing::Message() << "shooter " << c.shooter << " target " << c.target << " type " << c.type
                                    << " flags " << c.flags << " home " << int(c.home));
    if (c.slot < 0) {
      EXPECT_EQ(chosen, 0);
      if (c.home == 0) {
        EXPECT_LT(gObjects[u].weaponType, 0);
        EXPECT_EQ(gObjects[u].weaponRange, 0);
      }
    } else {
      EXPECT_EQ(chosen, 1);
      EXPECT_EQ(gObjects[u].weaponType, weapon_[c.slot]);
      EXPECT_EQ(gObjects[u].weaponRange, 100 + c.slot);
      EXPECT_EQ(gObjects[u].salvoCount, c.slot + 1);
    }
  }
}

TEST_F(WeaponChoice, BothCapabilityBitsSkipTheSlotTestAndAWideTargetAddsReach) {
  int32_t u = Shooter(0, 1);
  int32_t plane = AddObject({tank_, 150.0f, 100.0f, 0, SIDE_OTHER, 0, 50});
  gObjects[u].target = plane;
  gObjects[u].weaponFlags = 3;  // the weapon held can already hit both
  EXPECT_EQ(ChooseWeaponForTarget(u), 1);
  EXPECT_EQ(gObjects[u].weaponType, weapon_[2]);
  int32_t depot = AddObject({wide_, 150.0f, 100.0f, 0, SIDE_OTHER});
  gObjects[u].target = depot;
  EXPECT_EQ(ChooseWeaponForTarget(u), 1);
  EXPECT_EQ(gObjects[u].weaponRange, 103 + 96);
  // The given-target form makes no capability test at all.
  int32_t v = Shooter(0, 1);
  ChooseWeaponForGivenTarget(v, plane);
  EXPECT_EQ(gObjects[v].target, plane);
  EXPECT_EQ(gObjects[v].weaponType, weapon_[2]);
}

TEST_F(WeaponChoice, ASlotNamingNoRecordHoldsNoWeapon) {
  int32_t u = Shooter(0);
  gObjects[u].target = -1;
  for (int32_t bad : {0, -1, 9999}) {
    gObjects[u].slotWeapon[3] = bad;
    gObjects[u].weaponCost = 7;
    EXPECT_EQ(ChooseWeaponForTarget(u), 0) << bad;
    EXPECT_EQ(gObjects[u].weaponType, -1);
    EXPECT_EQ(gObjects[u].weaponCost, 0);
  }
}

TEST_F(WeaponChoice, AShipReachesALandTargetOnlyFromOpenWaterInRange) {
  int32_t ship = Shooter(0);
  gObjects[ship].medium = 2;
  int32_t target = AddObject({tank_, 150.0f, 100.0f, 0, SIDE_OTHER});
  int32_t boat = AddObject({tank_, 150.0f, 100.0f, 0, SIDE_OTHER});
  gObjects[boat].medium = 2;
  EXPECT_TRUE(IsWithinSeaReach(ship, boat, 10)) << "ship against ship";
  EXPECT_TRUE(IsWithinSeaReach(target, ship, 10)) << "a land unit is never held back";
  // The test map has no water at all: the land target is out of reach.
  EXPECT_FALSE(IsWithinSeaReach(ship, target, 100000));
}

}  // namespace
