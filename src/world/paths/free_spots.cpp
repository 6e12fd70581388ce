// The free-spot searches and the occupancy tests they share.
#include <cmath>
#include <cstdlib>

#include "platform/angles.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"
#include "world/objects/world_units.h"

// Finds places where an object can be put down and tells whether a point is taken by another
// object. Both spiral searches filter the object slots once into a shared list, then walk outward
// ring by ring and test candidate points against that list. Drop points are tried straight ahead
// first, then in a fan around the heading. The near test measures distance to positions and
// targets, while the over test uses bounding boxes. gFreeSpotMovingMode is shared state: the
// spiral raises it before gathering and clears it at the end, so two searches must not overlap.
int32_t gFreeSpotMovingMode;
// Nonzero lets landbases, bridges and buildings count in IsPointOverObject; this code reads it and
// never writes it.
int32_t gBuildSiteStructures;

namespace {

constexpr uint8_t HOME_HELICOPTER = 2;
constexpr uint8_t TRANSPORT_STATE_BOARDED = 3;
constexpr int32_t ROLE_BUILDER = 11;
constexpr int32_t SPIRAL_LAST_RING = 640;
constexpr int32_t SPIRAL_RING_STEP = 16;
constexpr int32_t SPIRAL_HEADINGS = 32;
constexpr int32_t SPIRAL_HEADING_STEP = 128;
constexpr int32_t SPOT_EDGE = 10;
constexpr int32_t DROP_FIRST_TRY = 100;
constexpr int32_t DROP_CLEARANCE = 64;
constexpr int32_t DROP_DISTANCE_STEP = 32;
constexpr int32_t DROP_HEADING_TRIES = 180;
constexpr int32_t DROP_HEADING_STEP = 5;

// Widened before multiplying so that a large map cannot overflow 32 bits.
int64_t MapExtentX() { return static_cast<int64_t>(gMapWidth) * 320; }
int64_t MapExtentY() { return static_cast<int64_t>(gMapHeight) * 320; }

// Lodgments drawn brightened are light glows, not things that stand anywhere.
bool IsGlowLodgment(int32_t slot) {
  if (slot >= FirstDynamicSlot()) return false;
  int32_t overlay = LodgmentOverlayIndex(gPlacements[slot].graphicWord);
  return overlay >= 0 && gOverlays[overlay].blendMode == OVERLAY_BRIGHTENED;
}

// CanStandAnywhere asks this first, which is why the near and over filters may index gResources
// without a check of their own.
bool HasResource(const ObjectRecord& o) { return o.resourceIndex >= 0 && o.resourceIndex < gResourceCount; }

// The objects that can stand on a point at all: in use, not carried (or
// parked on a deck), not boarded, not a glow.
bool CanStandAnywhere(int32_t slot) {
  const ObjectRecord& o = gObjects[slot];
  if (!HasResource(o)) return false;
  if (o.carrier != 0 && o.onDeck == 0) return false;
  if (o.transportState == TRANSPORT_STATE_BOARDED) return false;
  return !IsGlowLodgment(slot);
}

// With moving at 0, objects at altitude 1 or more drop out. Otherwise height is ignored here,
// because an airborne mover can still claim its target point.
bool CountsForNearTest(int32_t slot, int32_t except, int32_t moving) {
  if (slot == except || !CanStandAnywhere(slot)) return false;
  int32_t armor = gResources[gObjects[slot].resourceIndex].armor;
  if (armor == 16 || armor == 18 || armor == 34 || armor == 35) return false;
  return gPlacements[slot].altitude < 1 || moving != 0;
}

// Squares are taken in double, since 50000 squared already exceeds int32_t. The root is truncated,
// so offsets 46 and 45 (64.35) give 64 and still fall within a radius of 64.
int32_t WholeDistance(int32_t dx, int32_t dy) {
  double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  return static_cast<int32_t>(std::sqrt(d2));
}

// What an occupant needs of its record to answer for a point: its position,
// and in the moving mode its target point when it moves.
struct Occupant {
  float x, y;
  int32_t targetX, targetY;
  // These choose which point answers: ground the position, moving the target. Both may be set;
  // with neither set the occupant never matches.
  bool ground, moving;
};

Occupant OccupantOf(int32_t slot, int32_t moving) {
  const PlacementRecord& p = gPlacements[slot];
  const ObjectRecord& o = gObjects[slot];
  return {p.x, p.y, o.targetX, o.targetY, p.altitude < 1,
          moving != 0 && (o.velocityX != 0.0f || o.velocityY != 0.0f)};
}

bool Occupies(const Occupant& c, int32_t x, int32_t y, int32_t radius) {
  if (c.moving) {
    // A 64-bit difference cannot overflow, and the box check below proves it fits before it is
    // narrowed for WholeDistance.
    int64_t dx = static_cast<int64_t>(c.targetX) - x, dy = static_cast<int64_t>(c.targetY) - y;
    if (std::llabs(dx) <= radius && std::llabs(dy) <= radius &&
        WholeDistance(static_cast<int32_t>(dx), static_cast<int32_t>(dy)) <= radius)
      return true;
  }
  if (!c.ground) return false;
  int32_t dx = TruncateWorldUnits(c.x - static_cast<float>(x));
  int32_t dy = TruncateWorldUnits(c.y - static_cast<float>(y));
  // The far-outside marker is not a distance, so it is turned away before abs and the squares see
  // it.
  if (dx == WORLD_UNITS_FAR_OUTSIDE || dy == WORLD_UNITS_FAR_OUTSIDE) return false;
  if (std::abs(dx) > radius || std::abs(dy) > radius) return false;
  return WholeDistance(dx, dy) <= radius;
}

// The occupants of one search, gathered once: the spiral asks about up to
// 41 x 32 points, and the filter does not depend on the point.
Occupant gOccupants[OBJECT_SLOTS];
// Entries from this index on are leftovers of earlier searches and must not be read.
int32_t gOccupantCount;

void GatherOccupants(int32_t except) {
  gOccupantCount = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t s = 0; s < end; ++s) {
    // The literal 1 agrees with the filter only because SearchSpiral sets the mode to 1 before it
    // calls this.
    if (CountsForNearTest(s, except, gFreeSpotMovingMode)) gOccupants[gOccupantCount++] = OccupantOf(s, 1);
  }
}

