// Where a building may stand: its footprint image sampled over the ground,
// and no object in the way.
#include "build_sites.h"

#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"

// Works as the upper limit of samples per image axis: ImageStride divides the image's width and
// height by it.
int32_t gPlacementStep = PLACEMENT_STEP_DEFAULT;

namespace {

constexpr int32_t PLAIN_GRID = 32;

// The step goes back to its default at every exit, whoever set it.
struct PlacementStepReset {
  ~PlacementStepReset() { gPlacementStep = PLACEMENT_STEP_DEFAULT; }
};

// Null for a type outside the table. An objectMask within the table redirects to that entry's
// image, one hop only: the mask of the entry reached is not followed.
const ResourceRecord* FootprintResource(int32_t type) {
  if (type <= 0 || type >= gResourceCount) return nullptr;
  const ResourceRecord* r = &gResources[type];
  int32_t mask = r->objectMask;
  return mask > 0 && mask < gResourceCount ? &gResources[mask] : r;
}

// A pixel counts when the main image has it, or when the companion image has it at the same column
// and row. The companion may be smaller or absent. Its top bit is masked off before the compare.
// The caller keeps row and column inside the main image.
bool PixelCounts(const ResourceRecord& r, uint32_t column, uint32_t row) {
  const ImageRecord& main = r.image;
  uint16_t pixel = main.pixels[row * main.width + column];
  if (pixel != main.keyColour) return true;
  const ImageRecord& c = r.companionImage;
  if (!c.pixels || column >= c.width || row >= c.height) return false;
  return (c.pixels[row * c.width + column] & 0x7FFF) != c.keyColour;
}

// The + 1 keeps the stride above zero, so the sampling loops advance. An extent of 100 with step
// 10 gives 11, which samples 0, 11 up to 99: ten points.
int32_t ImageStride(uint32_t extent, int32_t step) {
  if (step < 1) step = 1;  // a damaged step must not divide by zero
  return static_cast<int32_t>(extent / static_cast<uint32_t>(step)) + 1;
}

bool ImageGroundCarries(const ResourceRecord& r, int32_t x, int32_t y) {
  const ImageRecord& image = r.image;
  // The image is laid so that its centre falls on (x, y). When either centre coordinate is 0, both
  // are replaced by half the image size.
  int32_t ax = r.centerX, ay = r.centerY;
  if (ax == 0 || ay == 0) {
    ax = static_cast<int32_t>(image.width / 2);
    ay = static_cast<int32_t>(image.height / 2);
  }
  int32_t rowStride = ImageStride(image.height, gPlacementStep);
  int32_t columnStride = ImageStride(image.width, gPlacementStep);
  for (uint32_t row = 0; row < image.height; row += rowStride)
    for (uint32_t column = 0; column < image.width; column += columnStride) {
      if (!PixelCounts(r, column, row)) continue;
      if (!CarriesBuilding(GetTerrainTypeAt(x - ax + static_cast<int32_t>(column), y - ay + static_cast<int32_t>(row))))
        return false;
    }
  return true;
}

// Rows start a third of the size above y, not at the top of the square. With size 96 they run from
// y - 32 to y + 96, and columns from x - 96 to x + 96.
bool SquareGroundCarries(int32_t x, int32_t y, int32_t size) {
  for (int32_t py = y - size + (2 * size) / 3; py <= y + size; py += PLAIN_GRID)
    for (int32_t px = x - size; px <= x + size; px += PLAIN_GRID)
      if (!CarriesBuilding(GetTerrainTypeAt(px, py))) return false;
  return true;
}

}  // namespace

bool CarriesBuilding(int32_t t) {
  return t == TERRAIN_ICEPACK || t == TERRAIN_HARD_DIRT || t == TERRAIN_SOFT_DIRT || t == TERRAIN_SOFT_SAND ||
         t == TERRAIN_HARD_SNOW || t == TERRAIN_SOFT_SNOW;
}

int32_t IsFootprintClear(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t mode, int32_t type) {
  PlacementStepReset reset;
  if (!IsPointInsideMap(x, y) || !IsPointInsideMap(x - size, y - size) || !IsPointInsideMap(x + size, y - size) ||
      !IsPointInsideMap(x - size, y + size) || !IsPointInsideMap(x + size, y + size))
    return 0;
  const ResourceRecord* r = FootprintResource(type);
  if (mode == FOOTPRINT_SHORE) {
    // On success this also leaves the facing found in gShoreOrientation.
    if (!FindShoreOrientation(x, y)) return 0;
  } else if (mode == FOOTPRINT_BRIDGE) {
    if (!IsBridgeSiteOpen(x, y)) return 0;
  } else if (mode == FOOTPRINT_ORDINARY) {
    TerrainModeScope scope;
    gTerrainStructureMode = STRUCTURE_MODE_BUILD_SITE;
    // Without usable pixels the plain square around (x, y) is tested instead.
    bool carried = r && r->image.pixels && r->image.width > 0 ? ImageGroundCarries(*r, x, y)
                                                               : SquareGroundCarries(x, y, size);
    if (!carried) return 0;
  }
  // The builder is left out of the object test, and air-park and landing
  // markers count only for a building unit.
  return IsPointOverObject(x, y, size, IsValidSlot(builder) ? builder : -1) ? 0 : 1;
}
