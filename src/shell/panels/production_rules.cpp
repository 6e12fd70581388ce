/*
 * Decides which build-list entries a producer can make and whether a point suits them.
 * UpdateProductionAvailability walks the producer's list and stores a state and a remaining count
 * per requirement; IsProductionItemAvailable then reads those stored answers, so it has to run
 * after it, as CanAffordBuildItem does. CheckBuildRequirements judges one entry at one point, and
 * the availability walk reuses it with gAvailabilityPass set, trying the positions of matching
 * objects. The last functions judge the ground, fog and footprint of a building site.
 */
#include "production_rules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "shell/game_options.h"
#include "shell/shell_globals.h"
#include "unit_counts.h"
#include "world/behaviour_table.h"
#include "units/build/build_sites.h"
#include "world/fog.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/deliveries.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"

int32_t gRequirementRemaining[BUILD_ENTRY_SLOTS][BUILD_REQUIREMENTS];
int32_t gRemainingBuildCount;

namespace {

constexpr int32_t CARRIER_QUEUE_LIMIT = 7;
constexpr int32_t NEAR_REQUIREMENT_RANGE = 10;
constexpr int32_t OUTSIDE_MAP_MARGIN = 10;

// Set while UpdateProductionAvailability tests presence requirements: a near
// requirement then counts any matching object and no sites are suggested.
bool gAvailabilityPass;

// An item reference is either a plain resource index or a package number with this flag set, so it
// has to be tested before the value is used as an index.
bool IsPackageRef(int32_t t) { return (t & DELIVERY_PACKAGE_FLAG) != 0; }
int32_t PackageOf(int32_t t) { return t & 0x7FFF; }

const ResourceRecord* ResourceOf(int32_t r) { return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr; }

// The -1 for an object without a record matches none of the armor values compared in this code.
int32_t ArmorOfObject(int32_t obj) {
  const ResourceRecord* r = ResourceOf(gObjects[obj].resourceIndex);
  return r != nullptr ? r->armor : -1;
}

// Slots below gLodgmentCount belong to lodgments and are left out; a resource index of -1 marks an
// unused slot.
bool IsDynamicLive(int32_t i) { return i >= gLodgmentCount && gObjects[i].resourceIndex != -1; }

bool ValidEntry(int32_t n) { return n >= 0 && n < gBuildEntryCount && n < BUILD_ENTRY_SLOTS; }

// The item name with blanks as '_', the key of the game-option rows.
void OptionKey(const BuildEntryRecord& e, char* key) {
  // The whole field is copied and its last byte forced to zero, so a name that fills the field
  // loses its last character but still ends. "Heavy Tank" becomes "Heavy_Tank".
  std::memcpy(key, e.typeName, BUILD_NAME_SIZE);
  key[BUILD_NAME_SIZE - 1] = '\0';
  for (char* c = key; *c != '\0'; ++c)
    if (*c == ' ') *c = '_';
}

// A resource's class is its ROEFLAG when set, else its TYPE; a package's its kind.
int32_t ItemClass(int32_t t) {
  if (IsPackageRef(t)) {
    int32_t p = PackageOf(t);
    return p < gPackageCount && p < PACKAGE_SLOTS ? gPackages[p].kind : -1;
  }
  const ResourceRecord* r = ResourceOf(t);
  if (r == nullptr) return -1;
  return r->roeClass != 0 ? r->roeClass : r->type;
}

bool ClassEnabled(const BuildEntryRecord& e) {
  char key[BUILD_NAME_SIZE];
  OptionKey(e, key);
  return IsUnitClassEnabled(key, ItemClass(e.resolvedType)) != 0;
}

// The type a package stands for in the carrier test: its first member's.
int32_t ItemUnitType(int32_t t) {
  // An empty or unknown package gives -1, which ResourceOf turns into nullptr.
  if (!IsPackageRef(t)) return t;
  int32_t p = PackageOf(t);
  if (p >= gPackageCount || p >= PACKAGE_SLOTS || gPackages[p].memberCount < 1) return -1;
  return gPackages[p].members[0].type;
}

int32_t CountOfRef(int32_t t, int32_t player, int32_t side) {
  return IsPackageRef(t) ? CountPackagesOfType(PackageOf(t), player, side) : CountUnitsOfType(t, player, side);
}

// Requirement k as a cap, with the next requirement's type counted against
// it too when that is also a cap.
int32_t CapCount(const BuildEntryRecord& e, int32_t k, int32_t player, int32_t side) {
  // With a cap of -3 on one type followed by a cap on another, one unit of the first and two of
  // the second already fill the first cap. Just the next requirement is added; its own cap is
  // still tested on its own turn.
  int32_t count = CountOfRef(e.resolved[k].index, player, side);
  if (k + 1 < BUILD_REQUIREMENTS && e.requirementValues[k + 1] < 0 && e.resolved[k + 1].index > 0)
    count += CountOfRef(e.resolved[k + 1].index, player, side);
  return count;
}

// A package reference is compared with the object's package alone. For a plain type, an object
// whose base factory type is t also serves when allowBase is set.
bool HasRequiredType(int32_t o, int32_t t, bool allowBase) {
  int32_t r = gObjects[o].resourceIndex;
  if (IsPackageRef(t)) return gObjects[o].packageIndex == PackageOf(t);
  if (r == t) return true;
  return allowBase && GetBaseFactoryType(r, o) == t;
}

// The fraction is dropped, so offsets 3 and 5 (5.83) count as distance 5 and meet a range of 5.
// The squares are taken in double because they could overflow 32 bits.
int32_t TruncatedDistance(int32_t x, int32_t y, int32_t o) {
  int32_t dx = x - static_cast<int32_t>(gPlacements[o].x);
  int32_t dy = y - static_cast<int32_t>(gPlacements[o].y);
  return static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void SuggestSite(int32_t o) {
  if (gSuggestedSiteCount >= SUGGESTED_SITE_SLOTS) return;  // further sites are not marked
  gSuggestedSites[gSuggestedSiteCount++] = {static_cast<int32_t>(gPlacements[o].x),
                                            static_cast<int32_t>(gPlacements[o].y)};
}

// A presence requirement at (x, y): 1 met, 0 not, REQUIREMENT_MET_NEAR.
int32_t CheckPresence(const BuildEntryRecord& e, int32_t k, int32_t f, int32_t x, int32_t y) {
  int32_t v = e.requirementValues[k];
  int32_t t = e.resolved[k].index;
  int32_t side = gPlacements[f].side;
  int32_t player = gObjects[f].ownerPlayer;
  bool allowBase = v > 0 && e.mode != BUILD_MODE_REPLACE;
  // Values 1 to 10 are near requirements; 0 means anywhere, and larger values are plain ranges
  // without suggested sites.
  bool near = v > 0 && v <= NEAR_REQUIREMENT_RANGE;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (!IsDynamicLive(o) || !HasRequiredType(o, t, allowBase)) continue;
    const ObjectRecord& w = gObjects[o];
    int32_t armor = ArmorOfObject(o);
    // An armor 70 object on terrain of pass class 2 serves whoever asks, so the tests of side and
    // player are skipped for it.
    bool everybodys = armor == 70 && PassClass(GetTerrainTypeAt(static_cast<int32_t>(gPlacements[o].x),
                                                                 static_cast<int32_t>(gPlacements[o].y))) == 2;
    if (!everybodys) {
      // An armor 16 object also counts for the side that holds it. In a net game the owner must be
      // the same player too, since several players can share a side.
      bool ours = gPlacements[o].side == side || (armor == 16 && w.holderSide == side);
      if (!ours || (gNetMode != 0 && w.ownerPlayer != player)) continue;
    }
    if (w.threatSource > 0) continue;
    // An armor 16 object with an aircraft parked on it is taken and cannot meet the requirement.
    if (armor == 16 && w.parkedAircraft > 0) continue;
    if (v == 0) return 1;
    // The site is marked before its distance is tested, so objects out of range are suggested as
    // well. The search ends at the first object that answers, so later ones may be left unmarked.
    if (near && !gAvailabilityPass) SuggestSite(o);
    int32_t d = TruncatedDistance(x, y, o);
    if (d <= v) return 1;
    // For ranges up to 5, an object farther than v but within 5 gives the near answer: v = 2 and
    // distance 4 returns REQUIREMENT_MET_NEAR, not 1.
    if (v <= REQUIREMENT_MET_NEAR && d <= REQUIREMENT_MET_NEAR) return REQUIREMENT_MET_NEAR;
    // In the availability pass a range of 6 to 10 is met by a matching object at whatever
    // distance, because no building point has been chosen yet.
    if (v > REQUIREMENT_MET_NEAR && near && gAvailabilityPass) return 1;
  }
  return 0;
}

int32_t CheckRequirementsAt(int32_t f, int32_t n, int32_t x, int32_t y) {
  // A producer that counts as outside the map passes at once, without its requirements being
  // looked at.
  if (IsObjectOutsideMap(f, OUTSIDE_MAP_MARGIN)) return 1;
  const BuildEntryRecord& e = gBuildEntries[n];
  int32_t side = gPlacements[f].side;
  int32_t player = gObjects[f].ownerPlayer;
  for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k) {
    int32_t v = e.requirementValues[k];
    int32_t t = e.resolved[k].index;
    if (v < 0 && t > 0) {
      int32_t count = CapCount(e, k, player, side);
      // A cap of -4 with 3 in existence leaves 1; with 4 it leaves 0 and the entry fails.
      gRequirementRemaining[n][k] = -v - count;
      if (count >= -v) return 0;
    } else if (v >= 0 && t != 0) {
      // Cleared per presence requirement, so the list ends up with the sites of the last one
      // tested. The availability pass leaves the marked sites alone.
      if (!gAvailabilityPass) gSuggestedSiteCount = 0;
      int32_t r = CheckPresence(e, k, f, x, y);
      // The near answer is returned at once, so the requirements after this one are not tested.
      if (r == REQUIREMENT_MET_NEAR) return r;
      if (r == 0) return 0;
    }
  }
  return 1;
}