bool AnyOccupantNear(int32_t x, int32_t y, int32_t radius) {
  for (int32_t i = 0; i < gOccupantCount; ++i) {
    if (Occupies(gOccupants[i], x, y, radius)) return true;
  }
  return false;
}

// The clearance a unit keeps from others when it is put down.
int32_t Clearance(int32_t obj) {
  if (!IsValidSlot(obj)) return 36;
  const ObjectRecord& o = gObjects[obj];
  if (o.homeBehaviour == HOME_HELICOPTER) return 64;
  float larger = o.length > o.width ? o.length : o.width;
  // The larger side plus 16, never below 36: a side of 30 gives 46, a side of 12 gives 36.
  int32_t c = TruncateWorldUnits(larger + 16.0f);
  return c <= 36 ? 36 : c;
}

bool InsideSpotEdges(int32_t x, int32_t y) {
  return x >= SPOT_EDGE && y >= SPOT_EDGE && x < MapExtentX() - SPOT_EDGE && y < MapExtentY() - SPOT_EDGE;
}

// The spiral of both free-spot searches; water asks for OCEAN points only.
int32_t SearchSpiral(int32_t x, int32_t y, int32_t obj, bool water, int32_t* ox, int32_t* oy) {
  // One table of headings serves all the rings, so no sine or cosine is computed per point.
  float cosines[SPIRAL_HEADINGS], sines[SPIRAL_HEADINGS];
  for (int32_t k = 0; k < SPIRAL_HEADINGS; ++k) {
    float radians = AngleToRadians(k * SPIRAL_HEADING_STEP);
    cosines[k] = std::cos(radians);
    sines[k] = std::sin(radians);
  }
  // Twice the clearance: the minimum of 36 keeps occupants more than 72 units away.
  int32_t reach = 2 * Clearance(obj);
  gFreeSpotMovingMode = 1;
  GatherOccupants(obj);
  int32_t found = 0;
  // Ring 0 is the requested point itself, so it wins when it is free. The found flag ends this
  // loop, as the break leaves just the inner one.
  for (int32_t r = 0; r <= SPIRAL_LAST_RING && !found; r += SPIRAL_RING_STEP) {
    for (int32_t k = 0; k < SPIRAL_HEADINGS; ++k) {
      int32_t px = TruncateWorldUnits(static_cast<float>(x) + cosines[k] * static_cast<float>(r));
      int32_t py = TruncateWorldUnits(static_cast<float>(y) - sines[k] * static_cast<float>(r));
      if (!InsideSpotEdges(px, py)) continue;
      if (water && GetTerrainTypeAt(px, py) != TERRAIN_OCEAN) continue;
      if (AnyOccupantNear(px, py, reach)) continue;
      *ox = px;
      *oy = py;
      found = 1;
      break;
    }
  }
  // Left raised, the mode would make later IsPointNearObject calls count target points too.
  gFreeSpotMovingMode = 0;
  return found;
}

