#include "line_tests.h"

#include <algorithm>
#include <cmath>

#include "world/behaviour_table.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "pass_grid.h"
#include "world/map/map_store.h"
#include "world/map/structure_footprint.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/objects/world_units.h"

namespace {

constexpr float BLOCKING_FACTOR = 0.05f;
constexpr int32_t SHORT_DIRECT_LINE = 128;
constexpr int32_t FLYING_ALTITUDE = 10;
constexpr int32_t SHORT_ROUTE = 32;

// A segment sampled at whole distances along it.
struct Segment {
  float x0, y0, ux, uy;
  int32_t length;  // truncated
};

Segment MakeSegment(float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float len = std::sqrt(dx * dx + dy * dy);
  Segment s{x0, y0, 0.0f, 0.0f, 0};
  if (!(len > 0.0f) || !(len < 1.0e7f)) return s;
  s.ux = dx / len;
  s.uy = dy / len;
  s.length = static_cast<int32_t>(len);
  return s;
}

int32_t PointX(const Segment& s, int32_t t) { return TruncateWorldUnits(s.x0 + s.ux * static_cast<float>(t)); }
int32_t PointY(const Segment& s, int32_t t) { return TruncateWorldUnits(s.y0 + s.uy * static_cast<float>(t)); }
int32_t TypeAlong(const Segment& s, int32_t t) { return GetTerrainTypeAt(PointX(s, t), PointY(s, t)); }

bool StopsLand(int32_t c) { return c == PASS_WATER || c == PASS_CLIFF || c == PASS_BLOCKED; }

float FactorOf(const ResourceRecord& r, int32_t type) {
  return type >= 0 && type < TERRAIN_TYPES ? r.terrainFactors[type] : 0.0f;
}

// Type 0 (PASSABLE, also off the map) never blocks a unit.
bool BlocksUnit(const ResourceRecord& r, int32_t type) {
  return type != TERRAIN_PASSABLE && FactorOf(r, type) <= BLOCKING_FACTOR;
}

bool IsFlying(int32_t obj) { return gPlacements[obj].altitude > FLYING_ALTITUDE; }

int32_t RouteBlocked(int32_t obj, const ResourceRecord& r, float x0, float y0, float x1, float y1) {
  Segment s = MakeSegment(x0, y0, x1, y1);
  int32_t n = s.length;
  if (n < SHORT_ROUTE) return 0;
  // A dozen queries along a short segment walk nearly the same grid cells:
  // one batch reads them once. Every sample lies between the segment's two
  // ends (a point outside would still get the plain query's answer).
  TerrainBatch batch;
  const int32_t sx = TruncateWorldUnits(x0), sy = TruncateWorldUnits(y0);
  StartTerrainBatch(&batch, sx, sy, PointX(s, n), PointY(s, n));
  auto typeAlong = [&](int32_t t) { return BatchTerrainTypeAt(batch, PointX(s, t), PointY(s, t)); };
  int32_t startType = BatchTerrainTypeAt(batch, sx, sy);
  bool badStart = startType != TERRAIN_PASSABLE && FactorOf(r, startType) <= 0.0f;
  const int32_t probes[3] = {n / 2, n / 2 + n / 4, n / 4};
  for (int32_t t : probes)
    if (BlocksUnit(r, typeAlong(t))) return 1;
  int32_t step = std::max(1, TruncateWorldUnits(gObjects[obj].length));
  for (int32_t t = 1; t <= n; t += step) {
    if (BlocksUnit(r, typeAlong(t))) {
      if (!badStart) return 1;
    } else {
      badStart = false;
    }
  }
  return badStart ? 1 : 0;
}

}  // namespace

namespace {

// The ground as every query reads it: tiles with structures (and, for a
// mover, units) over them.
struct FullGround {
  int32_t Type(int32_t x, int32_t y) { return GetTerrainTypeAt(x, y); }
  void Classes(int32_t x, int32_t y, int32_t* a, int32_t* b) { GetPassClassesAt(x, y, a, b); }
};
// The ground where the object grid holds nothing near: the same answers from
// the tiles alone (and no footprint hit to report). A tile is a 32-unit
// square, so samples a few units apart mostly fall on the tile before: the
// last tile looked up, and its two classes once asked, are kept for the
// next sample (the tiles do not change during one test).
struct TileGround {
  int64_t mapRight = static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS;
  int64_t mapBottom = static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
  bool mapThere = gMapCells != nullptr;
  int32_t keyX = -1, keyY = -1;  // the kept tile's square, -1 none
  const TileRecord* tile = nullptr;
  bool classesKept = false;
  int32_t classA = 0, classB = 0;

