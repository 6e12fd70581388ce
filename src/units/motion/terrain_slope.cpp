/*
 * Samples the map around a unit to tilt and pace it on slopes, and to find terrain that its hull
 * would run into. FollowTerrainSlope compares the height under the unit with heights 48 units
 * ahead and to the side, then writes pitch and bank and scales the caller's velocity. The two
 * probes share SweepHull, which draws lines across the hull's path from the far end back toward
 * the unit and differ only in the scale they pass.
 */
#include "terrain_slope.h"

#include <cmath>

#include "platform/angles.h"
#include "render/view_transform.h"
#include "world/behaviour_table.h"
#include "proximity.h"
#include "units/unit_classes.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t ARMOR_INFANTRY = 1;
constexpr int32_t PROBE_REACH = 48;
constexpr float SLOPE_SPEED_SCALE = 0.00787402f;  // 1 / 127
constexpr int32_t PROBE_ROWS = 8;
constexpr int32_t PROBE_COLUMNS = 3;

int32_t HeightAlong(int32_t unit, int32_t heading) {
  const PlacementRecord& p = gPlacements[unit];
  float radians = AngleToRadians(WrapAngle(heading));
  int32_t ox = TruncateWorldUnits(std::cos(radians) * static_cast<float>(PROBE_REACH));
  int32_t oy = TruncateWorldUnits(-std::sin(radians) * static_cast<float>(PROBE_REACH));
  int32_t x = TruncateWorldUnits(p.x), y = TruncateWorldUnits(p.y);
  // A position from a save or a peer far off every map has no ground there.
  if (x == WORLD_UNITS_FAR_OUTSIDE || y == WORLD_UNITS_FAR_OUTSIDE) return 0;
  return GetMapHeightAt(x + ox, y + oy);
}

// Flat ground and rises of 48 or more in either direction both answer false, so the accepted range
// is 1 to 47 up or down.
bool IsSlope(int32_t rise) { return rise != 0 && rise > -SLOPE_STEP && rise < SLOPE_STEP; }

struct Offset {
  float x, y;
};

// An offset of the given length along an angle, through the view transform
// with all angles 0, as the hull probes have always taken it.
Offset ProbeOffset(int32_t angle, float length) {
  float radians = AngleToRadians(WrapAngle(angle));
  float x = std::cos(radians) * length, y = -std::sin(radians) * length, z = 0.0f;
  TransformOffsetToView(&x, &y, &z, 0, 0, 0);
  return {x, y};
}

int32_t SweepHull(int32_t unit, int32_t heading, int32_t x, int32_t y, float scale) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r) return TERRAIN_PASSABLE;
  const ObjectRecord& o = gObjects[unit];
  float s = o.speed * scale;
  Offset front = ProbeOffset(heading, s + o.length);
  // A quarter turn from the heading gives the sideways direction. With width 30 and scale 1 the
  // step is 10, so the three lines of a row reach 0, 10 and 20 to both sides.
  Offset across = ProbeOffset(heading + 1024, scale * o.width / 3.0f);
  // With length 40 and scaled speed 8 the first row lies 48 ahead and the step back is 6.625, so
  // the eighth row lies about 1.6 ahead of (x, y). The sweep does not reach behind that point.
  Offset back = ProbeOffset(heading + 2048, (o.length / 8.0f + o.length + s) / 8.0f);
  float rowX = static_cast<float>(x) + front.x, rowY = static_cast<float>(y) + front.y;
  int32_t t = TERRAIN_PASSABLE;
  for (int32_t row = 0; row < PROBE_ROWS; ++row) {
    for (int32_t k = 0; k < PROBE_COLUMNS; ++k) {
      float kx = across.x * static_cast<float>(k), ky = across.y * static_cast<float>(k);
      t = FindTerrainChangeOnLine(TruncateWorldUnits(rowX + kx), TruncateWorldUnits(rowY + ky),
                                  TruncateWorldUnits(rowX - kx), TruncateWorldUnits(rowY - ky));
      // The range test guards the factor table; a class outside it cannot block and the sweep goes
      // on.
      if (t >= 0 && t < TERRAIN_TYPES && r->terrainFactors[t] <= 0.0f) return t;
    }
    rowX += back.x;
    rowY += back.y;
  }
  return t;
}

}  // namespace

void FollowTerrainSlope(int32_t unit, float* vx, float* vy) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r) return;
  PlacementRecord& p = gPlacements[unit];
  if (p.altitude > 0 || p.side == SIDE_NEUTRAL || RunsBehaviour(unit, RUN_PARTICLE_SCRIPT)) return;
  // This must run before groundHeight is read, or the rises would be measured from the height of
  // an earlier position.
  UpdateGroundHeight(unit);
  int32_t g = gObjects[unit].groundHeight;
  int32_t ahead = HeightAlong(unit, p.heading) - g;
  if (IsSlope(ahead)) {
    // Infantry keep upright but still feel the slope in their speed.
    if (r->armor != ARMOR_INFANTRY) p.pitch = static_cast<int16_t>(AngleFromVector(48.0f, static_cast<float>(ahead / 3)));
    // A rise of 20 gives 107/127, about 0.84 of the speed, and a drop of 20 gives about 1.16. The
    // velocity is scaled in place, so a second call on the same vector would apply the factor
    // again.
    float factor = static_cast<float>(127 - ahead) * SLOPE_SPEED_SCALE;
    *vx *= factor;
    *vy *= factor;
  } else {
    p.pitch = 0;
  }
  // The sideways sample lies a quarter turn from the heading and affects bank alone, not speed.
  int32_t aside = HeightAlong(unit, p.heading + 1024) - g;
  if (p.altitude < 1 && IsSlope(aside)) p.bank = static_cast<int16_t>(AngleFromVector(48.0f, static_cast<float>(aside / 4)));
  else p.bank = 0;
}

int32_t ProbeHullTerrain(int32_t unit, int32_t heading, int32_t x, int32_t y) {
  return SweepHull(unit, heading, x, y, 1.0f);
}

int32_t ProbeTerrainAhead(int32_t unit, int32_t heading, int32_t x, int32_t y) {
  // The factor 1.2 stretches the look-ahead by speed and the sideways reach, not the hull length:
  // speed 10 counts as 12.
  return SweepHull(unit, heading, x, y, 1.2f);
}
