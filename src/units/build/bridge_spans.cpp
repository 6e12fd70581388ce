// Bridges: the crossing a bridge site spans, the preview's choice of
// direction, the test for a bridge already nearby, and the laying of the
// pieces once the site is finished.
#include <algorithm>
#include <cmath>

#include "platform/angles.h"
#include "build_sites.h"
#include "units/unit_classes.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/paths/pass_grid.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/objects/world_units.h"

// FindBridgeSpan writes the shores, heading, length, variant and piece offset; LayBridgeSections
// reads them together with the piece types and step, which have to be filled in between the two
// calls.
BridgeSpan gBridgeSpan;

namespace {

constexpr int32_t BRIDGE_WALK_STEP = 32;
constexpr int32_t BRIDGE_NEAR = 64;
constexpr int32_t BRIDGE_REFRESH_MARGIN = 256;
constexpr int32_t ARMOR_BRIDGE_EXEMPT = 70;
constexpr int32_t kBridgeHeadings[2] = {BRIDGE_HEADING_FIRST, BRIDGE_HEADING_SECOND};

// NOPASS ground is spanned only outside the preview, so the two modes can find different crossings
// from the same point.
bool IsCrossable(int32_t t, bool preview) {
  if (t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM) return true;
  return !preview && t == TERRAIN_NOPASS;
}

// The terrain query reads global modes, so they are set here to fixed values; otherwise the answer
// would depend on what the last caller left in them.
int32_t BridgeTerrainAt(int32_t x, int32_t y) {
  TerrainModeScope scope;
  gTerrainOffMapMode = 0;
  gTerrainStructureMode = STRUCTURE_MODE_NORMAL;
  gTerrainMover = 0;
  gTerrainExcludedObject = 0;
  return GetTerrainTypeAt(x, y);
}

// Walks from (x, y) in one direction over water until dry ground: false when
// the walk leaves the map first.
bool WalkToShore(float x, float y, float dx, float dy, bool preview, float* sx, float* sy) {
  float px = x, py = y;
  for (;;) {
    // The step comes before the test, so the starting point itself is never checked. With dry
    // ground on both sides, the two walks end 32 away each and the crossing measures 64.
    px += dx;
    py += dy;
    int32_t ix = TruncateWorldUnits(px), iy = TruncateWorldUnits(py);
    if (!IsPointOnMap(ix, iy)) return false;
    if (!IsCrossable(BridgeTerrainAt(ix, iy), preview)) break;
  }
  *sx = px;
  *sy = py;
  return true;
}

struct Crossing {
  bool found;
  float startX, startY, endX, endY, length;
};

// Both walks start at the tested point and go opposite ways along the heading; y grows downward,
// hence the negated sine. Three steps back and five ahead give a length of 8 * 32 = 256. If either
// walk leaves the map, found stays false and the other fields mean nothing.
Crossing WalkCrossing(int32_t x, int32_t y, int32_t heading, bool preview) {
  Crossing c{};
  float a = AngleToRadians(heading);
  float dx = std::cos(a) * BRIDGE_WALK_STEP, dy = -std::sin(a) * BRIDGE_WALK_STEP;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (!WalkToShore(fx, fy, -dx, -dy, preview, &c.startX, &c.startY)) return c;
  if (!WalkToShore(fx, fy, dx, dy, preview, &c.endX, &c.endY)) return c;
  float lx = c.endX - c.startX, ly = c.endY - c.startY;
  c.length = std::sqrt(lx * lx + ly * ly);
  c.found = true;
  return c;
}

// A failed creation leaves the tag on the last piece that was laid, so the next piece links to
// that one.
int32_t CreatePiece(int32_t type, float x, float y, int32_t side) {
  int32_t piece = CreateObject(type, TruncateWorldUnits(x), TruncateWorldUnits(y), 0, HANDLER_NONE, -1, side);
  // Each piece depends on the one laid before it.
  if (piece > 0) gCreateTag = static_cast<int32_t>(gObjects[piece].uniqueId);
  return piece;
}

}  // namespace

