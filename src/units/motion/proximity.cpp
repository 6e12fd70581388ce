/*
 * Answers questions about what lies near a point, and keeps the bounding boxes and ground heights
 * of objects. The searches hand WalkGridAround a filter: answering true ends the walk with a hit,
 * while answering false moves on to the next object, which the pad search and the munition chain
 * do throughout to see all candidates. FindLandingPlace builds on these searches to choose a
 * carrier, a pad or open ground for an aircraft. Bounds are computed into the object record by one
 * function and read back by another, so a reader gets the box of the last computation.
 */
#include "proximity.h"

#include <cmath>
#include <cstdlib>

#include "platform/angles.h"
#include "grid_walk.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/graphic_word.h"
#include "world/map/map_bounds.h"
#include "world/orders/order_codes.h"
#include "world/map/overlay_store.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"

// Written by IsPointBlocked on a hit and not cleared on a miss, so it is meaningful only right
// after that function answered 1.
int32_t gBlockingObject;
// If nonzero, FindLandingPlace considers the assigned transport before any pad.
int32_t gLandOnCarriers;

namespace {

// Widens only the walk over the grid. Within still applies the plain radius, so a hit is never
// farther away than the caller asked.
constexpr int32_t STATIONARY_WALK_WIDENING = 160;
constexpr int32_t MUNITION_CHAIN_REACH = 80;
constexpr int32_t ARMOR_CLASS_3 = 3;
constexpr int32_t ARMOR_AIR_PARK_MARKER = 16;
constexpr int32_t ARMOR_LANDING_MARKER = 18;
constexpr int32_t ARMOR_BELOW_GROUND_LANDER = 15;
constexpr int32_t FRAG_HELIPAD = 0x8;
constexpr int32_t FRAG_LANDING_PAD = 0x20;
constexpr uint32_t FLAG_HELI_ROAD_LANDING = 0x800;
constexpr uint32_t MUNITION_FLAG = 0x40;

bool IsLodgmentSlot(int32_t obj) { return obj < gLodgmentCount; }

// Lodgments drawn with a glow overlay are light, not matter.
bool IsGlowLodgment(int32_t obj) {
  if (!IsLodgmentSlot(obj)) return false;
  int32_t overlay = LodgmentOverlayIndex(gPlacements[obj].graphicWord);
  return overlay >= 0 && gOverlays[overlay].blendMode == OVERLAY_BRIGHTENED;
}

// Cargo standing on deck still counts as an object in the way; cargo with onDeck 0 is passed over
// by the searches.
bool CarriedOffDeck(const ObjectRecord& o) { return o.carrier != 0 && o.onDeck == 0; }

// The 0 for a missing record equals none of the armor numbers above, so such an object gets no
// special treatment.
int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r ? r->armor : 0;
}

int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r ? r->type : -1;
}