  bool OnMap(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mapRight && y < mapBottom && mapThere; }
  // The tile under a point on the map, as TileAt finds it.
  const TileRecord* TileOf(int32_t x, int32_t y) {
    const int32_t kx = TileSquareOf(x), ky = TileSquareOf(y);
    if (kx != keyX || ky != keyY) {
      keyX = kx;
      keyY = ky;
      tile = TileAt(x, y);
      classesKept = false;
    }
    return tile;
  }
  // TileTerrainTypeAt through the kept tile.
  int32_t Type(int32_t x, int32_t y) {
    gTerrainHit = 0;
    if (!OnMap(x, y)) return gTerrainOffMapMode;
    const TileRecord* t = TileOf(x, y);
    return t ? TileRecordTypeAt(*t, x, y) : 0;
  }
  // GetTilePassClassesAt through the kept tile.
  void Classes(int32_t x, int32_t y, int32_t* a, int32_t* b) {
    if (!OnMap(x, y)) {
      *a = *b = PassClass(0);
      return;
    }
    const TileRecord* t = TileOf(x, y);
    if (!classesKept) {
      int32_t ta, tb;
      TileRecordTypes(t, &ta, &tb);
      classA = PassClass(ta);
      classB = PassClass(tb);
      classesKept = true;
    }
    *a = classA;
    *b = classB;
  }
};

// A tile none of whose pixels can stop the walk: both its types (a pixel
// reads one of the two; the tile rule reads both, b standing in for a when
// 0) are land or either for a land walk, water for a water walk. No tile at
// all reads as PASSABLE.
bool TileCannotStop(const TileRecord* tile, bool water) {
  const int32_t a = PassClass(tile ? TerrainTypeA(*tile) : 0), b = PassClass(tile ? TerrainTypeB(*tile) : 0);
  if (water) return a == PASS_WATER && b == PASS_WATER;
  return (a == PASS_LAND || a == PASS_EITHER) && (b == PASS_LAND || b == PASS_EITHER);
}

// True when every tile square within 2 units of the segment lies on the map
// and cannot stop the walk, so no sample along it can: the samples are
// points of the segment truncated to whole units. The squares are visited
// row by row, each row over the stretch of the segment inside its band.
// False says nothing: the samples then decide.
bool NoTileAlongCanStop(TileGround* ground, float x0, float y0, float x1, float y1, bool water) {
  constexpr double kMargin = 2.0;
  constexpr double kSquare = TILE_UNITS;
  const double ax = x0, ay = y0, bx = x1, by = y1;
  const double minX = std::min(ax, bx) - kMargin, maxX = std::max(ax, bx) + kMargin;
  const double minY = std::min(ay, by) - kMargin, maxY = std::max(ay, by) + kMargin;
  if (!(minX >= 0.0 && minY >= 0.0 && maxX < static_cast<double>(ground->mapRight) &&
        maxY < static_cast<double>(ground->mapBottom) && ground->mapThere))
    return false;
  const double dx = bx - ax, dy = by - ay;
  const bool level = std::fabs(dy) < 1.0e-3;
  const int32_t rowFirst = static_cast<int32_t>(minY / kSquare), rowLast = static_cast<int32_t>(maxY / kSquare);
  for (int32_t row = rowFirst; row <= rowLast; ++row) {
    double lo = minX, hi = maxX;
    if (!level) {
      // Where the segment crosses the band's edges, widened by the margin.
      const double yLo = std::max(std::min(ay, by), row * kSquare - kMargin);
      const double yHi = std::min(std::max(ay, by), (row + 1) * kSquare + kMargin);
      const double xa = ax + (yLo - ay) * dx / dy, xb = ax + (yHi - ay) * dx / dy;
      lo = std::max(minX, std::min(xa, xb) - kMargin);
      hi = std::min(maxX, std::max(xa, xb) + kMargin);
      if (lo > hi) continue;
    }
    const int32_t columnLast = static_cast<int32_t>(hi / kSquare);
    for (int32_t column = static_cast<int32_t>(lo / kSquare); column <= columnLast; ++column)
      if (!TileCannotStop(ground->TileOf(column * static_cast<int32_t>(TILE_UNITS), row * static_cast<int32_t>(TILE_UNITS)),
                          water))
        return false;
  }
  return true;
}

// Only the tiles' ground has squares to look over; the full ground has
// structures and units over them.
bool NoGroundAlongCanStop(FullGround*, float, float, float, float, bool) { return false; }
bool NoGroundAlongCanStop(TileGround* ground, float x0, float y0, float x1, float y1, bool water) {
  return NoTileAlongCanStop(ground, x0, y0, x1, y1, water);
}

template <typename Ground>
int32_t DirectLineBlocked(float x0, float y0, float x1, float y1) {
  Ground ground;
  int32_t s = PassClass(ground.Type(TruncateWorldUnits(x0), TruncateWorldUnits(y0)));
  int32_t e = PassClass(ground.Type(TruncateWorldUnits(x1), TruncateWorldUnits(y1)));
  bool waterStart = s == PASS_WATER;
  if (waterStart != (e == PASS_WATER) || e == PASS_CLIFF || e == PASS_BLOCKED) return 1;
  if (NoGroundAlongCanStop(&ground, x0, y0, x1, y1, waterStart)) return 0;
  Segment seg = MakeSegment(x0, y0, x1, y1);
  int32_t n = seg.length;
  if (n <= SHORT_DIRECT_LINE) {
    for (int32_t t = 2; t < n; t += 2) {
      int32_t c = PassClass(ground.Type(PointX(seg, t), PointY(seg, t)));
      if (waterStart ? c != PASS_WATER : StopsLand(c)) return 1;
    }
    return 0;
  }
  for (int32_t t = 8; t < n; t += 8) {
    int32_t a, b;
    ground.Classes(PointX(seg, t), PointY(seg, t), &a, &b);
    if (waterStart ? (a != PASS_WATER || b != PASS_WATER) : (StopsLand(a) || StopsLand(b))) return 1;
  }
  return 0;
}

// Every point the test samples lies within a unit or two of the segment's
// box; a margin of 2 keeps float rounding inside it.
bool NoObjectCanBeHit(float x0, float y0, float x1, float y1) {
  if (!(std::fabs(x0) < 1.0e7f && std::fabs(y0) < 1.0e7f && std::fabs(x1) < 1.0e7f && std::fabs(y1) < 1.0e7f))
    return false;
  int32_t lx = static_cast<int32_t>(std::floor(std::min(x0, x1))) - 2;
  int32_t hx = static_cast<int32_t>(std::ceil(std::max(x0, x1))) + 2;
  int32_t ly = static_cast<int32_t>(std::floor(std::min(y0, y1))) - 2;
  int32_t hy = static_cast<int32_t>(std::ceil(std::max(y0, y1))) + 2;
  return IsObjectGridEmptyNear(lx, ly, hx, hy);
}

}  // namespace

