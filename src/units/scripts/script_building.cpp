// The two commands through which a script makes the computer side build:
// SEARCHTOBUILD looks for a site on a growing ring, a little every tick, and
// BUILD checks the item and orders it (a delivery, or the builder to the site).
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "mission/skirmish_setup.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "units/build/build_site_search.h"
#include "units/build/build_sites.h"
#include "units/build/production_services.h"
#include "script_commands_internal.h"
#include "units/unit_services.h"
#include "world/build_entries.h"
#include "world/deliveries.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/paths/path_following.h"
#include "world/objects/resource_record.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t SEARCH_ANGLE_STEP = 48;
constexpr int32_t FULL_TURN = 4096;
constexpr int32_t TERRAIN_RADIUS_GROWTH = 8;  // items with a build terrain grow the ring by this
constexpr int32_t SEARCH_START_RADIUS = 64;
constexpr int32_t CENTRE_BUILDER = -1;
constexpr int32_t CENTRE_PATROL_POINT = -2;
constexpr int32_t POINT_FOUND_SITE = -2;
constexpr int32_t ENEMY_SUPPLY_BONUS = 100;

const ResourceRecord* ResourceOf(int32_t r) { return r > 0 && r < gResourceCount ? &gResources[r] : nullptr; }

int32_t SideSupply(int32_t side) { return side == 1 || side == 2 ? gSideSupply[side - 1] : 0; }

// The search's ring step: half the width of the item's footprint image. An
// item without one would give a step of 0, and the ring would never grow:
// it steps by the search's minimum half-size instead.
int32_t SearchStep(int32_t item) {
  const ResourceRecord* r = ResourceOf(item);
  const ResourceRecord* mask = r ? ResourceOf(r->objectMask) : nullptr;
  int32_t step = mask && mask->image.pixels ? static_cast<int32_t>(mask->image.width / 2) : 0;
  return step >= 1 ? step : BUILD_SITE_MIN_HALF_SIZE;
}

void EndSearch(int32_t slot, ObjectRecord& b) {
  gVadaSlots.slotFlags[slot] &= ~VADA_SLOT_SEARCHING;
  b.phaseCounter2 = 0;
  b.pathAllowance = 0;
  gBuildSearchRunning = 0;
}

