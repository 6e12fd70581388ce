// The turret link that turns toward the target, and the path allowance of
// moving behaviours.
#include <cstdlib>

#include "units/motion/heading_control.h"
#include "units/unit_services.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"

namespace {

// Turns a unit's linked turret a limited step per call and rations how often a moving unit may
// plan a path. Both functions keep their state in the object and placement records, so progress
// carries over from one call to the next.
constexpr int32_t TURRET_STEP = 64;
constexpr int32_t TURRET_STEP_HIGH_TARGET = 128;
constexpr int32_t ROTATING_LINK = 256;
constexpr int32_t PATH_MARGIN = 10;

// The turret sub-object of a unit whose weapon sits on its first link; -1 none.
int32_t TurretLink(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  if (o.resourceIndex < 0 || o.resourceIndex >= gResourceCount) return -1;
  if (gResources[o.resourceIndex].rotateLink != ROTATING_LINK || o.linkCount < 1) return -1;
  int32_t link = o.links[0];
  return IsValidSlot(link) && link != obj ? link : -1;
}

}  // namespace

// Answers 1 when the turret moved and 0 when there is none or it is already aligned. With
// placeOnly 0 the turret takes over the unit's own desired heading; otherwise it aims from the
// unit's position at its target point.
int32_t RotateTurretToTarget(int32_t obj, int32_t placeOnly) {
  if (!IsValidSlot(obj)) return 0;
  int32_t link = TurretLink(obj);
  if (link < 0) return 0;
  const ObjectRecord& o = gObjects[obj];
  PlacementRecord& t = gPlacements[link];
  if (placeOnly == 0) {
    t.desiredHeading = gPlacements[obj].desiredHeading;
    GetHeadingError(link);
  } else {
    SetDesiredHeading(link, static_cast<float>(o.targetX) - gPlacements[obj].x,
                      static_cast<float>(o.targetY) - gPlacements[obj].y);
  }
  int32_t error = t.desiredHeading - t.heading;
  if (error == 0) return 0;
  bool highTarget = IsValidSlot(o.target) && gObjects[o.target].resourceIndex != -1 && gPlacements[o.target].altitude > 10;
  int32_t step = highTarget ? TURRET_STEP_HIGH_TARGET : TURRET_STEP;
  // The last step shrinks to the remaining error, so the turret doesn't swing past: an error of 40
  // turns 40, while 200 turns 64, or 128 against a high target.
  if (std::abs(error) < step) step = std::abs(error);
  t.heading = static_cast<int16_t>(NormaliseHeading(t.heading + (error > 0 ? step : -step)));
  return 1;
}

int32_t TakePathAllowance(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  // Formation members keep station instead of planning paths.
  if (o.formationId != 0 && o.formationRank > 1) return 0;
  // A negative allowance is a waiting time: from -3, three calls are refused while it climbs to 0,
  // and 0 itself still grants nothing.
  if (o.pathAllowance < 0) {
    ++o.pathAllowance;
    return 0;
  }
  const PlacementRecord& p = gPlacements[obj];
  if (IsObjectOutsideMap(obj, PATH_MARGIN) || p.altitude != 0 || p.state == 7 || IsAircraft(obj) ||
      o.contactObject != 0 || o.maxSpeed < 0.5f || o.pathAllowance <= 0)
    return 0;
  // Charged only after every test has passed, so a refusal here costs nothing.
  --o.pathAllowance;
  return 1;
}
