// The software rasterizer: eight triangle fillers that write 16-bit X1R5G5B5
// pixels straight into gSoftTarget (render/soft_target.h) when no 3D
// hardware is used. One scan conversion serves all eight: each triangle's
// three edges are walked into a left and a right edge table in 22.10 fixed
// point, then one span is drawn per row. The members differ in what they
// interpolate (texel coordinates, vertex colours, depth), in whether they
// test and write the software depth buffer (gSoftwareZBuffer,
// render/depth_layers.h), and in a few details of their own.
//
// Coverage follows one rule in every member, so two triangles sharing an edge
// draw each pixel of it once, with no gap: vertices snap to whole pixels
// (truncated), a row is drawn from the top vertex's row up to but not
// including the bottom vertex's row, and a span from (left x + 511) >> 10 up
// to but not including (right x + 511) >> 10 (RasterTextured's translucent
// and additive spans round both ends down instead).
//
// Input is untrusted (model files give texel coordinates and colours): a
// triangle with a non-finite or far-off vertex is not drawn, rows never leave
// the edge tables or the target, and texel reads never leave the texture
// (RasterTextured wraps, the others hold coordinates at the texture's edge).
//
// State: the edge tables and the two globals hold state only during one call;
// the tables are empty between calls. For the program.
#pragma once
#include <cstdint>

#include "render/model_records.h"

constexpr int32_t EDGE_TABLE_ROWS = 1200;
// An edge-table row's x while no edge has crossed it.
constexpr int32_t EDGE_ROW_EMPTY = INT32_MIN;

// One edge crossing: x, depth, u, v, red, green, blue in 22.10 fixed point
// (value x 1024), and a spare word.
struct EdgeRow {
  int32_t x, depth, u, v, red, green, blue, spare;
};
static_assert(sizeof(EdgeRow) == 32);

extern EdgeRow gLeftEdges[EDGE_TABLE_ROWS];
extern EdgeRow gRightEdges[EDGE_TABLE_ROWS];

// Blend modes of gRasterMode.
constexpr int32_t RASTER_OPAQUE = 0;
constexpr int32_t RASTER_TRANSLUCENT = 1;  // POLY_TRANSLUCENT: the average of pixel and source
constexpr int32_t RASTER_ADDITIVE = 2;     // POLY_ADDITIVE: pixel - 2 + source, per channel, held to 0..31

// The current triangle's brightness offset (opaque faces only) and mode.
extern int32_t gRasterShade;
extern int32_t gRasterMode;

// The texture and colour sums below which a textured face is modulated by its
// vertex colours: all nine values at 255 draw the texels as they are.
constexpr int32_t RASTER_WHITE_SUM = 9 * 255;

// Each takes a screen polygon (vertices 0..2: screenX and screenY relative to
// the target's centre, screenZ added to gDepthBaseInt for the depth) and a
// shadow level: 0 for a face, the negative shadow shade for a shadow
// triangle, which darkens what is under it (once per frame and pixel where
// there is a depth buffer) instead of drawing the face. A null polygon or an
// absent target draws nothing.
//
// With the depth buffer (a member without it stands in when the buffer is
// absent or does not fit the target):
void RasterTexturedZ(const PolygonRecord* polygon, int32_t shadowLevel);        // hands on to TexturedShadedZ when not all white
void RasterTexturedShadedZ(const PolygonRecord* polygon, int32_t shadowLevel);  // texels x vertex colours
void RasterShadedZ(const PolygonRecord* polygon, int32_t shadowLevel);          // hands on to FlatZ when the corners agree
void RasterFlatZ(const PolygonRecord* polygon, int32_t shadowLevel);            // vertex 0's colour
// Without it:
void RasterFlat(const PolygonRecord* polygon, int32_t shadowLevel);
void RasterShaded(const PolygonRecord* polygon, int32_t shadowLevel);          // hands on to Flat when the corners agree
void RasterTextured(const PolygonRecord* polygon, int32_t shadowLevel);        // wraps; hands on to TexturedShaded
void RasterTexturedShaded(const PolygonRecord* polygon, int32_t shadowLevel);

// Empties both edge tables; the model store calls it whenever it is reset.
void ClearEdgeTables();