int32_t SearchToBuild(ScriptCommand* c) {
  int32_t next = c->pc + VadaInstructionWords(VADA_SEARCHTOBUILD);
  int32_t slot = c->slot;
  gBuildSearchRunning = 1;
  ClearScriptStream(slot);
  int32_t builder = ResolveVadaObject(slot, c->Op(1));
  if (builder < 0) {
    gBuildSearchRunning = 0;
    return next;
  }
  ObjectRecord& b = gObjects[builder];
  int32_t radiusLimit = c->Op(2);
  int32_t item = c->Op(3);
  const ResourceRecord* r = ResourceOf(item);
  bool terrain = r && r->buildTerrain != 0;
  int32_t step = SearchStep(item);
  int32_t& flags = gVadaSlots.slotFlags[slot];
  if ((flags & VADA_SLOT_SEARCHING) == 0) {
    flags |= VADA_SLOT_SEARCHING;
    flags &= ~VADA_SLOT_SITE_FOUND;
    b.pathAllowance = 0;
    int32_t start = step + static_cast<int32_t>(b.length);
    b.phaseCounter2 = terrain ? SEARCH_START_RADIUS : (start < SEARCH_START_RADIUS ? SEARCH_START_RADIUS : start);
  }
  if (b.phaseCounter2 >= radiusLimit) {
    EndSearch(slot, b);
    return next;  // no site within the radius
  }
  b.pathAllowance += SEARCH_ANGLE_STEP;
  // 4096 is no multiple of 48: the turn is complete once the offset passes it.
  if (b.pathAllowance >= FULL_TURN) {
    b.pathAllowance = 0;
    b.phaseCounter2 += terrain ? TERRAIN_RADIUS_GROWTH : step;
  }
  int32_t x = c->Op(4), y = c->Op(5);
  if (x == CENTRE_BUILDER) {
    x = ObjectX(builder);
    y = ObjectY(builder);
  } else if (x == CENTRE_PATROL_POINT) {
    int32_t* path = gVadaSlots.patrolPath[slot];
    path[VADA_PATROL_STARTED] = 0;
    x = path[0];
    y = path[1];
  }
  if (r && r->buildTerrain == BUILD_TERRAIN_SHORE) {
    // The site search may look for water beyond NOPASS ground.
    gOpenWaterPassThrough = 1;
    FindNearestOpenWater(x, y, &x, &y);
    gOpenWaterPassThrough = 0;
  }
  if (FindBuildSite(builder, b.phaseCounter2, item, &x, &y, b.pathAllowance)) {
    flags |= VADA_SLOT_SITE_FOUND;
    gVadaSlots.foundX[slot] = x;
    gVadaSlots.foundY[slot] = y;
    gShoreLandingHeading = gShoreOrientation;
    int32_t replaced = gBuildSearchReplaced;
    if (replaced > 0 && IsValidSlot(replaced)) {
      gVadaSlots.registerB[slot] = static_cast<int32_t>(gObjects[replaced].uniqueId);
      gVadaSlots.registerBSide[slot] = gPlacements[replaced].side;
    }
    EndSearch(slot, b);
    c->stepAgain = true;
    return next;
  }
  if (gBuildSearchImpossible) {
    // Nothing can be built here: the search ends, so a later search starts afresh.
    EndSearch(slot, b);
    return next;
  }
  return c->pc;  // go on around the ring next tick
}

// The builder's list entry named by the item word, or by it with "_" read as
// blank; -1 none. Its place in the list goes to *position.
int32_t EntryByName(int32_t builder, const char* name, int32_t* position) {
  const ResourceRecord* r = ResourceOf(gObjects[builder].resourceIndex);
  if (!r) return -1;
  char blanks[BUILD_NAME_SIZE];
  std::strncpy(blanks, name, BUILD_NAME_SIZE - 1);
  blanks[BUILD_NAME_SIZE - 1] = '\0';
  for (char* p = blanks; *p; ++p)
    if (*p == '_') *p = ' ';
  int32_t list = r->buildingList;
  for (int32_t k = 0;; ++k) {
    int32_t n = BuildListEntryNumber(list, k);
    if (n < 0) return -1;
    const char* entry = gBuildEntries[n].typeName;
    if (std::strncmp(entry, name, BUILD_NAME_SIZE) == 0 || std::strncmp(entry, blanks, BUILD_NAME_SIZE) == 0) {
      *position = k;
      return n;
    }
  }
}

// Before the builder of a building pays, side 2's supply is set to what it
// was + cost - the builder's side supply + 100. Kept as the original has it:
// a side-2 builder that can afford a building is left with 100 once it pays.
void AdjustEnemySupplyForBuilding(int32_t builderSide, int32_t cost) {
  gSideSupply[1] = gSideSupply[1] + cost - SideSupply(builderSide) + ENEMY_SUPPLY_BONUS;
}

// A side-2 builder that cannot pay yet is given a little each tick.
void GrowWaitingEnemySupply(int32_t builderSide) {
  if (builderSide != SIDE_OTHER) return;
  int32_t grow = 1;
  if (gSkirmishGame != 0) grow = gSkirmishDifficulty == 1 ? 3 : gSkirmishDifficulty == 2 ? 9 : 1;
  gSideSupply[1] += grow;
}

// The delivery mode of a spawned item, -1 for items the builder builds itself.
int32_t DeliveryModeOf(int32_t buildMode) {
  switch (buildMode) {
    case BUILD_MODE_SPAWNED: return 0;
    case BUILD_MODE_T_SPAWNED: return 1;
    case BUILD_MODE_C_SPAWNED: return 3;
    case BUILD_MODE_P_SPAWNED: return 2;
    case BUILD_MODE_W_SPAWNED: return 4;
    default: return -1;
  }
}

