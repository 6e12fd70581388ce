/*
 * Finds what a moving unit is about to run into and pushes crowded ground units apart.
 * CheckUnitCollision screens out units that cannot collide and hands the rest to FindUnitContact,
 * which walks the object grid around a probe point and narrows the candidates by state, box
 * overlap, approach and probe hits. The outcome stays in the unit's contactObject. PushApartUnits
 * works on its own from the object IsPointBlocked reports. Directions pass through the shared
 * gCurrentAngleRadians, so SetCurrentAngle must come before each cosine and sine.
 */
#include "unit_contact.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/angles.h"
#include "proximity.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/objects/object_grid.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"
#include "world/objects/world_units.h"

namespace {

constexpr uint32_t FLAG_NO_CONTACT = 0x80;
constexpr int32_t ARMOR_DETECTOR = 66;
constexpr int32_t CONTACT_ROWS = 8;
// Keep this odd: the loop runs from minus half to plus half, so 5 gives -2 to 2, while 4 would
// also give five columns.
constexpr int32_t CONTACT_COLUMNS = 5;
constexpr float PUSH_STEP = 8.0f;

int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r ? r->armor : 0;
}

bool IsGlowLodgment(int32_t obj) {
  if (obj >= gLodgmentCount) return false;
  int32_t overlay = LodgmentOverlayIndex(gPlacements[obj].graphicWord);
  return overlay >= 0 && gOverlays[overlay].blendMode == OVERLAY_BRIGHTENED;
}

bool IsMoving(const ObjectRecord& o) { return o.velocityX != 0.0f || o.velocityY != 0.0f; }

bool Contains(const float b[4], float x, float y) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; }

// Compares the distance of the centres with the sum of the half sizes on both axes. The test is
// strict, so touching boxes do not overlap: 0 to 10 and 10 to 20 give 10 < 10, which fails.
bool Overlap(const float a[4], const float b[4]) {
  float ax = (a[0] + a[2]) * 0.5f, ay = (a[1] + a[3]) * 0.5f;
  float bx = (b[0] + b[2]) * 0.5f, by = (b[1] + b[3]) * 0.5f;
  float hx = (a[2] - a[0]) * 0.5f + (b[2] - b[0]) * 0.5f;
  float hy = (a[3] - a[1]) * 0.5f + (b[3] - b[1]) * 0.5f;
  return std::fabs(ax - bx) < hx && std::fabs(ay - by) < hy;
}

float Manhattan(float ax, float ay, float bx, float by) { return std::fabs(ax - bx) + std::fabs(ay - by); }

bool QualifiesForContact(int32_t unit, int32_t c) {
  const ObjectRecord& u = gObjects[unit];
  const ObjectRecord& o = gObjects[c];
  if (c == unit || !IsLiveObject(c) || gPlacements[c].state != 0) return false;
  if ((o.flags & FLAG_NO_CONTACT) != 0 || gPlacements[c].altitude != 0) return false;
  if (!IsCombatUnit(c) || IsInfantryInWater(c) || c == u.target) return false;
  // Formation mates with a rank are passed over; a mate whose rank is 0 can still count as an
  // obstacle.
  if (o.formationRank != 0 && u.formationId != 0 && o.formationId == u.formationId) return false;
  if (IsGlowLodgment(c)) return false;
  if (u.transportState == 3 && gPlacements[c].side == gPlacements[unit].side) return false;
  if (o.medium == 2 && u.medium != 2) return false;
  return c != SlotFromIndexPlusOne(u.assignedTransport);
}

// The 8 x 5 probe points ahead of a dynamic unit; true when one falls inside b.
bool ProbesHit(int32_t unit, const float b[4]) {
  const ObjectRecord& u = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  SetCurrentAngle(p.heading);
  float c = std::cos(gCurrentAngleRadians), s = std::sin(gCurrentAngleRadians);
  SetCurrentAngle(p.heading + 1024);
  float sc = std::cos(gCurrentAngleRadians), ss = std::sin(gCurrentAngleRadians);
  // Rows start at speed plus length from the centre and lie a quarter length apart; columns are a
  // fifth of the width apart. With length 40, width 20 and speed 4 the rows run from 44 to 114 and
  // the columns from -8 to 8.
  float along = u.speed + u.length;
  float rowStep = u.length * 2.0f / static_cast<float>(CONTACT_ROWS);
  float side = u.width * 0.2f;
  for (int32_t row = 0; row < CONTACT_ROWS; ++row) {
    float rx = p.x + c * along, ry = p.y - s * along;
    for (int32_t k = -(CONTACT_COLUMNS / 2); k <= CONTACT_COLUMNS / 2; ++k) {
      float off = side * static_cast<float>(k);
      if (Contains(b, rx + sc * off, ry - ss * off)) return true;
    }
    along += rowStep;
  }
  return false;
}

}  // namespace

