/*
 * Picks building sites for a builder and decides whether its chosen item may be built.
 * FindBuildSite matches the item to the builder's list and stores the choice in the builder's
 * record, then takes the place of an object to be replaced or tries points on a ring.
 * CheckScriptBuildRequirements and CheckBridgeBuildSite take no item: they read the stored menu
 * position through CurrentBuildEntry, so it must be set before they are asked. Items are plain
 * integers, either a resource index or a flagged package reference, and the small helpers at the
 * top tell them apart. The shore search, the delivery count and the kill ring stand apart from
 * this path.
 */
#include "build_site_search.h"

#include <cmath>
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "build_sites.h"
#include "production_services.h"
#include "world/build_entries.h"
#include "world/deliveries.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

int32_t gBuildSearchCounter;
int32_t gBuildSearchImpossible;
int32_t gBuildSearchReplaced;

namespace {

constexpr int32_t AIR_PARK_MARKER = 16;
constexpr int32_t REPLACE_SLOT_LIMIT = 20;
constexpr int32_t RING_TRIES = 4;
constexpr int32_t RING_TRY_SPREAD = 12;
constexpr int32_t QUARTER_TURN = 512;
constexpr int32_t SHORE_HEADING_STEP = 256;
constexpr int32_t SHORE_TRIES = 15;

// Index 0 means no resource, so it gives null just as an index out of range does.
const ResourceRecord* ResourceOf(int32_t r) { return r > 0 && r < gResourceCount ? &gResources[r] : nullptr; }

bool IsPackageRef(int32_t t) { return (t & PACKAGE_REFERENCE_FLAG) != 0; }
int32_t PackageOf(int32_t t) { return t & 0x7FFF; }
// The mask in PackageOf keeps the number from being negative, so only the upper bounds, the loaded
// count and the table size, need checking.
const PackageRecord* PackageRecordOf(int32_t t) {
  int32_t p = PackageOf(t);
  return p < gPackageCount && p < PACKAGE_SLOTS ? &gPackages[p] : nullptr;
}

bool IsDynamicLive(int32_t o) { return o >= gLodgmentCount && IsLiveObject(o); }

int32_t ArmorOf(int32_t o) {
  const ResourceRecord* r = ResourceOf(gObjects[o].resourceIndex);
  return r ? r->armor : -1;
}

bool IsOfType(int32_t o, int32_t t) {
  if (IsPackageRef(t)) return gObjects[o].packageIndex == PackageOf(t);
  return gObjects[o].resourceIndex == t;
}

// Only sides 1 and 2 have a supply, kept at index side - 1; any other side reads as 0 and
// additions to it are dropped.
int32_t SideSupply(int32_t side) { return side == 1 || side == 2 ? gSideSupply[side - 1] : 0; }
void AddSideSupply(int32_t side, int32_t amount) {
  if (side == 1 || side == 2) gSideSupply[side - 1] += amount;
}

// A resource's class is its ROEFLAG when set, else its TYPE; a package's its kind.
int32_t ItemClass(int32_t t) {
  if (IsPackageRef(t)) {
    const PackageRecord* p = PackageRecordOf(t);
    return p ? p->kind : -1;
  }
  const ResourceRecord* r = ResourceOf(t);
  if (!r) return -1;
  return r->roeClass != 0 ? r->roeClass : r->type;
}

// The first entry of the builder's list whose item is the resource, -1 none.
int32_t FindListEntry(int32_t builder, int32_t item, int32_t* position) {
  const ResourceRecord* r = ResourceOf(gObjects[builder].resourceIndex);
  if (!r) return -1;
  int32_t list = r->buildingList;
  if (list < 0 || list >= gBuildListCount || list >= BUILD_LIST_SLOTS) return -1;
  const BuildListRecord& l = gBuildLists[list];
  for (int32_t k = 0; k < l.entryCount; ++k) {
    int32_t n = BuildListEntryNumber(list, k);
    // An entry without a number ends the list; entries after it are not searched.
    if (n < 0) break;
    if (gBuildEntries[n].resolvedType == item) {
      *position = k;
      return n;
    }
  }
  return -1;
}

// REPLACE: the first requirement slot of value 0..20 names the type whose
// first own object (not already being replaced) gives the site.
int32_t FindReplacedObject(int32_t builder, const BuildEntryRecord& e) {
  // Values of -3, 25 and 1 would pick slot 2: negative values are caps and those above 20 are
  // passed over.
  int32_t k = 0;
  while (k < BUILD_REQUIREMENTS && (e.requirementValues[k] < 0 || e.requirementValues[k] > REPLACE_SLOT_LIMIT)) ++k;
  if (k == BUILD_REQUIREMENTS) return 0;
  int32_t t = e.resolved[k].index;
  int32_t side = gPlacements[builder].side;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o)
    if (IsDynamicLive(o) && IsOfType(o, t) && gPlacements[o].side == side && gObjects[o].replacedBy <= 0) return o;
  return 0;
}