// Free air-park markers (ARMOR 16) of the side, less those that deliveries
// of plane packages will take.
int32_t FreeAirParkMarkers(int32_t side) {
  // The result can be negative: 2 free markers and 3 plane packages on their way give -1, which is
  // why it is compared with <= 0.
  int32_t free = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o)
    if (IsDynamicLive(o) && ArmorOfObject(o) == 16 && gObjects[o].holderSide == side && gObjects[o].parkedAircraft <= 0)
      ++free;
  for (const DeliveryRecord& d : gDeliveries) {
    if (d.item == 0 || d.side != side || !IsPackageRef(d.item)) continue;
    int32_t p = PackageOf(d.item);
    if (p < gPackageCount && p < PACKAGE_SLOTS && gPackages[p].memberCount > 0 && gPackages[p].members[0].carrier == 1)
      --free;
  }
  return free;
}

int32_t DeliveriesOfSide(int32_t side) {
  int32_t n = 0;
  for (const DeliveryRecord& d : gDeliveries) n += d.item != 0 && d.side == side;
  return n;
}

// The item's own blocking conditions, before its requirements; true when
// requirement 0's state is already decided.
bool DecidedBeforeRequirements(int32_t f, BuildEntryRecord& e, int32_t d) {
  // The caller has already set the state to 0, so returning true without writing it leaves the
  // item blocked by this test; the repair case alone writes a state of its own.
  int32_t side = gPlacements[f].side;
  bool capped = gNetMode != 0 && side == SIDE_LOCAL && e.mode != BUILD_MODE_REPAIR;
  bool package = IsPackageRef(e.resolvedType);
  // Deliveries under way count as if they had arrived: 195 objects and 5 deliveries reach the cap
  // of 200.
  if (capped && (package || IsUnitBuildingOrBarrierType(e.resolvedType)) &&
      gLocalObjectCount + d >= NET_PLAYER_OBJECT_CAP)
    return true;
  if (capped && package && gLocalUnitCount + d >= gNetUnitCap) return true;
  if (e.mode == BUILD_MODE_REPAIR) {
    // Repairs are for single player only.
    e.resolved[0].state = gNetMode == 0 ? 1 : 0;
    return true;
  }
  if (!ClassEnabled(e)) return true;
  if (e.mode == BUILD_MODE_P_SPAWNED || e.mode == BUILD_MODE_C_SPAWNED) {
    const ResourceRecord* r = ResourceOf(ItemUnitType(e.resolvedType));
    // An item of armor 55 or 56 needs an empty carrier with nothing queued; others share 7 places,
    // so 4 queued and 3 aboard block the next one.
    int32_t room = r != nullptr && (r->armor == 55 || r->armor == 56) ? 1 : CARRIER_QUEUE_LIMIT;
    if (CountFactoryQueue(f) + gObjects[f].passengerCount >= room) return true;
  }
  return false;
}

