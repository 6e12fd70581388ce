// The two terrain searches of the shore: the nearest open water from a point
// (landing craft, boarding, path planning, naval sites) and the way a
// shoreside building faces (land behind it, open sea in front).
#include <cmath>

#include "platform/angles.h"
#include "build_sites.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_following.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"

// Quarter turn 0 to 3 found by the last FindShoreOrientation call, or -1 when that call found
// none.
int32_t gShoreOrientation = -1;
// Nonzero lets the water rays run on across impassable terrain instead of ending there.
int32_t gOpenWaterPassThrough;

namespace {

constexpr int32_t WATER_RAYS = 32;
// Angles count 4096 to a full turn, so 32 rays of 128 cover the circle evenly.
constexpr int32_t WATER_RAY_ANGLE = 128;
constexpr int32_t WATER_RAY_STEP = 24;
constexpr int32_t WATER_SEARCH_LIMIT = 4096;
constexpr int32_t WATER_CLEAR_RADIUS = 64;

constexpr int32_t SHORE_ORIENTATIONS = 4;
constexpr int32_t SHORE_LAND_FIRST = 512;
constexpr int32_t SHORE_QUARTER = 1024;
constexpr int32_t SHORE_LAND_POINT = 96;
constexpr int32_t SHORE_DRY_STEP = 4;
constexpr int32_t SHORE_SEA_FIRST = 20;
constexpr int32_t SHORE_SEA_STEP = 32;
constexpr int32_t SHORE_SEA_LAST = 372;
// Straight away from the land direction (2048, half a turn) and 256 units, or 22.5 degrees, to
// either side.
constexpr int32_t kSeaRays[3] = {1792, 2048, 2304};

bool IsWaterType(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }

// The whole-unit point d along the angle from (x, y).
void PointAlong(int32_t x, int32_t y, int32_t angle, int32_t d, int32_t* px, int32_t* py) {
  // The mask wraps sums beyond a full turn. Sine is negated because map y grows downward: angle
  // 1024 at distance 96 gives (x, y - 96).
  float a = AngleToRadians(angle & 4095);
  *px = x + static_cast<int32_t>(std::cos(a) * static_cast<float>(d));
  *py = y + static_cast<int32_t>(-std::sin(a) * static_cast<float>(d));
}

int32_t TerrainAlong(int32_t x, int32_t y, int32_t angle, int32_t d) {
  int32_t px, py;
  PointAlong(x, y, angle, d, &px, &py);
  return GetTerrainTypeAt(px, py);
}

bool IsOpenWaterPoint(int32_t x, int32_t y) {
  int32_t a = 0, b = 0;
  GetTileTerrainTypes(x, y, &a, &b);
  // Both terrain types of the tile must be ocean, so a shore tile, river or stream does not count
  // as open water.
  if (a != TERRAIN_OCEAN || b != TERRAIN_OCEAN) return false;
  if (IsPassCellBlocked(x, y)) return false;
  return IsPointBlocked(x, y, WATER_CLEAR_RADIUS, -1) == 0;
}

bool OrientationFits(int32_t x, int32_t y, int32_t k) {
  // The land directions are the four diagonals. For k = 0 land lies at 512 and the sea rays at
  // 2304, 2560 and 2816.
  int32_t land = SHORE_LAND_FIRST + SHORE_QUARTER * k;
  int32_t behind = TerrainAlong(x, y, land, SHORE_LAND_POINT);
  // Only the far land point must also be passable; the nearer ones, 4 to 92 units out, need only
  // be dry.
  if (IsWaterType(behind) || behind == TERRAIN_NOPASS) return false;
  for (int32_t d = SHORE_DRY_STEP; d < SHORE_LAND_POINT; d += SHORE_DRY_STEP)
    if (IsWaterType(TerrainAlong(x, y, land, d))) return false;
  for (int32_t ray : kSeaRays)
    for (int32_t d = SHORE_SEA_FIRST; d <= SHORE_SEA_LAST; d += SHORE_SEA_STEP)
      if (TerrainAlong(x, y, land + ray, d) != TERRAIN_OCEAN) return false;
  return true;
}

}  // namespace

int32_t FindNearestOpenWater(int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
  TerrainModeScope scope;
  gTerrainOffMapMode = 0;
  // The best distance is also the loop limit of each later ray. After a find at 240, the other
  // rays stop at 216.
  int32_t best = WATER_SEARCH_LIMIT, bestX = 0, bestY = 0;
  bool found = false;
  for (int32_t ray = 0; ray < WATER_RAYS; ++ray) {
    int32_t angle = ray * WATER_RAY_ANGLE;
    // Only nearer than the best so far: an equal distance keeps the earlier ray.
    for (int32_t d = 0; d < best; d += WATER_RAY_STEP) {
      int32_t px, py;
      PointAlong(x, y, angle, d, &px, &py);
      // Ends this ray only, so water beyond a barrier can still be found from another direction.
      if (!gOpenWaterPassThrough && GetTerrainTypeAt(px, py) == TERRAIN_NOPASS) break;
      if (IsOpenWaterPoint(px, py)) {
        best = d;
        bestX = px;
        bestY = py;
        found = true;
        break;
      }
    }
  }
  // The outputs are left untouched when no water was found.
  if (!found) return 0;
  *outX = bestX;
  *outY = bestY;
  return 1;
}

bool FindShoreOrientation(int32_t x, int32_t y) {
  for (int32_t k = 0; k < SHORE_ORIENTATIONS; ++k) {
    if (OrientationFits(x, y, k)) {
      gShoreOrientation = k;
      return true;
    }
  }
  // Clears the facing of an earlier search, so that a failed one leaves no stale result.
  gShoreOrientation = -1;
  return false;
}