int32_t IsDirectLineBlocked(float x0, float y0, float x1, float y1) {
  // The test walks the object grid around every sample for structures; where
  // the grid holds nothing near the segment the tiles alone answer the same.
  if (NoObjectCanBeHit(x0, y0, x1, y1)) return DirectLineBlocked<TileGround>(x0, y0, x1, y1);
  return DirectLineBlocked<FullGround>(x0, y0, x1, y1);
}

int32_t IsRouteBlockedForUnit(int32_t obj, float x0, float y0, float x1, float y1) {
  const ResourceRecord* r = ObjectResource(obj);
  if (!r || IsFlying(obj)) {
    gTerrainExcludedObject = 0;
    return 0;
  }
  const ObjectRecord& o = gObjects[obj];
  // A unit travelling at its target does not run into the target's footprint.
  if (o.behaviourHandler == HANDLER_TRAVEL_AT_TARGET || (o.controlFlags & CONTROL_RECON_TRIP))
    gTerrainExcludedObject = o.target;
  int32_t blocked = RouteBlocked(obj, *r, x0, y0, x1, y1);
  gTerrainExcludedObject = 0;
  return blocked;
}

int32_t IsLineBlockedForUnit(int32_t obj, int32_t, float x0, float y0, float x1, float y1) {
  const ResourceRecord* r = ObjectResource(obj);
  if (!r || IsFlying(obj)) return 0;
  Segment s = MakeSegment(x0, y0, x1, y1);
  // The far end first: a search over many headings (the motion step's
  // sidestep) mostly meets lines that end in what blocks them. Any blocked
  // point gives the same answer, so the order does not change it.
  if (BlocksUnit(*r, TypeAlong(s, s.length))) return 1;
  for (int32_t t = 0; t < s.length; ++t)
    if (BlocksUnit(*r, TypeAlong(s, t))) return 1;
  return 0;
}

int32_t IsLineBlockedByWaterOrNoPass(float x0, float y0, float x1, float y1) {
  Segment s = MakeSegment(x0, y0, x1, y1);
  if (s.length < SHORT_ROUTE) return 0;
  for (int32_t t = 1; t < s.length; ++t) {
    int32_t type = TypeAlong(s, t);
    if (type == TERRAIN_PASSABLE || type == TERRAIN_NOPASS || type == TERRAIN_OCEAN || type == TERRAIN_RIVER ||
        type == TERRAIN_STREAM || type >= TERRAIN_TYPES)
      return 1;
  }
  return 0;
}
