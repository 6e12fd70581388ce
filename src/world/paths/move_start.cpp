// Move start: planning a path for a unit whose straight line is blocked, and
// moving a goal the unit cannot stand on to ground it can.
#include <algorithm>
#include <cmath>

#include "net/net_services.h"
#include "platform/angles.h"
#include "world/behaviour_table.h"
#include "line_tests.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "pass_grid.h"
#include "path_following.h"
#include "path_search.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t SEA_MEDIUM = 2;
constexpr int32_t ARMOR_CLIMBING_INFANTRY = 37;
constexpr int32_t ARMOR_LANDING_CRAFT = 4;
constexpr float POOR_GROUND_FACTOR = 0.15f;
constexpr float PROBE_STEP = 32.0f;

bool IsAircraftKind(const ObjectRecord& o) { return o.homeBehaviour == 1 || o.homeBehaviour == 2; }

const ResourceRecord* ResourceOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

int32_t MapUnitsWide() { return static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS); }
int32_t MapUnitsHigh() { return static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS); }

bool IsOutsideMap(float x, float y) {
  return !(x >= 0.0f && y >= 0.0f && x < static_cast<float>(MapUnitsWide()) && y < static_cast<float>(MapUnitsHigh()));
}

float GroundFactor(const ResourceRecord& r, int32_t x, int32_t y) {
  int32_t t = GetTerrainTypeAt(x, y);
  return t >= 0 && t < TERRAIN_TYPES ? r.terrainFactors[t] : 0.0f;
}

bool PassCellOpen(int32_t x, int32_t y) { return IsPassCellBlocked(x, y) == 0; }

// The target point and the destination follow a moved goal only where they
// named the old one.
void MoveGoalFields(ObjectRecord& o, int32_t oldX, int32_t oldY, int32_t x, int32_t y) {
  if (o.targetX == oldX && o.targetY == oldY) {
    o.targetX = x;
    o.targetY = y;
  }
  if (o.destinationX == oldX && o.destinationY == oldY) {
    o.destinationX = x;
    o.destinationY = y;
  }
}

// Probes from the goal toward the start, 32 units apart, while short of the
// start; the second that counts becomes the goal (true). With needOpenBefore
// a probe counts only when the pass cell of the one before it is open.
bool ProbeTowardStart(const ResourceRecord& r, int32_t x0, int32_t y0, int32_t* x1, int32_t* y1,
                      bool needOpenBefore) {
  float dx = static_cast<float>(x0 - *x1), dy = static_cast<float>(y0 - *y1);
  float distance = std::sqrt(dx * dx + dy * dy);
  if (distance <= 0.0f) return false;
  float ux = dx / distance, uy = dy / distance;
  int32_t found = 0, beforeX = *x1, beforeY = *y1;
  for (float covered = PROBE_STEP; covered < distance; covered += PROBE_STEP) {
    int32_t px = TruncateWorldUnits(static_cast<float>(*x1) + ux * covered);
    int32_t py = TruncateWorldUnits(static_cast<float>(*y1) + uy * covered);
    bool counts = GroundFactor(r, px, py) > POOR_GROUND_FACTOR && (!needOpenBefore || PassCellOpen(beforeX, beforeY));
    beforeX = px;
    beforeY = py;
    if (counts && ++found == 2) {
      *x1 = px;
      *y1 = py;
      return true;
    }
  }
  return false;
}

int32_t Plan(int32_t obj, float x0, float y0, float x1, float y1, float* wx, float* wy, int32_t medium) {
  if (!IsValidSlot(obj) || obj < gLodgmentCount) return 0;
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (p.state != 0 || !(o.speed > 0.0f) || p.altitude > 1 || IsAircraftKind(o)) return 0;
  const ResourceRecord* r = ResourceOf(obj);
  bool sea = medium == SEA_MEDIUM;
  gTerrainOffMapMode = o.counted && !sea && !(r && r->type == RESOURCE_SUPPLY) ? 1 : 0;
  if (RunsBehaviour(obj, ENGAGE_NEARBY_ENEMIES) || IsOutsideMap(x0, y0)) return 0;
  if (IsRouteBlockedForUnit(obj, x0, y0, x1, y1) == 0) return 0;
  o.pathState = 0;
  int32_t gx = TruncateWorldUnits(x1), gy = TruncateWorldUnits(y1);
  int32_t armor = r ? r->armor : 0;
  if (armor == ARMOR_CLIMBING_INFANTRY) {
    int32_t c = PassClass(GetTerrainTypeAt(gx, gy));
    if (c == PASS_WATER || c == PASS_CLIFF) return 0;
  }
  if (sea) {
    gPathSeaSearch = 1;
    int32_t t = GetTerrainTypeAt(gx, gy);
    if (t != TERRAIN_PASSABLE && t != TERRAIN_OCEAN) {
      const bool landing = armor == ARMOR_LANDING_CRAFT;
      // Other ships are refused a goal on other water (a river, a stream);
      // one on ground they cannot sail (a point on land, a beach) takes the
      // open water nearest it, as the landing craft's does: refused, a ship
      // sent at a building ashore would grope along the coast for ever.
      if (!landing && (r == nullptr || GroundFactor(*r, gx, gy) > POOR_GROUND_FACTOR)) return 0;
      int32_t wxOpen = gx, wyOpen = gy;
      if (!FindNearestOpenWater(gx, gy, &wxOpen, &wyOpen) && !landing) return 0;
      if (landing) o.landingHeading = AngleFromDelta(wxOpen - gx, wyOpen - gy);
      MoveGoalFields(o, gx, gy, wxOpen, wyOpen);
      gx = wxOpen;
      gy = wyOpen;
    }
  }
  int32_t ax = gx, ay = gy;
  if (AdjustDestination(obj, TruncateWorldUnits(x0), TruncateWorldUnits(y0), &ax, &ay) == 1) {
    MoveGoalFields(o, gx, gy, ax, ay);
    gx = ax;
    gy = ay;
  }
  int32_t answer = FindBestPath(TruncateWorldUnits(x0), TruncateWorldUnits(y0), gx, gy);
  if (answer < 1) return 0;
  *wx = static_cast<float>(gFirstWaypointX);
  *wy = static_cast<float>(gFirstWaypointY);
  if (gNetMode == 0) o.turnSlowdown = 1;
  o.pathWait = 0;
  if (gLastStoredPath < 0 && gLastPathRequest > 0) {
    o.pathWait = 1;
    o.pathState = -gLastPathRequest;
  } else {
    o.pathState = gLastStoredPath + 1;
  }
  return answer;
}

}  // namespace

