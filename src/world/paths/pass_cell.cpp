// The pass grid's cells: the ground under a cell and its neighbours, read
// through the structure footprints, decides which ways out are open.
#include <algorithm>
#include <vector>

#include "world/behaviour_table.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "pass_grid.h"
#include "world/map/structure_footprint.h"
#include "world/map/terrain_types.h"
#include "world/objects/world_units.h"

namespace {

// The pass grid's structure walk looks at the cells from 161 units before the
// point, unlike the terrain query's 160.
constexpr int32_t PASS_WALK_FIRST = -161;

bool IsStandingStructure(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  return gPlacements[obj].state == 0 || o.behaviourHandler == HANDLER_BUILD_BUILDING;
}

bool IsWaterType(int32_t type) {
  return type == TERRAIN_OCEAN || type == TERRAIN_RIVER || type == TERRAIN_STREAM;
}

// A structure the class query counts; bridges only over water.
bool CountsForClasses(int32_t obj, const ResourceRecord& r, int32_t a, int32_t b) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (p.side == SIDE_NEUTRAL || r.type == RESOURCE_SATELLITE || r.armor == 70) return false;
  bool building = o.behaviourHandler == HANDLER_BUILD_BUILDING;
  if (p.state != 0 && r.type != RESOURCE_LANDBARRIER && !building) return false;
  if (r.type == RESOURCE_BRIDGE) return !building && (IsWaterType(a) || IsWaterType(b));
  return r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE || r.type == RESOURCE_LANDBARRIER;
}

// Opens direction k when both classes at the neighbour one cell away are water.
uint8_t WaterDirections(int32_t x, int32_t y) {
  uint8_t bits = 0;
  for (int32_t k = 0; k < 8; ++k) {
    int32_t a, b;
    GetPassClassesAt(x + PASS_CELL_UNITS * kDirectionDx[k], y + PASS_CELL_UNITS * kDirectionDy[k], &a, &b);
    if (a == PASS_WATER && b == PASS_WATER) bits |= static_cast<uint8_t>(1 << k);
  }
  return bits;
}

int32_t CellCentreType(int32_t x, int32_t y);

// Opens direction k when the near probe (12 units) and the neighbour (32
// units) are both plain land: PASSABLE and cliff close it.
uint8_t LandDirections(int32_t x, int32_t y) {
  constexpr int32_t NEAR_PROBE = 12;
  uint8_t bits = 0;
  for (int32_t k = 0; k < 8; ++k) {
    int32_t nearType = GetPassTerrainTypeAt(x + NEAR_PROBE * kDirectionDx[k], y + NEAR_PROBE * kDirectionDy[k]);
    if (PassClass(nearType) != PASS_LAND) continue;
    int32_t farType = CellCentreType(x + PASS_CELL_UNITS * kDirectionDx[k], y + PASS_CELL_UNITS * kDirectionDy[k]);
    if (PassClass(farType) == PASS_LAND) bits |= static_cast<uint8_t>(1 << k);
  }
  return bits;
}

uint8_t CellDirections(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  int32_t centreX = cx * PASS_CELL_UNITS + PASS_CELL_UNITS / 2, centreY = cy * PASS_CELL_UNITS + PASS_CELL_UNITS / 2;
  int32_t t = CellCentreType(centreX, centreY);
  if (t == TERRAIN_RIVER) return 0;
  if (t == TERRAIN_PAVEMENT) return PASS_OPEN;  // a road or bridge deck is open even between water
  int32_t a, b;
  GetPassClassesAt(centreX, centreY, &a, &b);
  if (a == PASS_WATER && b == PASS_WATER) return WaterDirections(x, y);
  if (a == PASS_WATER || b == PASS_WATER) return 0;  // shore cells are closed to everyone
  if (a == PASS_BLOCKED || b == PASS_BLOCKED) return 0;
  return LandDirections(x, y);
}

// While the whole grid is computed nothing moves: the pass cells that the
// footprint rectangle of any object reaches are marked once, and a point in
// an unmarked cell reads its tile alone, since no walk could change it there.
std::vector<uint8_t> gFootprintCells;  // one byte per pass cell while building
bool gWholeGridBuild = false;

// While the whole grid is computed: the terrain type at each pass cell's
// centre, -1 until asked. A cell's far probes are its neighbours' centres,
// so each centre would otherwise be looked up by nine cells.
std::vector<int16_t> gCentreTypes;

int32_t CellCentreType(int32_t x, int32_t y) {
  if (!gWholeGridBuild || x < 0 || y < 0 || x % PASS_CELL_UNITS != PASS_CELL_UNITS / 2 ||
      y % PASS_CELL_UNITS != PASS_CELL_UNITS / 2)
    return GetPassTerrainTypeAt(x, y);
  const int32_t cx = x / PASS_CELL_UNITS, cy = y / PASS_CELL_UNITS;
  if (!IsPassCellInGrid(cx, cy)) return GetPassTerrainTypeAt(x, y);
  int16_t& kept = gCentreTypes[static_cast<size_t>(cy) * gPassGridWidth + cx];
  if (kept < 0) kept = static_cast<int16_t>(GetPassTerrainTypeAt(x, y));
  return kept;
}