// The drop point's margins: note y must exceed 10 where x exceeds 9.
bool InsideDropEdges(int32_t x, int32_t y) {
  return x > 9 && y > 10 && x < MapExtentX() - SPOT_EDGE && y < MapExtentY() - SPOT_EDGE;
}

bool IsFirstDropTerrain(int32_t t) { return (t >= 4 && t <= 8) || t == 13 || t == 14; }
// Accepts type 12 on top of the first-try types, so the fan can settle where the single try would
// refuse.
bool IsFanDropTerrain(int32_t t) { return (t >= 4 && t <= 8) || (t >= 12 && t <= 14); }

void PointAhead(int32_t x, int32_t y, int32_t heading, int32_t dist, int32_t* px, int32_t* py) {
  // Wrapped because the fan adds offsets as large as -895 to the caller's heading.
  float radians = AngleToRadians(WrapAngle(heading));
  *px = TruncateWorldUnits(static_cast<float>(x) + std::cos(radians) * static_cast<float>(dist));
  *py = TruncateWorldUnits(static_cast<float>(y) - std::sin(radians) * static_cast<float>(dist));
}

bool CountsForOverTest(int32_t slot, int32_t except) {
  if (slot == except || !CanStandAnywhere(slot)) return false;
  const PlacementRecord& p = gPlacements[slot];
  const ObjectRecord& o = gObjects[slot];
  if (p.altitude >= 1 || (o.flags & OBJ_FLAG_RADAR_SCAN) || p.state == STATE_CRATER) return false;
  const ResourceRecord& r = gResources[o.resourceIndex];
  if (r.armor == 34 || r.armor == 35 || r.armor == 70) return false;
  // These two armor values are obstacles just for a builder; the slot check must come first, as
  // except may be no valid slot.
  if (r.armor == 16 || r.armor == 18) {
    if (!IsValidSlot(except) || gObjects[except].primaryCommand != ROLE_BUILDER) return false;
  }
  bool structure = r.type == RESOURCE_LANDBASE || r.type == RESOURCE_BRIDGE || r.type == RESOURCE_BUILDING;
  return !structure || gBuildSiteStructures != 0;
}

}  // namespace

// Scans the live slots rather than the gathered list, so it needs no preparation and follows the
// current mode.
int32_t IsPointNearObject(int32_t x, int32_t y, int32_t radius, int32_t except) {
  int32_t end = ObjectLoopEnd();
  for (int32_t s = 0; s < end; ++s) {
    if (CountsForNearTest(s, except, gFreeSpotMovingMode) && Occupies(OccupantOf(s, gFreeSpotMovingMode), x, y, radius))
      return 1;
  }
  return 0;
}