int32_t FindBridgeSpan(int32_t x, int32_t y) {
  if (!IsCrossable(BridgeTerrainAt(x, y), false)) return 0;
  bool stored = false;
  for (int32_t v = 0; v < 2; ++v) {
    Crossing c = WalkCrossing(x, y, kBridgeHeadings[v], false);
    // Only a strictly shorter second crossing replaces the first, so a tie keeps heading 300.
    if (!c.found || (stored && c.length >= gBridgeSpan.length)) continue;
    gBridgeSpan.startX = c.startX;
    gBridgeSpan.startY = c.startY;
    gBridgeSpan.endX = c.endX;
    gBridgeSpan.endY = c.endY;
    gBridgeSpan.heading = kBridgeHeadings[v];
    gBridgeSpan.length = c.length;
    gBridgeSpan.variant = v;
    gBridgeSpan.pieceOffset = v * BRIDGE_PIECE_OFFSET;
    stored = true;
  }
  // The crossing is stored before this check, so gBridgeSpan is overwritten even when a length of
  // 1024 or more makes the answer 0.
  return stored && gBridgeSpan.length > 0.0f && gBridgeSpan.length < BRIDGE_MAX_LENGTH ? 1 : 0;
}

int32_t FindBridgeSpanForPreview(int32_t x, int32_t y) {
  Crossing first = WalkCrossing(x, y, BRIDGE_HEADING_FIRST, true);
  Crossing second = WalkCrossing(x, y, BRIDGE_HEADING_SECOND, true);
  // A tie goes to the first heading here too, matching FindBridgeSpan.
  if (second.found && (!first.found || second.length < first.length)) return BRIDGE_HEADING_SECOND;
  return first.found ? BRIDGE_HEADING_FIRST : 0;
}

int32_t IsBridgeNear(int32_t x, int32_t y) {
  int32_t end = ObjectLoopEnd();
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  for (int32_t o = 0; o < end; ++o) {
    if (!IsLiveObject(o)) continue;
    const ResourceRecord* r = ClassRecordOfObject(o);
    if (!r || r->type != RESOURCE_BRIDGE || r->armor == ARMOR_BRIDGE_EXEMPT) continue;
    float dx = gPlacements[o].x - fx, dy = gPlacements[o].y - fy;
    // Squares are compared to avoid a root: offsets 40 and 48 give 3904, below 4096, so that
    // bridge is near. One exactly 64 away is not.
    if (dx * dx + dy * dy < static_cast<float>(BRIDGE_NEAR * BRIDGE_NEAR)) return 1;
  }
  return 0;
}

int32_t IsBridgeSiteOpen(int32_t x, int32_t y) { return FindBridgeSpan(x, y) && !IsBridgeNear(x, y) ? 1 : 0; }

int32_t LayBridgeSections(int32_t builder) {
  const BridgeSpan& s = gBridgeSpan;
  // The negated comparison below also refuses a step that is not a number.
  float step = std::sqrt(s.stepX * s.stepX + s.stepY * s.stepY);
  // A step shorter than one unit would lay pieces until the table is full.
  if (!(step >= 1.0f) || !IsValidSlot(builder)) return 1;
  // The fraction is dropped: length 256 with step 60 gives 4 middle pieces, at 60 to 240 from the
  // far shore, and the closing end piece lands at 300, past the near shore.
  int32_t n = static_cast<int32_t>(std::min(s.length / step, static_cast<float>(BRIDGE_MAX_LENGTH)));
  int32_t side = gPlacements[builder].side;
  // The box starts at the far end piece, so that piece needs no cover call.
  float minX = s.endX, minY = s.endY, maxX = s.endX, maxY = s.endY;
  auto cover = [&](float x, float y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  };
  // Cleared so that the first piece does not depend on an object created earlier; cleared again
  // after the last piece so that later creations do not join this chain.
  gCreateTag = 0;
  CreatePiece(s.endPiece, s.endX, s.endY, side);
  float x = s.endX, y = s.endY;
  for (int32_t k = 0; k < n; ++k) {
    x -= s.stepX;
    y -= s.stepY;
    CreatePiece(s.middlePiece, x, y, side);
    cover(x, y);
  }
  x -= s.stepX;
  y -= s.stepY;
  CreatePiece(s.otherEndPiece, x, y, side);
  cover(x, y);
  gCreateTag = 0;
  RebuildObjectGrid();
  // The box holds only the pieces' positions, so it is widened by 256 on every side to take in the
  // ground around them.
  UpdatePassGridRect(TruncateWorldUnits(minX) - BRIDGE_REFRESH_MARGIN, TruncateWorldUnits(minY) - BRIDGE_REFRESH_MARGIN,
                     TruncateWorldUnits(maxX) + BRIDGE_REFRESH_MARGIN, TruncateWorldUnits(maxY) + BRIDGE_REFRESH_MARGIN);
  return 1;
}