int32_t Build(ScriptCommand* c) {
  int32_t next = c->pc + VadaInstructionWords(VADA_BUILD);
  int32_t slot = c->slot;
  int32_t builder = ResolveVadaObject(slot, c->Op(3));
  if (builder < 0) return next;
  int32_t x = c->Op(1), y = c->Op(2);
  int32_t target = 0;
  if (x == -1) {
    int32_t b = ScriptRegisterB(slot);
    if (b >= 0 && y != POINT_FOUND_SITE) {
      target = b;
      x = ObjectX(b);
      y = ObjectY(b);
    } else if (y == POINT_FOUND_SITE) {
      x = gVadaSlots.foundX[slot];
      y = gVadaSlots.foundY[slot];
    } else {
      x = ObjectX(builder);
      y = ObjectY(builder);
    }
  }
  const char* name = GetVadaString(c->Op(4));
  if (!name) return next;
  int32_t position = -1;
  int32_t n;
  if (std::strcmp(name, "LASTBUILDSEARCH") == 0) {
    n = CurrentBuildEntry(builder);
    position = gObjects[builder].buildMenuItem;
  } else {
    n = EntryByName(builder, name, &position);
  }
  if (n < 0) return next;
  ObjectRecord& b = gObjects[builder];
  if (target == 0) {
    b.buildMenuItem = position;
    UpdateProductionAvailability(builder);
    if (!IsProductionItemAvailable(n) || !CheckBridgeBuildSite(builder, x, y) ||
        !CheckScriptBuildRequirements(builder) || !HasDeliverySlotFree(c->object)) {
      gVadaSlots.slotFlags[slot] &= ~VADA_SLOT_SITE_FOUND;
      return next;
    }
  }
  b.buildMenuItem = position;
  const BuildEntryRecord& e = gBuildEntries[n];
  int32_t cost = e.number;
  int32_t item = e.resolvedType;
  int32_t side = gPlacements[builder].side;
  bool package = (item & PACKAGE_REFERENCE_FLAG) != 0;
  const ResourceRecord* r = package ? nullptr : ResourceOf(item);
  if (cost <= SideSupply(side) && r && (r->type == RESOURCE_BUILDING || r->type == RESOURCE_LANDBASE))
    AdjustEnemySupplyForBuilding(side, cost);
  if (cost > SideSupply(side)) {
    GrowWaitingEnemySupply(side);
    ClearScriptStream(slot);
    return c->pc;  // wait for the supply
  }
  int32_t savedType = b.weaponType, savedCost = b.weaponCost;
  b.weaponType = item;
  b.weaponCost = cost;
  int32_t mode = DeliveryModeOf(e.mode);
  if (mode >= 0) {
    OrderUnitDelivery(builder, item, cost, mode);  // pays the cost when it takes the order
    b.weaponType = savedType;
    b.weaponCost = savedCost;
    return next;
  }
  int32_t order = ORDER_BUILD;
  int32_t orderTarget = 0;
  if (target != 0 && e.mode == BUILD_MODE_REPLACE) orderTarget = target;
  if (target != 0 && e.mode == BUILD_MODE_REPAIR) {
    order = ORDER_CHOOSE_PRODUCTION;
    orderTarget = target;
  }
  IssueScriptOrder(slot, builder, x, y, orderTarget, order);
  return next;
}

}  // namespace

bool IsScriptBuildOpcode(int32_t op) { return op == VADA_SEARCHTOBUILD || op == VADA_BUILD; }

int32_t RunScriptBuildCommand(ScriptCommand* c) {
  return c->Op(0) == VADA_SEARCHTOBUILD ? SearchToBuild(c) : Build(c);
}