// Takes the position of each matching object as the building point and runs the whole entry's
// check there, so a filled cap also fails the presence requirement. The caller sets
// gAvailabilityPass around the call.
bool PresenceMetSomewhere(int32_t f, int32_t n, int32_t k, int32_t side, int32_t player, int32_t freeMarkers) {
  const BuildEntryRecord& e = gBuildEntries[n];
  int32_t t = e.resolved[k].index;
  bool allowBase = e.mode != BUILD_MODE_REPLACE;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (!IsDynamicLive(o) || !HasRequiredType(o, t, allowBase)) continue;
    const ObjectRecord& w = gObjects[o];
    int32_t armor = ArmorOfObject(o);
    if (armor != 70) {
      bool ours = gPlacements[o].side == side || (gPlacements[o].side == SIDE_NONE && w.holderSide == side);
      if (!ours || (gNetMode != 0 && w.ownerPlayer != player)) continue;
    }
    if (armor == 16 && w.parkedAircraft > 0) continue;
    // The check answers 0, 1 or REQUIREMENT_MET_NEAR; being near is good enough here.
    if (CheckBuildRequirements(f, n, static_cast<int32_t>(gPlacements[o].x), static_cast<int32_t>(gPlacements[o].y)) == 0)
      continue;
    if (armor == 16 && freeMarkers <= 0) continue;
    return true;
  }
  return false;
}

}  // namespace

