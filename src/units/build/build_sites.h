// Building-site questions the placement preview, the site search, the
// construction and pending sites ask: is a footprint clear (and which way a
// shoreside building faces), where a bridge crosses and laying its pieces, and
// taking a pending site away. The footprint test is
// units/build/building_footprint.cpp's, the shore search units/build/shore_searches.cpp's,
// the bridges units/build/bridge_spans.cpp's; taking a site away is
// units/statistics.cpp's.
//
// State: gShoreOrientation and gBridgeSpan hold the last search's answer;
// gOpenWaterPassThrough is set only around the script's site search.
#pragma once
#include <cstdint>

// The spacing at which the footprint test samples a building's image, 64
// unless a caller sets it around one test.
constexpr int32_t PLACEMENT_STEP_DEFAULT = 64;
extern int32_t gPlacementStep;
// The orientation (0..3) found by the last FindShoreOrientation (also run by
// IsFootprintClear in mode 2), -1 when none fitted.
extern int32_t gShoreOrientation;

// The crossing found by the last successful FindBridgeSpan, and what the
// construction fills in before LayBridgeSections: the three piece types and
// the step from one piece to the next.
constexpr int32_t BRIDGE_HEADING_FIRST = 300;
constexpr int32_t BRIDGE_HEADING_SECOND = 1748;
constexpr int32_t BRIDGE_PIECE_OFFSET = 4;
constexpr float BRIDGE_MAX_LENGTH = 1024.0f;
struct BridgeSpan {
  float startX, startY;  // the shore behind the tested point
  float endX, endY;      // the shore ahead
  int32_t heading;       // 300 or 1748
  float length;
  int32_t variant;       // 0 for heading 300, 1 for 1748
  int32_t pieceOffset;   // 0 or 4: the first of the type's three bridge slots
  int32_t endPiece, middlePiece, otherEndPiece;
  float stepX, stepY;
};
extern BridgeSpan gBridgeSpan;

// A building type's BUILD_TERRAIN.
constexpr int32_t BUILD_TERRAIN_BRIDGE = 1;
constexpr int32_t BUILD_TERRAIN_SHORE = 2;

// Footprint modes.
constexpr int32_t FOOTPRINT_ORDINARY = 0;
constexpr int32_t FOOTPRINT_BRIDGE = 1;
constexpr int32_t FOOTPRINT_SHORE = 2;

// 1 when a building of the type (0 none) may stand at (x, y) with half-size
// `size`: the point and the corners inside the map; in mode 0 the ground under
// every sampled opaque pixel of its footprint image (or, without an image, a
// 32-unit grid of the square) carries a building; mode 1 needs a bridge site,
// mode 2 a shore site; in every mode no object's bounds within `size` (the
// builder's own left out).
int32_t IsFootprintClear(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrainMode, int32_t type);
// 1 when ICEPACK, HARD_DIRT, SOFT_DIRT, SOFT_SAND, HARD_SNOW or SOFT_SNOW.
bool CarriesBuilding(int32_t terrainType);
// True when one of the four orientations has dry land 96 along its land
// direction L = 512 + 1024 k (no water nearer) and open ocean out to 372 along
// L + 1792, L + 2048 and L + 2304; the first that fits goes into
// gShoreOrientation (-1 and false when none does).
bool FindShoreOrientation(int32_t x, int32_t y);
// 1 when the point lies on water or NOPASS ground and the shorter crossing
// along heading 300 or 1748 between two shores is below 1024 (into gBridgeSpan).
int32_t FindBridgeSpan(int32_t x, int32_t y);
// The heading (300 or 1748) of the shorter crossing over water alone, 0 when
// neither has two shores; stores nothing.
int32_t FindBridgeSpanForPreview(int32_t x, int32_t y);
// 1 when a BRIDGE (other than ARMOR class 70) stands within 64.
int32_t IsBridgeNear(int32_t x, int32_t y);
// A crossing is found and no bridge stands near.
int32_t IsBridgeSiteOpen(int32_t x, int32_t y);
// Lays gBridgeSpan's pieces for the builder's side: an end piece at the far
// shore, whole steps of middle pieces back toward the near shore, the other
// end piece one step further; each piece depends on the one before. Then the
// object grid and the pass grid around them are refreshed. A step vector
// shorter than 1 lays nothing.
int32_t LayBridgeSections(int32_t builder);
// A cancelled building site: clears its builder's links to it, refunds its
// cost to side 1 and kills it (units/statistics.cpp).
void RemoveObjectAndLinks(int32_t obj);
