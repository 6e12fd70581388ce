/*
 * Tests objects, points, destinations and homes against the map rectangle widened by a margin,
 * sorts units by role and weapon, and measures how far the terrain around a point keeps its
 * character. The map's extents are worked out from the current map size on each call, so answers
 * follow the loaded map. An invalid slot counts as outside the map and as unarmed.
 */
#include "map_bounds.h"

#include "map_store.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "terrain_query.h"
#include "tile_store.h"

namespace {

constexpr int32_t ROLE_CARRIER_OR_ARMED = 12;
constexpr int32_t ROLE_BUILDER = 11;
constexpr int32_t ROLE_4 = 4;
constexpr uint8_t HOME_HELICOPTER = 2;
constexpr int32_t WEAPON_PASSENGER_BIT = 0x8000;
constexpr int32_t RING_STEP = 64;
constexpr int32_t RING_SAMPLE = 32;
constexpr int32_t LAST_RING = 31;

int64_t MapExtentX() { return static_cast<int64_t>(gMapWidth) * 320; }
int64_t MapExtentY() { return static_cast<int64_t>(gMapHeight) * 320; }

// The unsigned comparison of the destination and point tests: a negative
// value is a huge one, so it never passes an upper bound.
uint32_t AsUnsigned(int64_t v) { return static_cast<uint32_t>(v); }

int32_t PointOutsideInclusive(int32_t x, int32_t y, int32_t margin) {
  // With margin 64, x = -10 passes the signed test, but as an unsigned value it is 4294967286, far
  // above the upper bound, so the point is still outside.
  bool inside = -margin < x && -margin < y && static_cast<uint32_t>(x) <= AsUnsigned(MapExtentX() + margin) &&
                static_cast<uint32_t>(y) <= AsUnsigned(MapExtentY() + margin);
  return inside ? 0 : 1;
}

bool IsWaterType(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }

}  // namespace

int32_t IsObjectOutsideMap(int32_t obj, int32_t margin) {
  if (!IsValidSlot(obj)) return 1;
  const PlacementRecord& p = gPlacements[obj];
  float m = static_cast<float>(margin);
  // These are signed float comparisons, so x = -10 with margin 64 is inside here, although
  // IsPointOutsideMap calls the same x outside.
  bool inside = -m < p.x && -m < p.y && p.x < static_cast<float>(MapExtentX() + margin) &&
                p.y < static_cast<float>(MapExtentY() + margin);
  return inside ? 0 : 1;
}

int32_t IsPointOutsideMap(int32_t x, int32_t y, int32_t margin) {
  // The upper bounds are exclusive: on a map 10 cells wide with margin 0, x = 3200 is outside here
  // but inside for PointOutsideInclusive.
  bool inside = -margin < x && -margin < y && static_cast<uint32_t>(x) < AsUnsigned(MapExtentX() + margin) &&
                static_cast<uint32_t>(y) < AsUnsigned(MapExtentY() + margin);
  return inside ? 0 : 1;
}

int32_t IsPointInsideMap(int32_t x, int32_t y) {
  return 0 < x && 0 < y && x < MapExtentX() && y < MapExtentY() ? 1 : 0;
}

int32_t IsDestinationOutsideMap(int32_t obj, int32_t margin) {
  if (!IsValidSlot(obj)) return 1;
  return PointOutsideInclusive(gObjects[obj].destinationX, gObjects[obj].destinationY, margin);
}

int32_t IsHomeOutsideMap(int32_t obj, int32_t margin) {
  if (!IsValidSlot(obj)) return 1;
  return PointOutsideInclusive(gObjects[obj].homeX, gObjects[obj].homeY, margin);
}

int32_t IsCarrierOrArmedUnit(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  const ObjectRecord& o = gObjects[obj];
  if (o.resourceIndex < 0 || o.resourceIndex >= gResourceCount) return 0;
  const ResourceRecord& r = gResources[o.resourceIndex];
  // Role 12 is settled in this branch by unit type and first ordnance damage; the current weapon
  // is not looked at.
  if (o.primaryCommand == ROLE_CARRIER_OR_ARMED) {
    bool kind = r.type == RESOURCE_SEA || (r.type == RESOURCE_AIR && o.homeBehaviour == HOME_HELICOPTER);
    return kind && r.ordnanceDamage[0] > 0 ? 1 : 0;
  }
  if (o.primaryCommand == ROLE_BUILDER || o.primaryCommand == ROLE_4) return 0;
  // The passenger bit marks who fires; the weapon's type is the rest.
  int32_t weapon = o.weaponType >= 0 ? (o.weaponType & ~WEAPON_PASSENGER_BIT) : -1;
  // A negative or out-of-range weapon skips this test, so such a unit still answers 1.
  if (weapon >= 0 && weapon < gResourceCount && gResources[weapon].type == RESOURCE_BARRIER) return 0;
  return 1;
}

int32_t MeasureTerrainRing(int32_t x, int32_t y) {
  if (gTileCount <= 1) return 1;
  int64_t w = MapExtentX(), h = MapExtentY();
  // The first ring samples the point itself, so a point off the map ends there.
  if (x < 1 || y < 1 || x >= w || y >= h) return 1;
  bool water = IsWaterType(GetTerrainTypeAt(x, y));
  for (int32_t k = 1; k <= LAST_RING; ++k) {
    int32_t reach = RING_STEP * k;
    // Each ring samples its whole square again, not just the border, and leaves out the far sides:
    // ring 1 around x = 100 reads 36, 68, 100 and 132.
    for (int32_t py = y - reach; py < y + reach; py += RING_SAMPLE) {
      for (int32_t px = x - reach; px < x + reach; px += RING_SAMPLE) {
        if (px < 1 || py < 1 || px >= w || py >= h) return k;
        int32_t t = GetTerrainTypeAt(px, py);
        // From water, the first dry point ends the search; from land, water or NOPASS does. A
        // start on NOPASS answers 1, because ring 1 includes the starting point.
        if (water ? !IsWaterType(t) : (IsWaterType(t) || t == TERRAIN_NOPASS)) return k;
      }
    }
  }
  return LAST_RING + 1;
}