int32_t CountUnitsOfType(int32_t type, int32_t player, int32_t side) {
  int32_t count = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    // Outside net games the player argument has no effect and the side alone decides.
    if (!IsDynamicLive(o) || gPlacements[o].side != side) continue;
    if (gNetMode != 0 && gObjects[o].ownerPlayer != player) continue;
    if (gObjects[o].resourceIndex == type) ++count;
    // A builder at work counts the building it makes.
    else if ((gNetMode == 0 || side == SIDE_LOCAL) && RunsBehaviour(o, BUILD_BUILDING) && gObjects[o].buildType == type)
      ++count;
  }
  // In a net game deliveries are counted for the local side alone; the same rule holds in
  // CountPackagesOfType.
  if (gNetMode == 0 || side == SIDE_LOCAL)
    for (const DeliveryRecord& d : gDeliveries)
      if (d.item != 0 && d.side == side && !IsPackageRef(d.item) && d.item == type) ++count;
  return count;
}

int32_t CountPackagesOfType(int32_t package, int32_t player, int32_t side) {
  int32_t count = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t o = FirstDynamicSlot(); o < end; ++o) {
    if (!IsDynamicLive(o) || gPlacements[o].side != side) continue;
    if (gNetMode != 0 && gObjects[o].ownerPlayer != player) continue;
    if (gObjects[o].packageIndex == package) ++count;
  }
  if (gNetMode == 0 || side == SIDE_LOCAL)
    for (const DeliveryRecord& d : gDeliveries)
      if (d.item != 0 && d.side == side && IsPackageRef(d.item) && PackageOf(d.item) == package) ++count;
  return count;
}

