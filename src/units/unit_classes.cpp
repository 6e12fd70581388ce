/*
 * Answers what kind of unit an object or resource type is, and carries out two actions built on
 * those answers: sending an aircraft without air ammunition home, and flagging falling munitions
 * near an object. Object questions go through ClassRecordOfObject, which checks the slot and
 * leaves the resource index to ClassRecordOfType; a null record then turns into 0 or -1. The
 * predicates only read the world's global tables, while the two actions write to object records.
 */
#include "units/unit_classes.h"

#include "world/behaviour_table.h"
#include "units/unit_speech.h"
#include "world/orders/issue_order.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_checks.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/unit_queries.h"

namespace {

constexpr int32_t ARMOR_INFANTRY = 1;
constexpr int32_t ARMOR_CLIMBER = 37;
constexpr int32_t ARMOR_PAIRED = 47;
constexpr int32_t ARMOR_FIXED_LAUNCHER = 33;
constexpr int32_t ARMOR_THROWN_MUNITION = 44;
constexpr int32_t SPEECH_OUT_OF_AMMO = 7;
constexpr int32_t FIRST_PACKAGE = 3;
constexpr int32_t PACKAGE_LEADER = 1;
constexpr int32_t MUNITION_REACH = 80;

bool IsInfantryArmor(int32_t armor) {
  return armor == ARMOR_INFANTRY || armor == ARMOR_CLIMBER || armor == ARMOR_PAIRED;
}

// Relies on LAND, SEA, AIR and SPECOPS being consecutive in ResourceType; a type inserted between
// them would count as a moving unit everywhere this is used.
bool IsMovingUnitType(int32_t type) { return type >= RESOURCE_LAND && type <= RESOURCE_SPECOPS; }

bool IsUnitBuildingOrBarrierRecord(const ResourceRecord& r) {
  return IsMovingUnitType(r.type) || r.type == RESOURCE_LANDBARRIER || r.type == RESOURCE_LANDBASE ||
         r.type == RESOURCE_BUILDING;
}

int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r ? r->type : -1;
}

// Drops the unit's own queued commands (orders that target it stay).
void DropOwnQueuedCommands(int32_t obj) {
  uint32_t id = gObjects[obj].uniqueId;
  // Walks from the end, so a removal that closes the gap cannot make the loop skip an entry still
  // to be visited.
  for (int32_t i = gQueuedCommandCount - 1; i >= 0; --i) {
    if (gQueuedCommands[i].unitId == id) RemoveQueuedCommand(i);
  }
}

// The grid column (or row) of a coordinate, clamped into 0..limit-1.
int32_t GridColumn(int32_t x, int32_t limit) {
  // Division truncates towards zero, so a far negative coordinate would give a negative column
  // without the first test. With a limit of 10, a quotient of 12 becomes 9. The limit must be at
  // least 1, or the result is -1.
  int32_t c = x < 0 ? 0 : x / OBJECT_GRID_CELL_UNITS;
  return c >= limit ? limit - 1 : c;
}

}  // namespace

const ResourceRecord* ClassRecordOfType(int32_t type) {
  // gResourceCount is a runtime value, so the fixed table size is tested as well; a count set too
  // high cannot let an index past it.
  if (type < 0 || type >= gResourceCount || type >= RESOURCE_SLOTS) return nullptr;
  return &gResources[type];
}

const ResourceRecord* ClassRecordOfObject(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  return ClassRecordOfType(gObjects[obj].resourceIndex);
}

int32_t ArmorClassOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr ? r->armor : -1;
}

int32_t IsInfantry(int32_t obj) { return IsInfantryArmor(ArmorClassOf(obj)) ? 1 : 0; }

int32_t IsInfantryType(int32_t type) {
  const ResourceRecord* r = ClassRecordOfType(type);
  return r && IsInfantryArmor(r->armor) ? 1 : 0;
}

int32_t IsArmorClass37(int32_t obj) { return ArmorClassOf(obj) == ARMOR_CLIMBER ? 1 : 0; }

int32_t IsInfantryInWater(int32_t obj) {
  // Also serves as the slot check: an invalid object has armour class -1 and leaves here, before
  // gPlacements is indexed.
  if (ArmorClassOf(obj) != ARMOR_CLIMBER) return 0;
  const PlacementRecord& p = gPlacements[obj];
  int32_t type = GetTerrainTypeAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  return PassClass(type) == PASS_WATER ? 1 : 0;
}

int32_t IsPairedWithArmorClass47(int32_t obj) {
  if (!ClassRecordOfObject(obj)) return 0;
  const ObjectRecord& o = gObjects[obj];
  if (ArmorClassOf(obj) == ARMOR_PAIRED) {
    // The carrier field holds a slot plus one, with 0 for none, so 5 means slot 4. If this branch
    // finds no match, the unit is still tested as a carrier below.
    int32_t carrier = SlotFromIndexPlusOne(o.carrier);
    if (o.carrier != 0 && IsValidSlot(carrier) && gObjects[carrier].passengerCount == 1) return 1;
  }
  // The count is compared first, so passengers[0] is read only when exactly one passenger is
  // aboard; two of class 47 answer 0.
  return o.passengerCount == 1 && ArmorClassOf(o.passengers[0]) == ARMOR_PAIRED ? 1 : 0;
}

int32_t IsBarrierOrMoraleObject(int32_t obj) {
  int32_t type = TypeOf(obj);
  return type == RESOURCE_BARRIER || type == RESOURCE_MORALE ? 1 : 0;
}

int32_t IsBuildingOrBase(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (!r) return 0;
  return r->armor == ARMOR_FIXED_LAUNCHER || r->type == RESOURCE_BUILDING || r->type == RESOURCE_LANDBASE ? 1 : 0;
}