// An object in a vertical manoeuvre counts as grounded whatever its altitude.
// FindStationaryObjectNear spells out the same conditions, so change both together.
bool StandsStill(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool grounded = p.altitude == 0 || (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
  return grounded && o.velocityX == 0.0f && o.velocityY == 0.0f && o.handlerHold == 0 && o.transportState != 3;
}

int32_t Within(int32_t obj, int32_t x, int32_t y, int32_t radius) {
  return WholeDistance(gPlacements[obj].x, gPlacements[obj].y, static_cast<float>(x), static_cast<float>(y)) <= radius;
}

// The whole-unit 3D model test: a graphic word with the model bit.
bool Is3DModel(int32_t obj) {
  // Free and lodgment words are ruled out first, so the model bit is not read from a word of
  // another kind.
  uint32_t g = gPlacements[obj].graphicWord;
  return g != GRAPHIC_FREE && !IsLodgmentGraphic(g) && (g & GRAPHIC_3D) != 0;
}

// Sums in 64 bits so that distant coordinates cannot overflow, then caps at 2000000000, which fits
// the 32-bit result.
int32_t Manhattan(int32_t obj, int32_t x, int32_t y) {
  int64_t dx = std::llabs(static_cast<int64_t>(TruncateWorldUnits(gPlacements[obj].x)) - x);
  int64_t dy = std::llabs(static_cast<int64_t>(TruncateWorldUnits(gPlacements[obj].y)) - y);
  int64_t m = dx + dy;
  return m > 2000000000 ? 2000000000 : static_cast<int32_t>(m);
}

// The nearest (Manhattan below 3 x radius) own-side pad in the square of
// +-radius around the point.
int32_t NearestPad(int32_t aircraft, int32_t x, int32_t y, int32_t radius, bool heli) {
  // Starting at 3 x radius lets any pad in the square win: with radius 100 the start is 300 and
  // the farthest corner 200. The comparison is strict, so of two equally near pads the first one
  // met stays. 0 means no pad.
  int32_t side = gPlacements[aircraft].side;
  int32_t best = 0;
  int64_t bestDistance = 3LL * radius;
  int32_t first = FirstDynamicSlot();
  WalkGridAround(x, y, radius, [&](int32_t c) {
    if (c < first || c == aircraft || !IsLiveObject(c) || gPlacements[c].state != 0) return false;
    const ResourceRecord* r = ClassRecordOfObject(c);
    if (!r) return false;
    int32_t cs = gPlacements[c].side;
    if (heli) {
      // Helicopters accept both kinds of pad but only from their own side. Other aircraft need the
      // helipad flag, yet may also use a neutral pad held by their side, and armor 15 requires a
      // pad below ground level.
      if (cs != side || (r->fragFlags & (FRAG_HELIPAD | FRAG_LANDING_PAD)) == 0) return false;
    } else {
      bool sideOk = cs == side || (cs == SIDE_NEUTRAL && gObjects[c].holderSide == side);
      if (!sideOk || (r->fragFlags & FRAG_HELIPAD) == 0) return false;
      if (ArmorOf(aircraft) == ARMOR_BELOW_GROUND_LANDER && gPlacements[c].altitude >= 0) return false;
    }
    if (std::fabs(gPlacements[c].x - static_cast<float>(x)) > static_cast<float>(radius) ||
        std::fabs(gPlacements[c].y - static_cast<float>(y)) > static_cast<float>(radius))
      return false;
    int32_t m = Manhattan(c, x, y);
    if (m < bestDistance) {
      bestDistance = m;
      best = c;
    }
    return false;
  });
  return best;
}

bool IsHelicopterLandingGround(int32_t t) {
  return t == TERRAIN_PASSABLE || t == TERRAIN_PAVEMENT || t == TERRAIN_HARD_DIRT || t == TERRAIN_SOFT_DIRT ||
         t == TERRAIN_SOFT_SAND || t == TERRAIN_HARD_SNOW || t == TERRAIN_SOFT_SNOW;
}

}  // namespace