// The map size is computed in 64 bits so that the product cannot overflow. The limits are strict:
// with half 64, x = 64 is refused and 65 accepted.
bool InsideMargins(int32_t x, int32_t y, int32_t half) {
  int64_t w = static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS;
  int64_t h = static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
  return x > half && y > half && x < w - half && y < h - half;
}

// The placement test asked as a site search asks it: the finer step and the
// structures counted, both put back afterwards.
int32_t CanPlaceDuringSearch(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrain) {
  int32_t savedStep = gPlacementStep, savedStructures = gBuildSiteStructures;
  gPlacementStep = BUILD_SITE_PLACEMENT_STEP;
  gBuildSiteStructures = 1;
  int32_t ok = CanPlaceSelectedBuilding(builder, x, y, size, terrain);
  gPlacementStep = savedStep;
  gBuildSiteStructures = savedStructures;
  return ok;
}

// The result can go below zero: two empty markers with three air packages on the way give -1.
// Callers must test for more than 0, not for nonzero.
int32_t FreeAirParkMarkers(int32_t side) {
  int32_t free = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o)
    if (IsDynamicLive(o) && ArmorOf(o) == AIR_PARK_MARKER && gObjects[o].holderSide == side &&
        gObjects[o].parkedAircraft <= 0)
      ++free;
  for (const DeliveryRecord& d : gDeliveries) {
    if (d.item == 0 || d.side != side || !IsPackageRef(d.item)) continue;
    const PackageRecord* p = PackageRecordOf(d.item);
    if (p && p->kind == RESOURCE_AIR) --free;  // an air package parks on arrival
  }
  return free;
}

int32_t CountOfRef(int32_t t, int32_t player, int32_t side) {
  return IsPackageRef(t) ? CountPackagesOfType(PackageOf(t), player, side) : CountUnitsOfType(t, player, side);
}

// A negative requirement value is a cap on the number owned: -3 is reached at three. When the next
// slot is negative too, its type counts toward the same cap, so two of the first and one of the
// second also reach it.
bool CapReached(int32_t builder, const BuildEntryRecord& e, int32_t k) {
  int32_t player = gObjects[builder].ownerPlayer;
  int32_t side = gPlacements[builder].side;
  int32_t count = CountOfRef(e.resolved[k].index, player, side);
  if (k + 1 < BUILD_REQUIREMENTS && e.requirementValues[k + 1] < 0 && e.resolved[k + 1].index > 0)
    count += CountOfRef(e.resolved[k + 1].index, player, side);
  return count >= -e.requirementValues[k];
}

// An own air-park marker of the slot's type while none is free: the item
// (usually an aircraft) would have nowhere to park.
bool NeedsMissingMarker(int32_t builder, int32_t entry, int32_t t, int32_t freeMarkers) {
  if (freeMarkers > 0) return false;
  int32_t side = gPlacements[builder].side;
  int32_t end = ObjectLoopEnd();
  int32_t allowed = -1;  // asked once: the answer is the builder's, whatever the object
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (!IsDynamicLive(o) || !IsOfType(o, t)) continue;
    const ObjectRecord& w = gObjects[o];
    // A marker may stand on SIDE_NONE and still belong to the side through holderSide. In a net
    // game the owning player must match as well, since a side alone does not tell its players
    // apart.
    bool ours = gPlacements[o].side == side || (gPlacements[o].side == SIDE_NONE && w.holderSide == side);
    if (!ours || (gNetMode != 0 && w.ownerPlayer != gObjects[builder].ownerPlayer)) continue;
    // An empty marker can still turn up here although the free count is not above 0, because
    // incoming air packages have already been subtracted from that count.
    if (ArmorOf(o) != AIR_PARK_MARKER || w.parkedAircraft > 0) continue;
    if (allowed < 0)
      allowed = CheckBuildRequirements(builder, entry, static_cast<int32_t>(gPlacements[builder].x),
                                       static_cast<int32_t>(gPlacements[builder].y)) != 0;
    if (allowed) return true;
  }
  return false;
}

// The key buffer must hold BUILD_NAME_SIZE characters; the last is forced to zero in case the name
// fills its field. Spaces become underscores, so "HEAVY TANK" is looked up as "HEAVY_TANK".
void OptionKey(const BuildEntryRecord& e, char* key) {
  std::memcpy(key, e.typeName, BUILD_NAME_SIZE);
  key[BUILD_NAME_SIZE - 1] = '\0';
  for (char* c = key; *c; ++c)
    if (*c == ' ') *c = '_';
}

}  // namespace