int32_t CountFactoryQueue(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  uint32_t id = gObjects[obj].uniqueId;
  int32_t n = 0;
  // Counts deliveries that this object both produces and will carry. They are matched by unique id
  // and not by slot number.
  for (const DeliveryRecord& d : gDeliveries)
    n += d.item != 0 && d.remaining != 0 && d.producerKey == id && d.carrierId == id;
  return n;
}

int32_t CheckBuildRequirements(int32_t factory, int32_t entry, int32_t x, int32_t y) {
  if (!IsValidSlot(factory) || !ValidEntry(entry)) return 0;
  // The mode is a global, so it is switched for the length of this check and then put back; a
  // return in between would leave it changed for other code.
  int32_t savedMode = gTerrainStructureMode;
  gTerrainStructureMode = STRUCTURE_MODE_BUILD_SITE;
  int32_t answer = CheckRequirementsAt(factory, entry, x, y);
  gTerrainStructureMode = savedMode;
  return answer;
}

// Returns the index after the list's last entry, or 0 when the object has no usable list. The
// marker and delivery counts are taken once, before the entries are walked.
int32_t UpdateProductionAvailability(int32_t f) {
  if (!IsValidSlot(f)) return 0;
  const ResourceRecord* r = ResourceOf(gObjects[f].resourceIndex);
  if (r == nullptr || gObjects[f].resourceIndex < 1) return 0;
  int32_t list = r->buildingList;
  if (list < 0 || list >= gBuildListCount || list >= BUILD_LIST_SLOTS) return 0;
  int32_t side = gPlacements[f].side;
  int32_t player = gObjects[f].ownerPlayer;
  int32_t freeMarkers = FreeAirParkMarkers(side);
  int32_t d = DeliveriesOfSide(side);
  // The caps in DecidedBeforeRequirements read the local counts, so they are brought up to date
  // before the loop.
  if (gNetMode != 0 && side == SIDE_LOCAL) CountLocalPlayerUnits();
  const BuildListRecord& l = gBuildLists[list];
  int32_t last = l.firstEntry + l.entryCount;
  for (int32_t n = l.firstEntry; n < last && ValidEntry(n); ++n) {
    BuildEntryRecord& e = gBuildEntries[n];
    e.resolved[0].state = 0;
    if (DecidedBeforeRequirements(f, e, d)) continue;
    for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k) {
      e.resolved[k].state = 0;
      gRequirementRemaining[n][k] = 0;
      int32_t t = e.resolved[k].index;
      // An unused requirement keeps state 0; IsProductionItemAvailable passes over it because its
      // index is 0.
      if (t == 0) continue;
      int32_t v = e.requirementValues[k];
      if (v < 0) {
        int32_t count = CapCount(e, k, player, side);
        // A cap of -5 with 3 in existence leaves 2 and sets the state to 1; with 5 the state is 0.
        gRequirementRemaining[n][k] = -v - count;
        e.resolved[k].state = count < -v;
      } else {
        // The flag changes how CheckPresence answers, so it is set just around this search and
        // cleared before a real building point can be tested.
        gAvailabilityPass = true;
        e.resolved[k].state = PresenceMetSomewhere(f, n, k, side, player, freeMarkers);
        gAvailabilityPass = false;
      }
    }
  }
  return last;
}