// Returns 0 and leaves ox and oy untouched when no ring holds a free point.
int32_t FindFreeSpotNear(int32_t x, int32_t y, int32_t obj, int32_t* ox, int32_t* oy) {
  return SearchSpiral(x, y, obj, false, ox, oy);
}

int32_t FindFreeWaterSpotNear(int32_t x, int32_t y, int32_t obj, int32_t* ox, int32_t* oy) {
  return SearchSpiral(x, y, obj, true, ox, oy);
}

int32_t FindDropPointNear(int32_t x, int32_t y, int32_t obj, int32_t dist, int32_t heading, int32_t* ox, int32_t* oy) {
  if (!IsValidSlot(obj)) return 0;
  int32_t px = 0, py = 0;
  PointAhead(x, y, heading, dist, &px, &py);
  const ObjectRecord& o = gObjects[obj];
  // A lodgment, or a unit that rides in nothing, is put down straight ahead.
  if (obj < FirstDynamicSlot() || (o.carrier == 0 && o.transportState == 0)) {
    // The map edge is the sole test on this path; terrain and other objects do not refuse the
    // point.
    if (IsPointOutsideMap(px, py, 0)) return 0;
    *ox = px;
    *oy = py;
    return 1;
  }
  if (o.carrier != 0 && o.transportState != TRANSPORT_STATE_BOARDED) {
    // This try ignores dist and uses a fixed 100 units.
    PointAhead(x, y, heading, DROP_FIRST_TRY, &px, &py);
    if (InsideDropEdges(px, py) && !IsGroundObjectNear(px, py, DROP_CLEARANCE, obj) &&
        IsFirstDropTerrain(GetTerrainTypeAt(px, py))) {
      *ox = px;
      *oy = py;
      return 1;
    }
  }
  // Goes from far to near and stops above 32: a dist of 100 tries 100, 68 and 36, while 32 or less
  // tries nothing and returns 0.
  for (int32_t d = dist; d > DROP_DISTANCE_STEP; d -= DROP_DISTANCE_STEP) {
    for (int32_t k = 0; k < DROP_HEADING_TRIES; ++k) {
      // Swings to alternate sides and widens: 0, -5, 10, -15, 20.
      int32_t offset = k * DROP_HEADING_STEP * (k % 2 == 1 ? -1 : 1);
      PointAhead(x, y, heading + offset, d, &px, &py);
      if (!InsideDropEdges(px, py) || IsPointBlocked(px, py, DROP_CLEARANCE, obj)) continue;
      if (!IsFanDropTerrain(GetTerrainTypeAt(px, py))) continue;
      *ox = px;
      *oy = py;
      return 1;
    }
  }
  return 0;
}

int32_t IsPointOverObject(int32_t x, int32_t y, int32_t margin, int32_t except) {
  int32_t end = ObjectLoopEnd();
  for (int32_t s = 0; s < end; ++s) {
    if (!CountsForOverTest(s, except)) continue;
    const float* b = gObjects[s].bounds;
    // Half sizes about the box centre: bounds of 100 to 140 give 20, so a margin of 5 covers x
    // from 95 to 145.
    int32_t w = TruncateWorldUnits((b[2] - b[0]) * 0.5f);
    int32_t h = TruncateWorldUnits((b[3] - b[1]) * 0.5f);
    int32_t dx = TruncateWorldUnits(static_cast<float>(x) - (b[0] + b[2]) * 0.5f);
    int32_t dy = TruncateWorldUnits(static_cast<float>(y) - (b[1] + b[3]) * 0.5f);
    if (dx == WORLD_UNITS_FAR_OUTSIDE || dy == WORLD_UNITS_FAR_OUTSIDE) continue;
    if (std::abs(dx) <= w + margin && std::abs(dy) <= h + margin) return 1;
  }
  return 0;
}
