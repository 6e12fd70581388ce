#include "terrain_query.h"

#include <cmath>

#include "net/net_services.h"
#include "world/behaviour_table.h"
#include "map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "structure_footprint.h"
#include "terrain_types.h"
#include "tile_store.h"
#include "world/unit_queries.h"

int32_t gTerrainOffMapMode;
int32_t gTerrainStructureMode;
int32_t gTerrainMover;
int32_t gTerrainExcludedObject;
int32_t gTerrainHit;
int32_t gLastTerrainObject;

TerrainModeScope::TerrainModeScope()
    : offMap(gTerrainOffMapMode),
      structure(gTerrainStructureMode),
      mover(gTerrainMover),
      excluded(gTerrainExcludedObject) {}

TerrainModeScope::~TerrainModeScope() {
  gTerrainOffMapMode = offMap;
  gTerrainStructureMode = structure;
  gTerrainMover = mover;
  gTerrainExcludedObject = excluded;
}

namespace {

constexpr int32_t MOVER_HEADING_WINDOW = 32;
constexpr int32_t SNOW_TILESET = 2;

bool IsFootprintArmor(int32_t armor) { return armor == 0 || armor == 30 || armor == 32 || armor == 91; }

bool IsWaterUnderBridge(int32_t tileType) {
  return tileType == TERRAIN_OCEAN || tileType == TERRAIN_RIVER || tileType == TERRAIN_STREAM ||
         tileType == TERRAIN_NOPASS;
}

// The resource whose footprint the object stands for, or null when the object
// does not count as a structure for the query.
const ResourceRecord* StructureResource(int32_t obj, int32_t tileType) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool buildSite = gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
  bool building = o.behaviourHandler == HANDLER_BUILD_BUILDING;
  if (o.resourceIndex == -1 || obj == gTerrainExcludedObject) return nullptr;
  int32_t index = o.resourceIndex;
  if (buildSite && o.buildType > 0 && o.buildType < RESOURCE_SLOTS) index = o.buildType;
  if (index < 0 || index >= RESOURCE_SLOTS) return nullptr;
  const ResourceRecord& r = gResources[index];
  // Every test here only reads, so their order changes no answer: the type
  // comes first, as nearly every object near a point is a unit, not a
  // structure.
  if (r.type != RESOURCE_BRIDGE && r.type != RESOURCE_BUILDING && r.type != RESOURCE_LANDBASE &&
      r.type != RESOURCE_LANDBARRIER)
    return nullptr;
  if (o.detonationTicks != 0 || p.side == SIDE_NEUTRAL) return nullptr;
  if (!buildSite && building) return nullptr;
  if (p.state != 0 && r.type != RESOURCE_LANDBARRIER && !(buildSite && building)) return nullptr;
  bool hasPicture = r.image.pixels != nullptr || r.directionCount > 0;
  if (!hasPicture && !(buildSite && building)) return nullptr;
  if (!IsFootprintArmor(r.armor)) return nullptr;
  if (r.type == RESOURCE_BRIDGE) return IsWaterUnderBridge(tileType) ? &r : nullptr;
  bool structure = r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE || r.type == RESOURCE_LANDBARRIER;
  return structure ? &r : nullptr;
}

int32_t CoveredGroundType(const ResourceRecord& r, int32_t tileType) {
  if (r.type == RESOURCE_BRIDGE) return TERRAIN_PAVEMENT;
  if (tileType == TERRAIN_OCEAN) return TERRAIN_NOPASS;
  return gTileSet == SNOW_TILESET ? TERRAIN_HARD_SNOW : TERRAIN_HARD_DIRT;
}

// The answer a structure's footprint gives at the point, or -1 when it gives none.
int32_t StructureAnswer(int32_t obj, const ResourceRecord& r, int32_t x, int32_t y, int32_t tileType) {
  FootprintPoint at;
  if (!FootprintContains(obj, r, x, y, &at)) return -1;
  bool buildSite = gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
  bool companionCovers = ImageCoversPoint(r.companionImage, at);
  if (ImageCoversPoint(r.image, at) && !(buildSite && companionCovers)) return CoveredGroundType(r, tileType);
  if (r.type != RESOURCE_BRIDGE && r.companionImage.pixels) {
    bool marked = (ImagePixelAt(r.companionImage, at) & 0x8000) != 0;
    if (marked || (buildSite && companionCovers)) return TERRAIN_NOPASS;
  }
  return -1;
}

int32_t HeadingDistance(int32_t a, int32_t b) {
  int32_t d = (a - b) & 4095;
  return d > 2048 ? 4096 - d : d;
}

bool IsStandingStill(const ObjectRecord& o) { return o.velocityX == 0.0f && o.velocityY == 0.0f; }

bool HasResource(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS;
}

bool BothInfantry(int32_t a, int32_t b) { return HasResource(a) && HasResource(b) && IsInfantry(a) && IsInfantry(b); }