int32_t IsCombatUnit(int32_t obj) {
  int32_t type = TypeOf(obj);
  return IsMovingUnitType(type) || type == RESOURCE_LANDBARRIER ? 1 : 0;
}

int32_t IsUnitBuildingOrBarrier(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r && IsUnitBuildingOrBarrierRecord(*r) ? 1 : 0;
}

int32_t IsUnitBuildingOrBarrierType(int32_t type) {
  const ResourceRecord* r = ClassRecordOfType(type);
  return r && IsUnitBuildingOrBarrierRecord(*r) ? 1 : 0;
}

int32_t IsUnitOrBuildingType(int32_t type) {
  const ResourceRecord* r = ClassRecordOfType(type);
  if (!r) return 0;
  if (IsMovingUnitType(r->type) || r->type == RESOURCE_LANDBASE || r->type == RESOURCE_BUILDING) return 1;
  // A supply type counts only if it can move; one with speed 0 answers 0.
  return r->type == RESOURCE_SUPPLY && r->speed != 0.0f ? 1 : 0;
}

int32_t IsLandSeaOrAirUnit(int32_t obj) {
  int32_t type = TypeOf(obj);
  // Stops at AIR, so SPECOPS answers 0 here although IsCombatUnit accepts it.
  return type >= RESOURCE_LAND && type <= RESOURCE_AIR ? 1 : 0;
}

int32_t IsSupplyUnit(int32_t obj) { return TypeOf(obj) == RESOURCE_SUPPLY ? 1 : 0; }

int32_t IsArmorClass2Or45OrStatic(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (!r) return 0;
  if (r->armor == 2 || r->armor == 45) return 1;
  // Zero armour or zero speed counts for LAND alone; a BUILDING with speed 0 answers 0 unless its
  // class is 2 or 45.
  return r->type == RESOURCE_LAND && (r->armor == 0 || r->speed == 0.0f) ? 1 : 0;
}

int32_t RecallAircraftWithoutAmmo(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (!r) return 0;
  ObjectRecord& o = gObjects[obj];
  // A class whose record gives 0 air ammunition is left alone, since an empty count there does not
  // show that anything was fired. With 4 in the record, 0 left and an altitude of 30, the recall
  // goes on.
  if (gPlacements[obj].altitude <= 0 || o.airAmmo >= 1 || r->airAmmo == 0) return 0;
  if (o.packageIndex >= FIRST_PACKAGE || o.packageRole == PACKAGE_LEADER) return 0;
  // Old commands and list entries go before the new order is issued; clearing them afterwards
  // could take the return order away too.
  DropOwnQueuedCommands(obj);
  RemoveUnitFromOrderLists(obj);
  PlayUnitSpeech(obj, SPEECH_OUT_OF_AMMO);
  o.targetX = o.destinationX = o.homeX;
  o.targetY = o.destinationY = o.homeY;
  o.phaseCounter = 0;
  // Needs the destination set above. Its result is not looked at, so the 1 returned does not prove
  // that an order was issued.
  IssueOrderIfOwnSide(obj, o.destinationX, o.destinationY, 0, ORDER_RETURN_TO_BASE);
  return 1;
}

void FlagFallingMunitionsNear(int32_t source, int32_t centre) {
  // The source is only compared with slots, never used as an index, so it needs no check.
  if (!gObjectGrid || !IsValidSlot(centre) || gObjectGridWidth < 1 || gObjectGridHeight < 1) return;
  int32_t x = static_cast<int32_t>(gPlacements[centre].x);
  int32_t y = static_cast<int32_t>(gPlacements[centre].y);
  // A square wholly off the grid meets no cell.
  if (x + MUNITION_REACH < 0 || y + MUNITION_REACH < 0) return;
  // Without these tests GridColumn would pull a square lying beyond the far edge back into the
  // last column or row, and munitions there would be flagged.
  if ((x - MUNITION_REACH) / OBJECT_GRID_CELL_UNITS >= gObjectGridWidth) return;
  if ((y - MUNITION_REACH) / OBJECT_GRID_CELL_UNITS >= gObjectGridHeight) return;
  // Whole cells are searched with no distance test afterwards, so a munition more than 80 units
  // away is flagged too if its cell touches the square.
  int32_t c0 = GridColumn(x - MUNITION_REACH, gObjectGridWidth), c1 = GridColumn(x + MUNITION_REACH, gObjectGridWidth);
  int32_t r0 = GridColumn(y - MUNITION_REACH, gObjectGridHeight), r1 = GridColumn(y + MUNITION_REACH, gObjectGridHeight);
  int32_t first = FirstDynamicSlot();
  for (int32_t row = r0; row <= r1; ++row) {
    for (int32_t col = c0; col <= c1; ++col) {
      // Cells are stored row by row; each holds the first slot of a linked list, and 0 ends it.
      int32_t slot = gObjectGrid[row * gObjectGridWidth + col];
      // A damaged link can only end a list early, never loop.
      for (int32_t steps = 0; slot > 0 && slot < OBJECT_SLOTS && steps < OBJECT_SLOTS; ++steps) {
        // Slots below the first dynamic one are passed over but still followed, as munitions may
        // be linked behind them.
        if (slot >= first && slot != source && slot != centre && ArmorClassOf(slot) == ARMOR_THROWN_MUNITION &&
            RunsBehaviour(slot, DROP_MUNITION)) {
          gObjects[slot].flags |= OBJ_FLAG_FALLING_MUNITION;
        }
        slot = ObjectGridNext(slot);
      }
    }
  }
}
