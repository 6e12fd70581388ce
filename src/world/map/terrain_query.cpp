#include "terrain_query.h"

#include <algorithm>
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

// The resource of a type that can stand for a structure (a bridge, a
// building, a base or a barrier), or null: the first of the structure tests,
// which nearly every object near a point (a unit) fails, and which does not
// depend on the point.
const ResourceRecord* StructureTypeResource(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  bool buildSite = gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
  if (o.resourceIndex == -1 || obj == gTerrainExcludedObject) return nullptr;
  int32_t index = o.resourceIndex;
  if (buildSite && o.buildType > 0 && o.buildType < RESOURCE_SLOTS) index = o.buildType;
  if (index < 0 || index >= RESOURCE_SLOTS) return nullptr;
  const ResourceRecord& r = gResources[index];
  if (r.type != RESOURCE_BRIDGE && r.type != RESOURCE_BUILDING && r.type != RESOURCE_LANDBASE &&
      r.type != RESOURCE_LANDBARRIER)
    return nullptr;
  return &r;
}

// The resource whose footprint the object stands for, or null when the object
// does not count as a structure for the query.
const ResourceRecord* StructureResource(int32_t obj, int32_t tileType) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool buildSite = gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
  // Every test here only reads, so their order changes no answer: the type
  // comes first, as nearly every object near a point is a unit, not a
  // structure.
  const ResourceRecord* type = StructureTypeResource(obj);
  if (!type) return nullptr;
  const ResourceRecord& r = *type;
  // The handler lies on another line of the record than the resource
  // index: read only for the few objects that are structures.
  bool building = o.behaviourHandler == HANDLER_BUILD_BUILDING;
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

// Structures answer before units, each in the walk's order. Both look at the
// same nine cells and only read, so one walk serves both: it keeps the first
// unit that blocks the mover and gives it only when no structure answered by
// the walk's end.
enum class WalkStep { NEXT, ANSWERED, STOP };

WalkStep VisitNearbyObject(int32_t obj, int32_t x, int32_t y, int32_t tileType, bool structures, int32_t mover,
                           int32_t* blocker, int32_t* answer) {
  if (mover != 0 && *blocker == 0 && BlocksMover(obj, mover, x, y)) {
    *blocker = obj;
    if (!structures) return WalkStep::STOP;
  }
  if (!structures) return WalkStep::NEXT;
  const ResourceRecord* r = StructureResource(obj, tileType);
  if (!r) return WalkStep::NEXT;
  int32_t a = StructureAnswer(obj, *r, x, y, tileType);
  if (a < 0) return WalkStep::NEXT;
  NoteHit(obj);
  *answer = a;
  return WalkStep::ANSWERED;
}

int32_t EndOfWalk(int32_t blocker, int32_t tileType) {
  if (blocker == 0) return tileType;
  NoteHit(blocker);
  return TERRAIN_NOPASS;
}

bool StructuresCount() {
  return gTerrainStructureMode == STRUCTURE_MODE_NORMAL || gTerrainStructureMode == STRUCTURE_MODE_BUILD_SITE;
}

int32_t MoverOfQuery() { return gTerrainMover > 0 && gTerrainMover < OBJECT_SLOTS ? gTerrainMover : 0; }

// The walk's columns (or rows) around a coordinate, as StartNearbyWalk takes them.
void WalkLines(int32_t v, int32_t lines[3]) {
  for (int32_t k = 0; k < 3; ++k) lines[k] = (v - OBJECT_GRID_CELL_UNITS + k * OBJECT_GRID_CELL_UNITS) / OBJECT_GRID_CELL_UNITS;
}

// An object of the batch's cells that may answer for some point of its
// rectangle: a unit whose bounds meet it (for a mover), or an object of a
// structure's type. Any other only passes in every walk from the rectangle.
bool MayAnswerInRectangle(int32_t obj, const TerrainBatch& batch) {
  if (batch.mover != 0) {
    const ObjectRecord& o = gObjects[obj];
    // A point inside the bounds lies in the rectangle; without overlap none does.
    if (static_cast<float>(batch.x1) >= o.bounds[0] && static_cast<float>(batch.y1) >= o.bounds[1] &&
        static_cast<float>(batch.x0) <= o.bounds[2] && static_cast<float>(batch.y0) <= o.bounds[3])
      return true;
  }
  return batch.structures && StructureTypeResource(obj) != nullptr;
}

bool BatchModesHold(const TerrainBatch& batch) {
  return batch.offMap == gTerrainOffMapMode && batch.structureMode == gTerrainStructureMode &&
         batch.moverMode == gTerrainMover && batch.excluded == gTerrainExcludedObject;
}

}  // namespace

