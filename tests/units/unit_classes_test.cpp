// The unit-class predicates over one resource of each class, a free slot and
// bad indexes; the pairing with class-47 passengers; the recall of aircraft
// out of air ammunition; the flagging of thrown munitions near a blast.
#include <gtest/gtest.h>

#include <string>

#include "world/behaviour_table.h"
#include "units/unit_classes.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/orders/order_codes.h"
#include "world/orders/queued_commands.h"
#include "world/object_test_support.h"

namespace {

// Shared world for the tests below. Each test fills it through Unit() or AddResource and
// AddObject, then asks the unit-class calls about the returned slots.
class UnitClassesTest : public ObjectWorld {
 protected:
  void TearDown() override {
    // The recall test queues orders, so the queue is emptied before the base fixture takes the
    // world down, and an order for a slot number can't meet another test's object in that slot.
    ClearQueuedCommands();
    ObjectWorld::TearDown();
  }
  // Adds a fresh resource on each call, even for a repeated name, and returns the slot of the
  // object built on it, not the resource index. The speed is set on the resource before the object
  // is made.
  int32_t Unit(const char* name, const char* type, int32_t armor, float speed) {
    int32_t r = AddResource(name, type, armor);
    gResources[r].speed = speed;
    return AddObject({r, 100.0f, 100.0f});
  }
};

// The answers in the order of the columns below.
struct ClassRow {
  const char* name;
  const char* type;
  int32_t armor;
  float speed;
  // One character per predicate. Rifleman's "110001111100" reads: infantry by object and by type,
  // not class 37, no barrier, no building, a combat unit, yes to the next four, then neither
  // supply nor class 2, 45 or static.
  const char* answers;
};

// Columns: Infantry, InfantryType, ArmorClass37, BarrierOrMorale,
// BuildingOrBase, CombatUnit, UnitBuildingOrBarrier (object and type),
// UnitOrBuildingType, LandSeaOrAir, SupplyUnit, ArmorClass2Or45OrStatic.
const ClassRow kClassRows[] = {
    {"Rifleman", "LAND", 1, 0.5f, "110001111100"},
    {"Climber", "LAND", 37, 0.5f, "111001111100"},
    {"Sapper", "LAND", 47, 0.5f, "110001111100"},
    {"Jeep", "LAND", 2, 3.0f, "000001111101"},
    {"Tank", "LAND", 3, 1.5f, "000001111100"},
    {"Hovercraft", "LAND", 45, 3.0f, "000001111101"},
    {"Gun", "LAND", 0, 2.0f, "000001111101"},
    {"Bunker", "LAND", 4, 0.0f, "000001111101"},
    {"Launcher", "LAND", 33, 1.0f, "000011111100"},
    {"Boat", "SEA", 4, 4.0f, "000001111100"},
    {"Ship", "SEA", 5, 2.0f, "000001111100"},
    {"Submarine", "SEA", 6, 2.0f, "000001111100"},
    {"Helicopter", "AIR", 7, 5.0f, "000001111100"},
    {"Plane", "AIR", 8, 9.0f, "000001111100"},
    {"Commando", "SPECOPS", 1, 0.5f, "110001111000"},
    {"Depot", "BUILDING", 0, 0.0f, "000010111000"},
    {"Headquarters", "LANDBASE", 0, 0.0f, "000010111000"},
    {"SupplyTruck", "SUPPLY", 9, 2.0f, "000000001010"},
    {"SupplyDump", "SUPPLY", 9, 0.0f, "000000000010"},
    {"Wall", "BARRIER", 0, 0.0f, "000100000000"},
    {"Leaflets", "MORALE", 0, 0.0f, "000100000000"},
    {"Fence", "LANDBARRIER", 0, 0.0f, "000001110000"},
    {"Shell", "PROJECTILE", 0, 9.0f, "000000000000"},
};

std::string Answers(int32_t obj) {
  // An invalid slot passes -1 on to the type predicates, so gObjects is never indexed outside its
  // range here.
  int32_t t = IsValidSlot(obj) ? gObjects[obj].resourceIndex : -1;
  // The order must match the column list above kClassRows; a new predicate needs its character at
  // the same place in all rows.
  const int32_t got[] = {IsInfantry(obj),       IsInfantryType(t),          IsArmorClass37(obj),
                         IsBarrierOrMoraleObject(obj), IsBuildingOrBase(obj), IsCombatUnit(obj),
                         IsUnitBuildingOrBarrier(obj), IsUnitBuildingOrBarrierType(t), IsUnitOrBuildingType(t),
                         IsLandSeaOrAirUnit(obj), IsSupplyUnit(obj),          IsArmorClass2Or45OrStatic(obj)};
  std::string s;
  // The predicates must answer exactly 0 or 1. Any other value, such as 2 or a raw flag bit,
  // becomes '?' and matches no row.
  for (int32_t v : got) s += v == 1 ? '1' : v == 0 ? '0' : '?';
  return s;
}

TEST_F(UnitClassesTest, EveryPredicateOverOneResourcePerClass) {
  for (const ClassRow& row : kClassRows) {
    int32_t obj = Unit(row.name, row.type, row.armor, row.speed);
    EXPECT_EQ(Answers(obj), row.answers) << row.name;
  }
}

TEST_F(UnitClassesTest, FreeSlotsAndBadIndexesAnswerZero) {
  int32_t tank = Unit("Tank", "LAND", 0, 1.0f);
  int32_t free_slot = gObjectCount;
  ClearObjectSlot(free_slot);
  for (int32_t obj : {free_slot, -1, OBJECT_SLOTS, OBJECT_SLOTS + 7}) EXPECT_EQ(Answers(obj).substr(0, 1), "0");
  // One sum covers three predicates, each expected to answer 0 for the free slot.
  EXPECT_EQ(IsCombatUnit(free_slot) + IsLandSeaOrAirUnit(free_slot) + IsArmorClass2Or45OrStatic(free_slot), 0);
  // A resource index from a save or a peer past the mission's resources, or negative.
  gObjects[tank].resourceIndex = gResourceCount;
  // The slot itself is still in use, so the object predicates have to check the resource index
  // they read from it, just as the type predicates check their argument.
  EXPECT_EQ(Answers(tank), "000000000000");
  gObjects[tank].resourceIndex = -5;
  EXPECT_EQ(Answers(tank), "000000000000");
  for (int32_t type : {-1, gResourceCount, RESOURCE_SLOTS}) {
    EXPECT_EQ(IsInfantryType(type) + IsUnitOrBuildingType(type) + IsUnitBuildingOrBarrierType(type), 0);
  }
}

TEST_F(UnitClassesTest, PairingWithAClass47PassengerHoldsBothWaysForOnePassengerOnly) {
  int32_t carrier = Unit("Jeep", "LAND", 2, 3.0f);
  int32_t sapper = Unit("Sapper", "LAND", 47, 0.5f);
  int32_t rifleman = Unit("Rifleman", "LAND", 1, 0.5f);
  ObjectRecord& c = gObjects[carrier];
  c.passengers[0] = sapper;
  c.passengerCount = 1;
  // The two ends of the link are stored differently: passengers[] holds the plain slot, carrier
  // holds the slot plus one so that 0 can mean no carrier. Both are set by hand here.
  gObjects[sapper].carrier = IndexPlusOne(carrier);
  EXPECT_EQ(IsPairedWithArmorClass47(carrier), 1);
  EXPECT_EQ(IsPairedWithArmorClass47(sapper), 1);
  c.passengers[1] = rifleman;
  c.passengerCount = 2;
  gObjects[rifleman].carrier = IndexPlusOne(carrier);
  // The sapper is still in the first place; the second passenger alone ends the pairing, seen from
  // the carrier and from both passengers.
  EXPECT_EQ(IsPairedWithArmorClass47(carrier), 0);
  EXPECT_EQ(IsPairedWithArmorClass47(sapper), 0);
  EXPECT_EQ(IsPairedWithArmorClass47(rifleman), 0);
  // Only a class-47 passenger pairs.
  c.passengers[0] = rifleman;
  // Back to one passenger, so the 0 that follows comes from the rifleman's class and not from the
  // count.
  c.passengerCount = 1;
  EXPECT_EQ(IsPairedWithArmorClass47(carrier), 0);
  // A passenger slot from a save that names no slot.
  c.passengers[0] = -3;
  EXPECT_EQ(IsPairedWithArmorClass47(carrier), 0);
}

TEST_F(UnitClassesTest, InfantryIsInWaterOnlyAsClass37OnWaterGround) {
  int32_t climber = Unit("Climber", "LAND", 37, 0.5f);
  // No map: the ground reads PASSABLE, which is no water.
  EXPECT_EQ(IsInfantryInWater(climber), 0);
  EXPECT_EQ(IsInfantryInWater(-1), 0);
}

struct RecallRow {
  const char* what;
  int16_t altitude;
  int32_t airAmmo;
  // Limit written to the resource, while airAmmo is the count left on the object; a limit of 0
  // rules out a recall even with a count of 0.
  int32_t typeAirAmmo;
  int32_t packageIndex;
  int32_t packageRole;
  int32_t recalled;
};

// The first row is recalled, and the next six each change one value of it. The last sets both
// package fields and is recalled all the same.
const RecallRow kRecallRows[] = {
    {"out of ammunition in the air", 100, 0, 4, 0, 0, 1},
    {"a negative count is out too", 100, -1, 4, 0, 0, 1},
    {"still has a shot", 100, 1, 4, 0, 0, 0},
    {"on the ground", 0, 0, 4, 0, 0, 0},
    {"type without an air-ammunition limit", 100, 0, 0, 0, 0, 0},
    {"stands for a package", 100, 0, 4, 3, 0, 0},
    {"leads a package", 100, 0, 4, 0, 1, 0},
    {"a package member", 100, 0, 4, 2, 2, 1},
};

TEST_F(UnitClassesTest, AircraftOutOfAirAmmunitionAreRecalledHome) {
  for (const RecallRow& row : kRecallRows) {
    ClearQueuedCommands();
    int32_t r = AddResource(row.what, "AIR", 8);
    gResources[r].airAmmo = row.typeAirAmmo;
    gResources[r].speed = 6.0f;
    int32_t plane = AddObject({r, 500.0f, 500.0f, 0, SIDE_LOCAL, 0, row.altitude});
    ObjectRecord& o = gObjects[plane];
    o.airAmmo = row.airAmmo;
    o.packageIndex = row.packageIndex;
    o.packageRole = row.packageRole;
    o.homeX = 40;
    o.homeY = 60;
    // Target, destination, counter and queue all start away from their recalled values, so a
    // recall shows in each of them and a refusal leaves 900, 7 and the queued order.
    o.targetX = o.destinationX = 900;
    o.targetY = o.destinationY = 950;
    o.phaseCounter = 7;
    QueueCommand(plane, ORDER_MOVE, 1, 2, 0);
    EXPECT_EQ(RecallAircraftWithoutAmmo(plane), row.recalled) << row.what;
    if (row.recalled) {
      EXPECT_EQ(o.targetX, 40) << row.what;
      EXPECT_EQ(o.targetY, 60);
      EXPECT_EQ(o.destinationX, 40);
      EXPECT_EQ(o.destinationY, 60);
      EXPECT_EQ(o.phaseCounter, 0);
      EXPECT_EQ(HasQueuedCommand(plane), 0);
    } else {
      EXPECT_EQ(o.destinationX, 900) << row.what;
      EXPECT_EQ(o.phaseCounter, 7);
      EXPECT_EQ(HasQueuedCommand(plane), 1);
    }
  }
}

TEST_F(UnitClassesTest, ThrownMunitionsInTheCellsAroundABlastAreFlagged) {
  SetMapSize(4, 4);
  ASSERT_EQ(InitMapGrids(), 1);
  int32_t munition = AddResource("Grenade", "PROJECTILE", 44);
  int32_t shellType = AddResource("Shell", "PROJECTILE", 0);
  int32_t centre = AddObject({shellType, 400.0f, 400.0f});
  // Places an object and sets its handler directly, so handler and resource can be varied
  // separately.
  auto thrown = [&](float x, float y, int32_t resource, int32_t behaviour) {
    int32_t s = AddObject({resource, x, y});
    gObjects[s].behaviourHandler = HandlerIdOf(behaviour);
    return s;
  };
  int32_t near1 = thrown(470.0f, 330.0f, munition, DROP_MUNITION);
  int32_t sameCellFar = thrown(630.0f, 630.0f, munition, DROP_MUNITION);  // its cell is met, the point is not
  // This one is 250 units from the blast and stays unflagged, while the one at 630, 630 is about
  // 325 away and is flagged: the choice goes by grid cell, not by distance.
  int32_t farCell = thrown(650.0f, 400.0f, munition, DROP_MUNITION);
  int32_t otherHandler = thrown(410.0f, 410.0f, munition, WAIT_FOR_ORDERS);
  int32_t otherArmor = thrown(410.0f, 410.0f, shellType, DROP_MUNITION);
  // Meets the handler and armor conditions close to the blast, yet stays unflagged because it is
  // passed as the source.
  int32_t source = thrown(405.0f, 405.0f, munition, DROP_MUNITION);
  // The search goes by grid cell, so the grid is rebuilt after the last object is placed.
  RebuildObjectGrid();
  FlagFallingMunitionsNear(source, centre);
  auto flagged = [](int32_t s) { return (gObjects[s].flags & OBJ_FLAG_FALLING_MUNITION) != 0; };
  EXPECT_TRUE(flagged(near1));
  EXPECT_TRUE(flagged(sameCellFar));
  EXPECT_FALSE(flagged(farCell));
  EXPECT_FALSE(flagged(otherHandler));
  EXPECT_FALSE(flagged(otherArmor));
  EXPECT_FALSE(flagged(source));
  EXPECT_FALSE(flagged(centre));
  FreeMapGrids();
  // Size 0 again, so that later tests start without a map.
  SetMapSize(0, 0);
}

}  // namespace