// The search does not stop at a hit, so the last match in grid order wins, not the nearest.
// contactObject is never cleared here, so a caller that needs a fresh answer must reset it first.
int32_t FindUnitContact(int32_t unit) {
  if (!IsLiveObject(unit) || IsInfantry(unit)) return 0;
  ObjectRecord& u = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  float own[4];
  GetUnitBounds(unit, own);
  // The minimum keeps the probe off the unit's own position: at speed 0 both distances in the
  // approach test would be equal and nothing could qualify.
  float s = std::max(u.speed, 1.5f);
  if (RunsBehaviour(unit, BACKUP_FIRST)) s = -s;
  SetCurrentAngle(p.heading);
  float probeX = p.x + std::cos(gCurrentAngleRadians) * s;
  float probeY = p.y - std::sin(gCurrentAngleRadians) * s;
  if (!gObjectGrid) return u.contactObject;
  float reachX = 2.0f * (own[2] - own[0]) + 160.0f, reachY = 2.0f * (own[3] - own[1]) + 160.0f;
  // Written as a negation so that a NaN size also falls back to the 4096 cap.
  if (!(reachX < 4096.0f && reachY < 4096.0f)) reachX = reachY = 4096.0f;
  int32_t px = TruncateWorldUnits(probeX), py = TruncateWorldUnits(probeY);
  int32_t rx = static_cast<int32_t>(reachX), ry = static_cast<int32_t>(reachY);
  if (px == WORLD_UNITS_FAR_OUTSIDE || py == WORLD_UNITS_FAR_OUTSIDE) return u.contactObject;
  int32_t c0 = std::max(0, (px - rx) / OBJECT_GRID_CELL_UNITS);
  int32_t c1 = std::min(gObjectGridWidth - 1, (px + rx) / OBJECT_GRID_CELL_UNITS);
  int32_t r0 = std::max(0, (py - ry) / OBJECT_GRID_CELL_UNITS);
  int32_t r1 = std::min(gObjectGridHeight - 1, (py + ry) / OBJECT_GRID_CELL_UNITS);
  // Division truncates toward zero, so a slightly negative far edge would yield cell 0; a window
  // wholly before the map must leave here.
  if (px + rx < 0 || py + ry < 0) return u.contactObject;
  for (int32_t row = r0; row <= r1; ++row) {
    for (int32_t col = c0; col <= c1; ++col) {
      int32_t c = gObjectGrid[row * gObjectGridWidth + col];
      // Slot 0 ends a chain, and the step cap ends one that loops.
      for (int32_t steps = 0; c > 0 && c < OBJECT_SLOTS && steps < OBJECT_SLOTS; ++steps, c = ObjectGridNext(c)) {
        if (!QualifiesForContact(unit, c)) continue;
        float other[4];
        GetUnitBounds(c, other);
        if (!Overlap(own, other)) continue;
        const PlacementRecord& q = gPlacements[c];
        // Only what the unit is moving toward counts.
        if (!(Manhattan(probeX, probeY, q.x, q.y) < Manhattan(p.x, p.y, q.x, q.y))) continue;
        // Lodgments need only the box overlap; other objects must also be struck by a probe point.
        if (c < gLodgmentCount || ProbesHit(unit, other)) u.contactObject = IndexPlusOne(c);
      }
    }
  }
  return u.contactObject;
}

int32_t CheckUnitCollision(int32_t unit) {
  if (!IsLiveObject(unit) || unit < gLodgmentCount) return 0;
  const ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  if ((o.flags & FLAG_NO_CONTACT) != 0) return 0;
  if (IsAircraft(unit) && p.altitude < 1) return 0;
  if (IsBarrierOrMoraleObject(unit) || IsAircraftLaunching(unit) || IsInfantryInWater(unit)) return 0;
  if (p.altitude != 0 || p.state != 0) return 0;
  if (o.carrier != 0 && o.onDeck == 0) return 0;
  if (o.transportState == 3 || !IsMoving(o)) return 0;
  if (RunsBehaviour(unit, MOVE_FROM_PARENT) || RunsBehaviour(unit, LAND_AT_BASE) || RunsBehaviour(unit, PLANE_WAITING))
    return 0;
  return FindUnitContact(unit);
}

void PushApartUnits(int32_t unit) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r || r->armor == ARMOR_DETECTOR) return;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (p.altitude >= 1 || o.carrier != 0 || !(o.maxSpeed > 0.0f) || IsAircraft(unit)) return;
  int32_t x = TruncateWorldUnits(p.x), y = TruncateWorldUnits(p.y);
  if (x == WORLD_UNITS_FAR_OUTSIDE || y == WORLD_UNITS_FAR_OUTSIDE) return;
  float w = o.width * 3.0f;
  int32_t radius = w > 0.0f && w < 4096.0f ? static_cast<int32_t>(w) : 0;
  if (!IsPointBlocked(x, y, radius, unit)) return;
  int32_t b = gBlockingObject;
  if (!IsLiveObject(b) || !IsLandSeaOrAirUnit(b) || ArmorOf(b) == ARMOR_DETECTOR) return;
  if (b == SlotFromIndexPlusOne(o.homeBase)) return;
  // A resting unit does not give way to a moving blocker; it is pushed only if the blocker rests
  // too.
  if (!IsMoving(o) && IsMoving(gObjects[b])) return;
  // Measured from the blocker to the unit, so the angle points away from the blocker.
  int32_t dx = x - TruncateWorldUnits(gPlacements[b].x), dy = y - TruncateWorldUnits(gPlacements[b].y);
  SetCurrentAngle(AngleFromDelta(dx, dy));
  float nx = p.x + std::cos(gCurrentAngleRadians) * PUSH_STEP;
  float ny = p.y - std::sin(gCurrentAngleRadians) * PUSH_STEP;
  int32_t tx = TruncateWorldUnits(nx), ty = TruncateWorldUnits(ny);
  // The ground itself decides, not the other units' footprints: a unit
  // wedged into a crowd must still be able to step out of it.
  int32_t t;
  {
    TerrainModeScope scope;
    gTerrainMover = 0;
    t = GetTerrainTypeAt(tx, ty);
  }
  if (!(t >= 0 && t < TERRAIN_TYPES && r->terrainFactors[t] > 0.0f)) return;
  // The position lands on whole units: a diagonal push from 100 adds about 5.66 and ends at 105.
  p.x = static_cast<float>(tx);
  p.y = static_cast<float>(ty);
}