void ResetBuildSiteSearch() {
  gBuildSearchCounter = 0;
  gBuildSearchImpossible = 0;
  gBuildSearchReplaced = 0;
}

// An image 200 wide gives 100; one 100 wide gives 50, which is raised to 64.
int32_t BuildSiteHalfSize(int32_t item) {
  const ResourceRecord* r = ResourceOf(item);
  const ResourceRecord* mask = r ? ResourceOf(r->objectMask) : nullptr;
  if (!mask || !mask->image.pixels) return BUILD_SITE_MIN_HALF_SIZE;
  int32_t half = static_cast<int32_t>(mask->image.width / 2);
  return half < BUILD_SITE_MIN_HALF_SIZE ? BUILD_SITE_MIN_HALF_SIZE : half;
}

int32_t CurrentBuildEntry(int32_t builder) {
  if (!IsValidSlot(builder)) return -1;
  const ResourceRecord* r = ResourceOf(gObjects[builder].resourceIndex);
  return r ? BuildListEntryNumber(r->buildingList, gObjects[builder].buildMenuItem) : -1;
}

// On entry x and y hold the ring's centre, and they change only when the answer is 1. The
// builder's fields are written before availability and placement are tested, so they carry the
// item even after a failed search.
int32_t FindBuildSite(int32_t builder, int32_t radius, int32_t item, int32_t* x, int32_t* y, int32_t angleOffset) {
  gBuildSearchImpossible = 0;
  gBuildSearchReplaced = 0;
  if (!IsValidSlot(builder)) return 0;
  int32_t position = 0;
  int32_t n = FindListEntry(builder, item, &position);
  if (n < 0) return 0;
  const BuildEntryRecord& e = gBuildEntries[n];
  ObjectRecord& b = gObjects[builder];
  b.buildMenuItem = position;
  b.weaponType = item;
  b.weaponCost = e.number;
  int32_t half = BuildSiteHalfSize(item);
  UpdateProductionAvailability(builder);
  if (!IsProductionItemAvailable(n)) {
    // Tells the caller that trying another radius or angle will not help; a ring without a free
    // spot leaves the flag at 0.
    gBuildSearchImpossible = 1;
    return 0;
  }
  // The searching side is helped to what it is looking to build.
  int32_t side = gPlacements[builder].side;
  // With cost 1000 and supply 300 the side gets 500 and has 800. The help comes before the site is
  // found, so a repeated search can add it again while the supply is still short.
  if (e.number > SideSupply(side)) AddSideSupply(side, e.number / 2);
  if (e.mode == BUILD_MODE_REPLACE) {
    // Raised before the lookup and left raised when an object is found, so the flag has meaning
    // only when the answer is 0.
    gBuildSearchImpossible = 1;
    int32_t o = FindReplacedObject(builder, e);
    if (o <= 0) return 0;
    *x = static_cast<int32_t>(gPlacements[o].x);
    *y = static_cast<int32_t>(gPlacements[o].y);
    gBuildSearchReplaced = o;
    return 1;
  }
  const ResourceRecord* r = ResourceOf(item);
  int32_t terrain = r ? r->buildTerrain : 0;
  // The placement test gets a slightly smaller square than the margin test: half 64 becomes 60
  // after truncation.
  int32_t size = static_cast<int32_t>(static_cast<float>(half) * 0.95f);
  // The second modulo keeps the start from going negative: counter 6 gives 2 * 512 = 1024, and -1
  // gives 3 * 512 = 1536.
  int32_t start = (((gBuildSearchCounter % 4) + 4) % 4) * QUARTER_TURN;
  for (int32_t k = 0; k < RING_TRIES; ++k) {
    SetCurrentAngle(start + angleOffset + k * RING_TRY_SPREAD);
    float d = static_cast<float>(radius);
    int32_t px = static_cast<int32_t>(static_cast<float>(*x) + std::cos(gCurrentAngleRadians) * d);
    int32_t py = static_cast<int32_t>(static_cast<float>(*y) - std::sin(gCurrentAngleRadians) * d);
    // The map margins are tested first, so terrain is read only at points on the map, and the
    // footprint test runs only for points that pass both.
    if (!InsideMargins(px, py, half) || GetTerrainTypeAt(px, py) == TERRAIN_NOPASS) continue;
    if (!CanPlaceDuringSearch(builder, px, py, size, terrain)) continue;
    *x = px;
    *y = py;
    // Only a site found on the ring advances the counter; after a failure the next search starts
    // from the same quarter.
    ++gBuildSearchCounter;
    return 1;
  }
  return 0;
}