void MarkFootprintCells() {
  gFootprintCells.assign(static_cast<size_t>(gPassGridWidth) * static_cast<size_t>(gPassGridHeight), 0);
  // Only slots in use can be on the object grid the walks read.
  const int32_t end = ObjectLoopEnd();
  for (int32_t obj = 1; obj < end; ++obj) {
    const ResourceRecord* r = ObjectResource(obj);
    if (!r) continue;
    int64_t w = r->image.width, h = r->image.height;
    if (w <= 0 || h <= 0) continue;
    int64_t cx = r->centerX, cy = r->centerY;
    if (cx == 0 && cy == 0) {
      cx = w / 2;
      cy = h / 2;
    }
    // The rectangle FootprintContains tests, in whole pass cells.
    int64_t left = static_cast<int64_t>(TruncateWorldUnits(gPlacements[obj].x)) - cx;
    int64_t top = static_cast<int64_t>(TruncateWorldUnits(gPlacements[obj].y)) - cy;
    int64_t c0 = std::max<int64_t>(0, left / PASS_CELL_UNITS), c1 = (left + w - 1) / PASS_CELL_UNITS;
    int64_t r0 = std::max<int64_t>(0, top / PASS_CELL_UNITS), r1 = (top + h - 1) / PASS_CELL_UNITS;
    c1 = std::min<int64_t>(c1, gPassGridWidth - 1);
    r1 = std::min<int64_t>(r1, gPassGridHeight - 1);
    for (int64_t row = r0; row <= r1; ++row)
      for (int64_t column = c0; column <= c1; ++column) gFootprintCells[row * gPassGridWidth + column] = 1;
  }
}

// True when no footprint can hold the point (a point on the map).
bool NoFootprintAt(int32_t x, int32_t y) {
  if (!gWholeGridBuild) return false;
  int32_t cx = x / PASS_CELL_UNITS, cy = y / PASS_CELL_UNITS;
  if (!IsPassCellInGrid(cx, cy)) return false;
  return gFootprintCells[static_cast<size_t>(cy) * gPassGridWidth + cx] == 0;
}

}  // namespace

void BeginWholePassGrid() {
  MarkFootprintCells();
  gCentreTypes.assign(static_cast<size_t>(gPassGridWidth) * static_cast<size_t>(gPassGridHeight), -1);
  gWholeGridBuild = true;
}

void EndWholePassGrid() {
  gWholeGridBuild = false;
  gFootprintCells.clear();
  gCentreTypes.clear();
}

// A point whose walk can meet no object (no list in the object-grid cells
// around it) reads its tile alone: the same answer without the walk.
int32_t GetPassTerrainTypeAt(int32_t x, int32_t y) {
  if (!IsPointOnMap(x, y)) return 0;
  int32_t type = TileTerrainTypeAt(x, y);
  if (NoFootprintAt(x, y) || IsObjectGridEmptyNear(x, y, x, y)) return type;
  NearbyWalk walk;
  StartNearbyWalk(&walk, x, y, PASS_WALK_FIRST);
  for (int32_t obj = NextNearbyObject(&walk); obj > 0; obj = NextNearbyObject(&walk)) {
    const ResourceRecord* r = ObjectResource(obj);
    if (!r || gPlacements[obj].side == SIDE_NEUTRAL) continue;
    if (r->armor == 66 || r->armor == 69 || r->armor == 70 || !IsStandingStructure(obj)) continue;
    FootprintPoint at;
    if (!FootprintContains(obj, *r, x, y, &at)) continue;
    // Later objects of the walk override earlier ones.
    if (r->type == RESOURCE_BRIDGE)
      type = TERRAIN_PAVEMENT;
    else if (FootprintCoversPoint(*r, at))
      type = TERRAIN_NOPASS;
  }
  return type;
}

namespace {

// Both types of the tile under a point on the map, b = a when b is 0.
void TileTypesOnMap(int32_t x, int32_t y, int32_t* a, int32_t* b) { TileRecordTypes(TileAt(x, y), a, b); }

}  // namespace

void GetTilePassClassesAt(int32_t x, int32_t y, int32_t* a, int32_t* b) {
  int32_t ta = 0, tb = 0;
  if (IsPointOnMap(x, y)) TileTypesOnMap(x, y, &ta, &tb);
  *a = PassClass(ta);
  *b = PassClass(tb);
}

void GetPassClassesAt(int32_t x, int32_t y, int32_t* a, int32_t* b) {
  int32_t ta = 0, tb = 0;
  if (IsPointOnMap(x, y)) {
    TileTypesOnMap(x, y, &ta, &tb);
    if (NoFootprintAt(x, y) || IsObjectGridEmptyNear(x, y, x, y)) {
      *a = PassClass(ta);
      *b = PassClass(tb);
      return;
    }
    int32_t tileA = ta, tileB = tb;
    NearbyWalk walk;
    StartNearbyWalk(&walk, x, y, PASS_WALK_FIRST);
    for (int32_t obj = NextNearbyObject(&walk); obj > 0; obj = NextNearbyObject(&walk)) {
      const ResourceRecord* r = ObjectResource(obj);
      if (!r || !CountsForClasses(obj, *r, tileA, tileB)) continue;
      FootprintPoint at;
      if (!FootprintContains(obj, *r, x, y, &at)) continue;
      if (r->type == RESOURCE_BRIDGE)
        ta = tb = TERRAIN_PAVEMENT;
      else if (FootprintCoversPoint(*r, at))
        ta = tb = TERRAIN_NOPASS;
    }
  }
  *a = PassClass(ta);
  *b = PassClass(tb);
}

void ComputePassCell(int32_t x, int32_t y) {
  if (!gPassGrid || x < 0 || y < 0) return;
  int32_t cx = x / PASS_CELL_UNITS, cy = y / PASS_CELL_UNITS;
  if (!IsPassCellInGrid(cx, cy)) return;
  gPassGrid[cy * gPassGridWidth + cx] = CellDirections(x, y, cx, cy);
}