int32_t PlanPathForObject(int32_t obj, float x0, float y0, float x1, float y1, float* wx, float* wy, int32_t medium) {
  gPathSeaSearch = 0;
  int32_t offMap = gTerrainOffMapMode;
  int32_t answer = Plan(obj, x0, y0, x1, y1, wx, wy, medium);
  gTerrainOffMapMode = offMap;
  return answer;
}

int32_t AdjustDestination(int32_t obj, int32_t x0, int32_t y0, int32_t* x1, int32_t* y1) {
  if (!gPassGrid || !IsValidSlot(obj)) return 0;
  const ResourceRecord* r = ResourceOf(obj);
  if (!r) return 0;
  int32_t cx = std::clamp(*x1 / PASS_CELL_UNITS, 0, gPassGridWidth - 1);
  int32_t cy = std::clamp(*y1 / PASS_CELL_UNITS, 0, gPassGridHeight - 1);
  if (PassCellAt(cx, cy) == 0) {
    int32_t mx = *x1, my = *y1;
    // A mended fault: the first open cell of the fixed order may lie in an
    // area the unit cannot reach (across a river from a stand-off point on
    // the water), and the attack or move would be dropped without a word.
    if (FindReachableOpenCell(x0, y0, &mx, &my)) {
      *x1 = mx;
      *y1 = my;
      return 1;
    }
  }
  if (GroundFactor(*r, *x1, *y1) <= POOR_GROUND_FACTOR) return ProbeTowardStart(*r, x0, y0, x1, y1, false) ? 1 : 0;
  x0 = std::clamp(x0, 0, std::max(0, MapUnitsWide() - 1));
  y0 = std::clamp(y0, 0, std::max(0, MapUnitsHigh() - 1));
  *x1 = std::clamp(*x1, 0, std::max(0, MapUnitsWide() - 1));
  *y1 = std::clamp(*y1, 0, std::max(0, MapUnitsHigh() - 1));
  if (!PassCellOpen(x0, y0)) return 0;
  if (PassCellOpen(*x1, *y1)) return 1;
  ProbeTowardStart(*r, x0, y0, x1, y1, true);
  return 1;
}

int32_t StartPathMove(int32_t obj, int32_t x, int32_t y) {
  if (!IsValidSlot(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (p.altitude >= 2 || IsAircraftKind(o) || p.side == SIDE_NEUTRAL) return 0;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  bool blocked = o.medium == SEA_MEDIUM ? IsRouteBlockedForUnit(obj, p.x, p.y, fx, fy) != 0
                                        : IsDirectLineBlocked(p.x, p.y, fx, fy) != 0;
  if (!blocked) return 0;
  float wx = 0.0f, wy = 0.0f;
  int32_t cell = PlanPathForObject(obj, p.x, p.y, fx, fy, &wx, &wy, o.medium);
  if (cell <= 0) return 0;
  o.pathCell = cell;
  o.nextWaypointX = TruncateWorldUnits(wx);
  o.nextWaypointY = TruncateWorldUnits(wy);
  if (!RunsBehaviour(obj, FOLLOW_PATH_BEHAVIOUR)) o.savedHandler = o.behaviourHandler;
  InstallBehaviourHandler(obj, HandlerIdOf(FOLLOW_PATH_BEHAVIOUR));
  return 1;
}

bool VadaCanPlanPath(int32_t object, int32_t x, int32_t y) {
  if (!IsValidSlot(object)) return false;
  const PlacementRecord& p = gPlacements[object];
  float wx = 0.0f, wy = 0.0f;
  return PlanPathForObject(object, p.x, p.y, static_cast<float>(x), static_cast<float>(y), &wx, &wy,
                           gObjects[object].medium) > 0;
}
