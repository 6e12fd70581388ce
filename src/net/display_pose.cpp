// The display pose: the integer position, heading, bank, pitch and altitude
// the renderer draws, eased each frame toward the simulated pose so that a
// position corrected by a peer glides rather than jumps.
#include "net/display_pose.h"

#include <cmath>
#include <cstdlib>

#include "units/motion/steering.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/unit_queries.h"

namespace {

constexpr int32_t CARRIER_ARMOR = 22;

// The cases drawn without easing. From a cell of (-1, -1) the object would otherwise be seen
// gliding in from that point.
bool SnapsToPose(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  for (int32_t slot : {TRAVEL_AT_TARGET, FLY_SHELL, FLY_MISSILE, ANIMATE_DESTROYED_WRECK, RUN_PARTICLE_SCRIPT})
    if (RunsBehaviour(obj, slot)) return true;
  return (o.cellX == -1 && o.cellY == -1) || gPlacements[obj].state != 0 || gEditorMode != 0 ||
         gLodgmentEditorMode != 0;
}

void Snap(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  o.cellX = static_cast<int32_t>(p.x);
  o.cellY = static_cast<int32_t>(p.y);
  o.drawHeading = p.heading;
  o.drawPitch = p.pitch;
  o.drawBank = p.bank;
  o.drawAltitude = p.altitude;
}

// Moves the display position toward the placement; answers the step taken.
float EasePosition(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  // The added half allows for the casts below, which cut fractions off: at p.x 10.0 and cellX 10
  // the gap is 0.5.
  float dx = p.x + 0.5f - static_cast<float>(o.cellX);
  float dy = p.y + 0.5f - static_cast<float>(o.cellY);
  float d = std::sqrt(dx * dx + dy * dy);
  // A distance under 1 leaves the cell alone, and keeps a d of 0 out of the divisions below.
  if (d < 1.0f) return 0.0f;
  float s;
  if (o.medium == 2) s = d / 6.0f + 1.0f;
  else if (o.drawAltitude <= 100 && o.homeBehaviour != 2 && IsAircraftBusy(obj) != 0) s = d * 0.2f + 1.0f;
  else if (p.altitude > 0) s = d * 0.2f + 1.0f;
  else s = d / 6.0f + 1.0f;
  // The added 1 keeps the step from dying out near the goal, and this cap keeps it from
  // overshooting. At d = 12 the step is 3 with the sixth and 3.4 with the fifth; at d = 1.1 the
  // sixth gives 1.18, cut to 1.1.
  if (s > d) s = d;
  o.cellX = static_cast<int32_t>(static_cast<float>(o.cellX) + s * dx / d);
  o.cellY = static_cast<int32_t>(static_cast<float>(o.cellY) + s * dy / d);
  return s;
}

void EaseAltitude(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t a = gPlacements[obj].altitude;
  // From 100 toward 200 the gap is 100.5, so 20.1 is added and 120 is drawn. A gap within 5 is
  // closed whole, because a fifth of a small rise would be lost in the cast.
  float da = static_cast<float>(a) + 0.5f - static_cast<float>(o.drawAltitude);
  if (a <= 10 && o.drawAltitude <= 10) o.drawAltitude = a;
  else if (da > 5.0f || da < -5.0f || da == 0.0f) o.drawAltitude = static_cast<int32_t>(static_cast<float>(o.drawAltitude) + da * 0.2f);
  else o.drawAltitude = a;
}

// Answers a divisor, at least 1: EaseHeading turns by the gap over this rate, so a larger value
// turns more slowly.
float TurnRate(int32_t obj, float s) {
  const ObjectRecord& o = gObjects[obj];
  float step = std::fabs(s);
  if (o.medium == 2 && o.drawAltitude < 1) return (step + 1.0f) * 1.5f;
  if (o.homeBehaviour == 2 && o.drawAltitude > 0) return 8.0f;
  return gPlacements[obj].altitude > 0 ? step * 0.25f + 1.0f : step * 0.5f + 1.0f;
}

void EaseHeading(int32_t obj, float rate) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  int32_t e = AlignAngleToTarget(&o.drawHeading, p.heading);
  // A gap of 90 at rate 2 turns 45 this frame; at rate 1 the whole gap closes at once.
  float q = static_cast<float>(e) / rate;
  if (static_cast<float>(e) < -q || static_cast<float>(e) > q)
    o.drawHeading = static_cast<int32_t>(static_cast<float>(o.drawHeading) + q);
  else
    o.drawHeading = p.heading;
  o.drawBank = p.bank;
  o.drawPitch = p.pitch;
}

bool IsCarrier(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount && gResources[r].armor == CARRIER_ARMOR;
}

}  // namespace

void SyncObjectDisplayPose(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  if (gPlacements[obj].graphicWord == GRAPHIC_FREE && gObjects[obj].resourceIndex == -1) return;
  if (SnapsToPose(obj)) {
    Snap(obj);
  } else {
    // The order matters: the step taken feeds the turn rate, and TurnRate reads the altitude just
    // eased.
    float s = EasePosition(obj);
    EaseAltitude(obj);
    EaseHeading(obj, TurnRate(obj, s));
  }
  // The carried aircraft follow their carrier.
  if (IsCarrier(obj)) PlaceAircraftOnDeck(obj);
}