int32_t FindShoreSpot(int32_t obj, int32_t radius, int32_t x, int32_t y, int32_t* ox, int32_t* oy) {
  if (!IsValidSlot(obj)) return 0;
  int32_t reach = static_cast<int32_t>(gObjects[obj].length);
  // Counting from 1 tries headings 256 to 3840 in order and takes the first that fits; heading 0
  // is not tried.
  for (int32_t k = 1; k <= SHORE_TRIES; ++k) {
    SetCurrentAngle(k * SHORE_HEADING_STEP);
    float d = static_cast<float>(radius);
    int32_t px = static_cast<int32_t>(static_cast<float>(x) + std::cos(gCurrentAngleRadians) * d);
    int32_t py = static_cast<int32_t>(static_cast<float>(y) - std::sin(gCurrentAngleRadians) * d);
    if (PassClass(GetTerrainTypeAt(px, py)) != PASS_LAND) continue;
    if (IsPointBlocked(px, py, reach, obj)) continue;
    *ox = px;
    *oy = py;
    return 1;
  }
  return 0;
}

int32_t CheckScriptBuildRequirements(int32_t builder) {
  int32_t n = CurrentBuildEntry(builder);
  if (n < 0) return 0;
  const BuildEntryRecord& e = gBuildEntries[n];
  int32_t side = gPlacements[builder].side;
  // Counted once, before the loop, because the number is the same for every requirement slot.
  int32_t freeMarkers = FreeAirParkMarkers(side);
  char key[BUILD_NAME_SIZE];
  OptionKey(e, key);
  if (!IsUnitClassEnabled(key, ItemClass(e.resolvedType))) return 0;
  // Queued and carried units share one limit: four in the queue and three aboard make 7, and the
  // build is refused.
  if ((e.mode == BUILD_MODE_P_SPAWNED || e.mode == BUILD_MODE_C_SPAWNED) &&
      CountFactoryQueue(builder) + gObjects[builder].passengerCount >= SCRIPT_DELIVERY_LIMIT)
    return 0;
  for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k) {
    int32_t t = e.resolved[k].index;
    if (t == 0) continue;
    // Only caps are judged here; a slot with a value of 0 or more goes straight to the marker
    // test.
    if (e.requirementValues[k] < 0 && t > 0 && CapReached(builder, e, k)) return 0;
    if (NeedsMissingMarker(builder, n, t, freeMarkers)) return 0;
  }
  return 1;
}

int32_t HasDeliverySlotFree(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  uint32_t id = gObjects[obj].uniqueId;
  int32_t pending = 0;
  // Each matching delivery adds 1. The producer is matched by uniqueId, not by slot number; six
  // pending leave room, seven do not.
  for (const DeliveryRecord& d : gDeliveries) pending += d.item != 0 && IsPackageRef(d.item) && d.producerKey == id;
  return pending < SCRIPT_DELIVERY_LIMIT;
}

// Answers 1 whenever there is nothing to test, including a builder without a current item, so a 1
// does not prove that the item is a bridge.
int32_t CheckBridgeBuildSite(int32_t builder, int32_t x, int32_t y) {
  int32_t n = CurrentBuildEntry(builder);
  if (n < 0) return 1;
  int32_t t = gBuildEntries[n].resolvedType;
  if (ItemClass(t) != RESOURCE_BRIDGE) return 1;
  const ResourceRecord* r = IsPackageRef(t) ? nullptr : ResourceOf(t);
  if (!r) return 1;  // a package of the bridge class has no footprint to test
  // For a bridge, the type's visualRange serves as the half-size of the tested square.
  return CanPlaceSelectedBuilding(builder, x, y, r->visualRange, r->buildTerrain) != 0;
}

int32_t FindInKillRing(int32_t resource) {
  int32_t cursor = gKilledStructureRing.counter;
  for (int32_t k = 1; k < KILLED_STRUCTURE_RING_SLOTS; ++k) {
    // C++ remainders keep the sign, so the slot count is added before the second modulo: with 32
    // slots, cursor 2 and k = 5, -3 becomes 29 and the answer is 30. The entry at the cursor
    // itself is not looked at.
    int32_t at = ((cursor - k) % KILLED_STRUCTURE_RING_SLOTS + KILLED_STRUCTURE_RING_SLOTS) % KILLED_STRUCTURE_RING_SLOTS;
    if (gKilledStructureRing.resources[at] == resource) return at + 1;
  }
  return 0;
}

bool VadaTakeKilledResource(int32_t resource) {
  int32_t at = FindInKillRing(resource);
  if (at == 0) return false;
  // Clearing the entry lets each recorded kill be taken once; an older entry for the same resource
  // stays for a later call. The - 1 undoes the offset that lets FindInKillRing use 0 for none.
  gKilledStructureRing.resources[at - 1] = 0;
  return true;
}