void StartTerrainBatch(TerrainBatch* batch, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  TerrainBatch& b = *batch;
  b.usable = false;
  b.x0 = std::min(x0, x1);
  b.x1 = std::max(x0, x1);
  b.y0 = std::min(y0, y1);
  b.y1 = std::max(y0, y1);
  b.offMap = gTerrainOffMapMode;
  b.structureMode = gTerrainStructureMode;
  b.moverMode = gTerrainMover;
  b.excluded = gTerrainExcludedObject;
  b.structures = StructuresCount();
  b.mover = MoverOfQuery();
  // Without objects to walk the plain query is the tiles' answer already.
  if ((!b.structures && b.mover == 0) || !gObjectGrid) return;
  // Far outside the map the cell arithmetic could overflow; such points are
  // off the map and walk nothing anyway.
  constexpr int32_t FAR = 1 << 28;
  if (b.x0 < -FAR || b.y0 < -FAR || b.x1 > FAR || b.y1 > FAR) return;
  int32_t first[3], last[3];
  WalkLines(b.x0, first);
  WalkLines(b.x1, last);
  b.column0 = first[0];
  b.columns = last[2] - first[0] + 1;
  WalkLines(b.y0, first);
  WalkLines(b.y1, last);
  b.row0 = first[0];
  b.rows = last[2] - first[0] + 1;
  if (b.columns * b.rows > TERRAIN_BATCH_CELLS) return;
  int32_t kept = 0;
  for (int32_t cell = 0; cell < b.columns * b.rows; ++cell) {
    b.cellStart[cell] = kept;
    int32_t slot = GetObjectGridHeadOfCell(b.column0 + cell % b.columns, b.row0 + cell / b.columns);
    // The cell's list as NextNearbyObject follows it.
    for (int32_t steps = 0; slot > 0 && slot < OBJECT_SLOTS && steps <= OBJECT_SLOTS; ++steps) {
      if (MayAnswerInRectangle(slot, b)) {
        if (kept == TERRAIN_BATCH_OBJECTS) return;
        b.objects[kept++] = static_cast<int16_t>(slot);
      }
      slot = ObjectGridNext(slot);
    }
  }
  b.cellStart[b.columns * b.rows] = kept;
  b.usable = true;
}

int32_t BatchTerrainTypeAt(const TerrainBatch& batch, int32_t x, int32_t y) {
  if (!batch.usable || x < batch.x0 || x > batch.x1 || y < batch.y0 || y > batch.y1 || !BatchModesHold(batch))
    return GetTerrainTypeAt(x, y);
  gTerrainHit = 0;
  if (!IsPointOnMap(x, y)) return gTerrainOffMapMode;
  const int32_t tileType = TileTerrainTypeAt(x, y);
  int32_t columns[3], rows[3];
  WalkLines(x, columns);
  WalkLines(y, rows);
  int32_t blocker = 0, answer = 0;
  for (int32_t row : rows)
    for (int32_t column : columns) {
      const int32_t cell = (row - batch.row0) * batch.columns + (column - batch.column0);
      for (int32_t i = batch.cellStart[cell]; i < batch.cellStart[cell + 1]; ++i) {
        WalkStep step = VisitNearbyObject(batch.objects[i], x, y, tileType, batch.structures, batch.mover, &blocker,
                                          &answer);
        if (step == WalkStep::ANSWERED) return answer;
        if (step == WalkStep::STOP) return EndOfWalk(blocker, tileType);
      }
    }
  return EndOfWalk(blocker, tileType);
}

int32_t GetTerrainTypeAt(int32_t x, int32_t y) {
  gTerrainHit = 0;
  if (!IsPointOnMap(x, y)) return gTerrainOffMapMode;
  int32_t tileType = TileTerrainTypeAt(x, y);
  const bool structures = StructuresCount();
  const int32_t mover = MoverOfQuery();
  // Without an object grid the walk below meets nothing.
  if ((!structures && mover == 0) || !gObjectGrid) return tileType;
  int32_t blocker = 0, answer = 0;
  NearbyWalk walk;
  StartNearbyWalk(&walk, x, y, -OBJECT_GRID_CELL_UNITS);
  for (int32_t obj = NextNearbyObject(&walk); obj > 0; obj = NextNearbyObject(&walk)) {
    WalkStep step = VisitNearbyObject(obj, x, y, tileType, structures, mover, &blocker, &answer);
    if (step == WalkStep::ANSWERED) return answer;
    if (step == WalkStep::STOP) break;
  }
  return EndOfWalk(blocker, tileType);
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