// Answers the first match of the walk, which need not be the nearest, or 0 if there is none.
int32_t FindStationaryObjectNear(int32_t x, int32_t y, int32_t radius, int32_t except) {
  int32_t found = 0;
  WalkGridAround(x, y, radius + STATIONARY_WALK_WIDENING, [&](int32_t c) {
    if (c == except || !IsLiveObject(c)) return false;
    const ObjectRecord& o = gObjects[c];
    if (CarriedOffDeck(o) || gPlacements[c].state != 0 || IsGlowLodgment(c)) return false;
    bool grounded = gPlacements[c].altitude == 0 || (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
    if (!grounded || o.velocityX != 0.0f || o.velocityY != 0.0f || o.handlerHold != 0 || o.transportState == 3)
      return false;
    if (!Within(c, x, y, radius)) return false;
    found = c;
    return true;
  });
  return found;
}

// Unlike FindStationaryObjectNear this also counts moving objects. Above the ground only barriers
// count; an altitude below 0 passes the test as well.
int32_t IsGroundObjectNear(int32_t x, int32_t y, int32_t radius, int32_t except) {
  return WalkGridAround(x, y, radius, [&](int32_t c) {
    if (c == except || !IsLiveObject(c)) return false;
    const ObjectRecord& o = gObjects[c];
    if (CarriedOffDeck(o) || IsGlowLodgment(c) || o.transportState == 3) return false;
    if (gPlacements[c].altitude > 0 && TypeOf(c) != RESOURCE_BARRIER) return false;
    return Within(c, x, y, radius) != 0;
  }) ? 1 : 0;
}

int32_t IsPointBlocked(int32_t x, int32_t y, int32_t radius, int32_t unit) {
  // The carrier of the asking unit is no obstacle to it. Without a valid unit the -1 matches no
  // slot.
  int32_t carrier = IsValidSlot(unit) ? SlotFromIndexPlusOne(gObjects[unit].carrier) : -1;
  return WalkGridAround(x, y, radius, [&](int32_t c) {
    if (c == unit || c == carrier || !IsLiveObject(c)) return false;
    const ObjectRecord& o = gObjects[c];
    if (CarriedOffDeck(o) || IsGlowLodgment(c) || o.transportState == 3) return false;
    // Craters block even when their altitude is above 0, whereas the two marker armors tested
    // below do not block at all.
    if (gPlacements[c].altitude > 0 && gPlacements[c].state != STATE_CRATER) return false;
    int32_t armor = ArmorOf(c);
    if (armor == ARMOR_AIR_PARK_MARKER || armor == ARMOR_LANDING_MARKER) return false;
    if (!Within(c, x, y, radius)) return false;
    gBlockingObject = c;
    return true;
  }) ? 1 : 0;
}

// Switches other dropped munitions around this one to the trigger wait. Nothing happens unless the
// munition itself has the flag or armor class 3.
void ChainNearbyMunitions(int32_t munition, int32_t except) {
  if (!IsLiveObject(munition)) return;
  if ((gObjects[munition].flags & MUNITION_FLAG) == 0 && ArmorOf(munition) != ARMOR_CLASS_3) return;
  const PlacementRecord& m = gPlacements[munition];
  int32_t x = TruncateWorldUnits(m.x), y = TruncateWorldUnits(m.y);
  int32_t first = FirstDynamicSlot();
  WalkGridAround(x, y, MUNITION_CHAIN_REACH, [&](int32_t c) {
    if (c < first || c == except || c == munition || !IsLiveObject(c) || !RunsBehaviour(c, DROP_MUNITION))
      return false;
    // Reach is a square of 80 to each side, so a munition in a corner may be about 113 away.
    if (std::fabs(gPlacements[c].x - m.x) > MUNITION_CHAIN_REACH ||
        std::fabs(gPlacements[c].y - m.y) > MUNITION_CHAIN_REACH)
      return false;
    ObjectRecord& o = gObjects[c];
    float dx = gPlacements[c].x - m.x, dy = gPlacements[c].y - m.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // Once this handler is installed the munition no longer runs DROP_MUNITION, so a later chain
    // passes it over and leaves its counters alone.
    InstallBehaviourHandler(c, GetHandler(WAIT_TRIGGER));
    o.weaponDamage = 0;
    o.phaseCounter = 3;
    // Grows with distance, so nearer munitions get the smaller count: 60 units away gives 32, and
    // one at the same spot gets 2.
    o.phaseCounter2 = static_cast<int32_t>(d * 0.5f + 2.0f);
    return false;
  });
}

// Writes left, top, right and bottom. An invalid slot leaves out untouched. For objects other than
// lodgments the call also updates groundHeight, even when the box goes to a caller's own array, so
// it is not a pure query.
void ComputeObjectBoundsInto(int32_t obj, float out[4]) {
  if (!IsValidSlot(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  ObjectRecord& o = gObjects[obj];
  if (IsLodgmentSlot(obj)) {
    int32_t overlay = LodgmentOverlayIndex(p.graphicWord);
    // Without an overlay there is no picture to measure, so a square of 4 by 4 around the position
    // stands in.
    if (overlay < 0) {
      out[0] = p.x - 2.0f;
      out[1] = p.y - 2.0f;
      out[2] = p.x + 2.0f;
      out[3] = p.y + 2.0f;
      return;
    }
    const OverlayRecord& r = gOverlays[overlay];
    float left = p.x - static_cast<float>(r.anchorX);
    float top = p.y - static_cast<float>(r.heightOffset) - static_cast<float>(r.anchorY);
    out[0] = left + 2.0f * static_cast<float>(r.stored37[2]);
    out[2] = left + 2.0f * static_cast<float>(r.stored37[3]);
    out[1] = top + static_cast<float>(r.bucketLift);
    out[3] = top + static_cast<float>(r.height) + 8.0f;
    return;
  }
  // The box is placed where the present velocity will take the object in one step, not where it
  // stands now.
  float cx = p.x + o.velocityX, cy = p.y + o.velocityY;
  SetCurrentAngle(p.heading);
  float c = std::cos(gCurrentAngleRadians), s = std::sin(gCurrentAngleRadians);
  SetCurrentAngle(p.heading + 1024);
  float sc = std::cos(gCurrentAngleRadians), ss = std::sin(gCurrentAngleRadians);
  float half = o.width / 2.0f;
  float px[6], py[6];
  // The ends lie a full length from the centre, but the sides only half a width. At rest at (100,
  // 100) with heading 0, length 20 and width 10 the box is 80, 95, 120, 105.
  px[0] = cx + c * o.length;
  py[0] = cy - s * o.length;
  px[1] = cx - c * o.length;
  py[1] = cy + s * o.length;
  // Points 0 and 1 are the two ends; each gets two corners beside it, filling 2 to 5. The smallest
  // upright box around all six follows, so it grows when the body stands diagonally.
  for (int32_t k = 0; k < 2; ++k) {
    px[2 + 2 * k] = px[k] + sc * half;
    py[2 + 2 * k] = py[k] - ss * half;
    px[3 + 2 * k] = px[k] - sc * half;
    py[3 + 2 * k] = py[k] + ss * half;
  }
  out[0] = out[2] = px[0];
  out[1] = out[3] = py[0];
  for (int32_t k = 1; k < 6; ++k) {
    out[0] = std::fmin(out[0], px[k]);
    out[1] = std::fmin(out[1], py[k]);
    out[2] = std::fmax(out[2], px[k]);
    out[3] = std::fmax(out[3], py[k]);
  }
  if (!Is3DModel(obj) || IsAircraft(obj)) {
    o.groundHeight = 0;
    return;
  }
  int32_t h = GetMapHeightAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  // At altitudes 3 to 59 the height follows the map by at most 2 per call without overshooting:
  // from 10 towards 13 it goes 12, then 13. At other altitudes it jumps straight to the map
  // height.
  if (p.altitude > 2 && p.altitude < 60) {
    if (o.groundHeight < h) o.groundHeight = o.groundHeight + 2 > h ? h : o.groundHeight + 2;
    else if (o.groundHeight > h) o.groundHeight = o.groundHeight - 2 < h ? h : o.groundHeight - 2;
  } else {
    o.groundHeight = h;
  }
}

void ComputeObjectBounds(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  ComputeObjectBoundsInto(obj, gObjects[obj].bounds);
}

// Copies the stored box without recomputing it; an invalid slot gives four zeros.
void GetUnitBounds(int32_t obj, float out[4]) {
  for (int32_t k = 0; k < 4; ++k) out[k] = IsValidSlot(obj) ? gObjects[obj].bounds[k] : 0.0f;
}

// Sets the height at once, without the easing that the bounds computation applies at middle
// altitudes.
int32_t UpdateGroundHeight(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  if (IsAircraft(obj) || !Is3DModel(obj)) {
    o.groundHeight = 0;
  } else {
    o.groundHeight = GetMapHeightAt(TruncateWorldUnits(gPlacements[obj].x), TruncateWorldUnits(gPlacements[obj].y));
  }
  return o.groundHeight;
}

// Answers the slot of a transport or pad, 1 when the aircraft may go down without one, or 0 when
// there is no place for now.
int32_t FindLandingPlace(int32_t aircraft, int32_t x, int32_t y, int32_t radius) {
  if (!IsLiveObject(aircraft)) return 0;
  ObjectRecord& o = gObjects[aircraft];
  // Queued commands come before landing, except while the aircraft is launching or its primary
  // command is a pickup.
  if (!IsAircraftLaunching(aircraft) && o.primaryCommand != ROLE_PICKUP && HasQueuedCommand(aircraft))
    return 0;
  int32_t transport = SlotFromIndexPlusOne(o.assignedTransport);
  if (gLandOnCarriers != 0 && IsLiveObject(transport)) {
    // A transport in range settles the matter: if it is moving the answer is 0 and no pad is
    // sought. Only one farther off lets the search go on.
    if (Manhattan(transport, x, y) < 3LL * radius) return StandsStill(transport) ? transport : 0;
  }
  if (o.homeBehaviour == 2) {
    bool roadLanding = (o.flags & FLAG_HELI_ROAD_LANDING) != 0;
    // Road landing substitutes pavement for the real terrain, so the test below passes and the
    // answer is 1 without a look at the destination.
    int32_t t = roadLanding ? TERRAIN_PAVEMENT : GetTerrainTypeAt(o.destinationX, o.destinationY);
    if (IsHelicopterLandingGround(t)) {
      if (roadLanding || o.assignedTransport != 0) return 1;
      // Open ground is usable only if nothing stands within 16 of the destination; an assigned
      // transport skips this check.
      return FindStationaryObjectNear(o.destinationX, o.destinationY, 16, aircraft) == 0 ? 1 : 0;
    }
    if (IsPointOutsideMap(o.destinationX, o.destinationY, 0)) return 1;
    return NearestPad(aircraft, o.destinationX, o.destinationY, radius, true);
  }
  // Both the point and the home must lie off the map for the aircraft to leave without a pad.
  if (IsPointOutsideMap(x, y, 0) && IsHomeOutsideMap(aircraft, 0)) return 1;
  int32_t pad = NearestPad(aircraft, x, y, radius, false);
  // Only the nearest pad is asked, and it must stand still at this moment; otherwise the answer is
  // 0 and the caller can ask again later.
  return pad > 0 && StandsStill(pad) ? pad : 0;
}
