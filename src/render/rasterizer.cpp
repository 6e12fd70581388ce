// The eight rasterizer entries and their hand-offs; the scan conversion they
// share is render/raster_scan.h.
#include "render/rasterizer.h"

#include "render/raster_scan.h"

EdgeRow gLeftEdges[EDGE_TABLE_ROWS];
EdgeRow gRightEdges[EDGE_TABLE_ROWS];
int32_t gRasterShade;
int32_t gRasterMode;

namespace {

using raster::RASTER_NO_DEPTH;
using raster::RASTER_NO_TEXTURE;
using raster::RasterResult;

bool AllWhite(const PolygonRecord& p) {
  int32_t sum = 0;
  for (int32_t i = 0; i < 3; ++i) sum += p.red[i] + p.green[i] + p.blue[i];
  return sum >= RASTER_WHITE_SUM;
}

bool CornersAgree(const PolygonRecord& p) {
  return p.red[0] == p.red[1] && p.red[0] == p.red[2] && p.green[0] == p.green[1] && p.green[0] == p.green[2] &&
         p.blue[0] == p.blue[1] && p.blue[0] == p.blue[2];
}

}  // namespace

// Where a member cannot draw, its neighbour does: a depth member without a
// fitting depth buffer hands the face to its member without depth, and a
// textured member whose texture key finds no image draws the face untextured.

void RasterTexturedZ(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (!AllWhite(*p)) return RasterTexturedShadedZ(p, shadowLevel);
  RasterResult r = raster::Rasterize<raster::TexturedZ>(*p, shadowLevel);
  if (r == RASTER_NO_TEXTURE) RasterShadedZ(p, shadowLevel);
  if (r == RASTER_NO_DEPTH) RasterTextured(p, shadowLevel);
}

void RasterTexturedShadedZ(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  RasterResult r = raster::Rasterize<raster::TexturedShadedZ>(*p, shadowLevel);
  if (r == RASTER_NO_TEXTURE) RasterShadedZ(p, shadowLevel);
  if (r == RASTER_NO_DEPTH) RasterTexturedShaded(p, shadowLevel);
}

void RasterShadedZ(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (CornersAgree(*p)) return RasterFlatZ(p, shadowLevel);
  if (raster::Rasterize<raster::ShadedZ>(*p, shadowLevel) == RASTER_NO_DEPTH) RasterShaded(p, shadowLevel);
}

void RasterFlatZ(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (raster::Rasterize<raster::FlatZ>(*p, shadowLevel) == RASTER_NO_DEPTH) RasterFlat(p, shadowLevel);
}

void RasterFlat(const PolygonRecord* p, int32_t shadowLevel) {
  if (p != nullptr) raster::Rasterize<raster::Flat>(*p, shadowLevel);
}

void RasterShaded(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (CornersAgree(*p)) return RasterFlat(p, shadowLevel);
  raster::Rasterize<raster::Shaded>(*p, shadowLevel);
}

void RasterTextured(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (!AllWhite(*p)) return RasterTexturedShaded(p, shadowLevel);
  if (raster::Rasterize<raster::Textured>(*p, shadowLevel) == RASTER_NO_TEXTURE) RasterShaded(p, shadowLevel);
}

void RasterTexturedShaded(const PolygonRecord* p, int32_t shadowLevel) {
  if (p == nullptr) return;
  if (raster::Rasterize<raster::TexturedShaded>(*p, shadowLevel) == RASTER_NO_TEXTURE) RasterShaded(p, shadowLevel);
}

void ClearEdgeTables() {
  for (int32_t row = 0; row < EDGE_TABLE_ROWS; ++row) {
    gLeftEdges[row] = {EDGE_ROW_EMPTY, -1, -1, -1, -1, -1, -1, -1};
    gRightEdges[row] = gLeftEdges[row];
  }
}

namespace {
// The tables start empty, before anything can draw.
const bool gEdgeTablesEmpty = (ClearEdgeTables(), true);
}  // namespace