int32_t IsProductionItemAvailable(int32_t entry) {
  if (!ValidEntry(entry)) return 0;
  const BuildEntryRecord& e = gBuildEntries[entry];
  if (!ClassEnabled(e)) return 0;
  gRemainingBuildCount = 0;
  for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k) {
    int32_t rem = gRequirementRemaining[entry][k];
    // Zero means no cap or none left and is passed over: remaining counts 3, 0 and 2 give 2.
    if (rem > 0 && (gRemainingBuildCount == 0 || rem < gRemainingBuildCount)) gRemainingBuildCount = rem;
  }
  for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k)
    if (e.resolved[k].index != 0 && e.resolved[k].state == 0) return 0;
  return 1;
}

int32_t gObjectsPlusDeliveries;
int32_t gUnitsPlusDeliveries;

int32_t SelectedBuildEntry(int32_t unit) {
  if (!IsValidSlot(unit) || gObjects[unit].resourceIndex < 0) return -1;
  const ResourceRecord* r = ResourceOf(gObjects[unit].resourceIndex);
  if (r == nullptr) return -1;
  int32_t list = r->buildingList;
  if (list < 0 || list >= gBuildListCount || list >= BUILD_LIST_SLOTS) return -1;
  const BuildListRecord& l = gBuildLists[list];
  // An empty list has to leave here, or the clamp below would turn the item into -1.
  if (l.entryCount == 0) return -1;
  // The selection comes from saves and peers: it is clamped into the list.
  int32_t item = gObjects[unit].buildMenuItem;
  // In a list of 4 entries, item 9 becomes 3 and item -2 becomes 0.
  if (item < 0) item = 0;
  if (item >= l.entryCount) item = l.entryCount - 1;
  int32_t n = l.firstEntry + item;
  return ValidEntry(n) ? n : -1;
}

int32_t CanAffordBuildItem(int32_t builder) {
  // The states read by IsProductionItemAvailable are filled here, so this call has to come first.
  UpdateProductionAvailability(builder);
  gObjectsPlusDeliveries = 0;
  gUnitsPlusDeliveries = 0;
  int32_t n = SelectedBuildEntry(builder);
  if (n < 0) return 0;
  return IsProductionItemAvailable(n) != 0 && GetSideSupply(builder) >= gBuildEntries[n].number ? 1 : 0;
}

int32_t IsGroundFlatForBuilding(int32_t x, int32_t y, int32_t size) {
  const int32_t h0 = GetMapHeightAt(x, y);
  int32_t left = x, right = x;
  // With size 6 the rows run from y - 4 to y + 5. Row y - 4 tests columns x - 1 and x, row y - 1
  // is the widest with x - 4 to x + 3, and from row y + 3 on left has met right, so no cell is
  // tested.
  for (int32_t r = y - size + size / 3; r <= y + size - 1; ++r) {
    // A diamond: the rows widen up to the point's row and narrow below it.
    if (r < y) {
      --left;
      ++right;
    } else {
      ++left;
      --right;
    }
    for (int32_t c = left; c < right; ++c)
      if (std::abs(GetMapHeightAt(c, r) - h0) > FLAT_GROUND_TOLERANCE) return 0;
  }
  return 1;
}

int32_t CanPlaceSelectedBuilding(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrain) {
  int32_t n = SelectedBuildEntry(builder);
  // Without a selected entry the type is 0. A package has no single record, so it is also judged
  // as type 0, with the caller's terrain.
  int32_t type = n >= 0 ? gBuildEntries[n].resolvedType : 0;
  const ResourceRecord* r = IsPackageRef(type) ? nullptr : ResourceOf(type);
  if (r == nullptr) type = 0;
  // The type's own terrain, when it has one, replaces the one the caller asked for.
  if (r != nullptr && r->buildTerrain != 0) terrain = r->buildTerrain;
  int32_t fog = gPlacements[builder].side == SIDE_OTHER ? GetFogValueSide2(x, y) : GetShownFogValue(x, y);
  if (fog < 1) return 0;
  // Bridges are spared the flatness test; the fog and footprint tests still apply to them.
  if ((r == nullptr || r->type != RESOURCE_BRIDGE) && !IsGroundFlatForBuilding(x, y, size)) return 0;
  return IsFootprintClear(builder, x, y, size, terrain, type);
}