bool BlocksMover(int32_t obj, int32_t mover, int32_t x, int32_t y) {
  const ObjectRecord& o = gObjects[obj];
  const ObjectRecord& m = gObjects[mover];
  const PlacementRecord& p = gPlacements[obj];
  // Every test here only reads, so their order changes no answer: whether
  // the point lies in the object's bounds comes first, as it rules out
  // nearly every object of the nine cells.
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (!(fx >= o.bounds[0] && fy >= o.bounds[1] && fx <= o.bounds[2] && fy <= o.bounds[3])) return false;
  if (o.resourceIndex == -1 || obj == mover || obj == m.carrier - 1) return false;
  if (BothInfantry(obj, mover)) return false;
  if (p.altitude != 0) return false;
  bool still = IsStandingStill(o);
  if (gNetMode != 0 && o.ownerPlayer == m.ownerPlayer && !still) return false;
  if ((o.flags & OBJ_FLAG_STEALTHY) && o.smokeCounter == 0) return false;
  if (o.detonationTicks != 0 || o.carrier != 0) return false;
  if (obj == m.target || obj == m.replacedBy) return false;
  if (!still && HeadingDistance(p.heading, gPlacements[mover].heading) <= MOVER_HEADING_WINDOW) return false;
  return IsCombatUnit(obj) != 0;
}

void NoteHit(int32_t obj) {
  gTerrainHit = 1;
  gLastTerrainObject = obj;
}

}  // namespace

int32_t GetTerrainTypeAt(int32_t x, int32_t y) {
  gTerrainHit = 0;
  if (!IsPointOnMap(x, y)) return gTerrainOffMapMode;
  int32_t tileType = TileTerrainTypeAt(x, y);
  const bool structures =
      gTerrainStructureMode == STRUCTURE_MODE_NORMAL || gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
  const int32_t mover = gTerrainMover > 0 && gTerrainMover < OBJECT_SLOTS ? gTerrainMover : 0;
  // Without an object grid the walk below meets nothing.
  if ((!structures && mover == 0) || !gObjectGrid) return tileType;
  // Structures answer before units, each in the walk's order. Both look at
  // the same nine cells and only read, so one walk serves both: it keeps the
  // first unit that blocks the mover and gives it only when no structure
  // answered by the walk's end.
  int32_t blocker = 0;
  NearbyWalk walk;
  StartNearbyWalk(&walk, x, y, -OBJECT_GRID_CELL_UNITS);
  for (int32_t obj = NextNearbyObject(&walk); obj > 0; obj = NextNearbyObject(&walk)) {
    if (mover != 0 && blocker == 0 && BlocksMover(obj, mover, x, y)) {
      blocker = obj;
      if (!structures) break;
    }
    if (!structures) continue;
    const ResourceRecord* r = StructureResource(obj, tileType);
    if (!r) continue;
    int32_t answer = StructureAnswer(obj, *r, x, y, tileType);
    if (answer < 0) continue;
    NoteHit(obj);
    return answer;
  }
  if (blocker != 0) {
    NoteHit(blocker);
    return TERRAIN_NOPASS;
  }
  return tileType;
}

int32_t GetTerrainTypeAtPoint(int32_t x, int32_t y) { return GetTerrainTypeAt(x, y); }

void GetTileTerrainTypes(int32_t x, int32_t y, int32_t* a, int32_t* b) {
  if (!IsPointOnMap(x, y)) {
    *a = *b = gTerrainOffMapMode;
    return;
  }
  const TileRecord* tile = TileAt(x, y);
  *a = tile ? TerrainTypeA(*tile) : 0;
  *b = tile ? TerrainTypeB(*tile) : 0;
  if (*b == 0) *b = *a;
}

int32_t FindTerrainChangeOnLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
  int64_t length = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (length < 9) return GetTerrainTypeAt(x1, y1);
  int32_t first = GetTerrainTypeAt(x0, y0);
  // 24.8 fixed point, 8 units per step.
  int64_t stepX = dx * 256 * 8 / length, stepY = dy * 256 * 8 / length;
  int64_t fx = static_cast<int64_t>(x0) * 256, fy = static_cast<int64_t>(y0) * 256;
  for (int64_t along = 8; along < length; along += 8) {
    fx += stepX;
    fy += stepY;
    int32_t type = GetTerrainTypeAt(static_cast<int32_t>(fx >> 8), static_cast<int32_t>(fy >> 8));
    if (type != first) return type;
  }
  return GetTerrainTypeAt(x1, y1);
}

int32_t GetMapHeightAt(int32_t x, int32_t y) {
  if (!gHeightGrid) return 0;
  int64_t cx = x / 32 + (x % 32 > 15 ? 1 : 0);
  int64_t cy = y / 32 + (y % 32 > 15 ? 1 : 0);
  int64_t across = static_cast<int64_t>(gMapWidth) * HEIGHTS_PER_CELL;
  int64_t down = static_cast<int64_t>(gMapHeight) * HEIGHTS_PER_CELL;
  if (cx < 0 || cy < 0 || cx >= across || cy >= down) return 0;
  return gHeightGrid[cy * across + cx];
}
