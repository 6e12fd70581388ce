#include "structure_footprint.h"

#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/objects/world_units.h"

const ResourceRecord* ObjectResource(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

bool FootprintContains(int32_t obj, const ResourceRecord& r, int32_t x, int32_t y, FootprintPoint* at) {
  int32_t w = static_cast<int32_t>(r.image.width), h = static_cast<int32_t>(r.image.height);
  if (w <= 0 || h <= 0) return false;
  int32_t cx = r.centerX, cy = r.centerY;
  if (cx == 0 && cy == 0) {
    cx = w / 2;
    cy = h / 2;
  }
  const PlacementRecord& p = gPlacements[obj];
  int64_t left = static_cast<int64_t>(TruncateWorldUnits(p.x)) - cx;
  int64_t top = static_cast<int64_t>(TruncateWorldUnits(p.y)) - cy;
  int64_t ix = x - left, iy = y - top;
  if (ix < 0 || iy < 0 || ix >= w || iy >= h) return false;
  at->x = static_cast<int32_t>(ix);
  at->y = static_cast<int32_t>(iy);
  return true;
}

uint16_t ImagePixelAt(const ImageRecord& image, FootprintPoint at) {
  if (!image.pixels || at.x < 0 || at.y < 0 || static_cast<uint32_t>(at.x) >= image.width ||
      static_cast<uint32_t>(at.y) >= image.height)
    return 0;
  return image.pixels[static_cast<size_t>(at.y) * image.width + static_cast<size_t>(at.x)];
}

bool ImageCoversPoint(const ImageRecord& image, FootprintPoint at) {
  if (!image.pixels || at.x < 0 || at.y < 0 || static_cast<uint32_t>(at.x) >= image.width ||
      static_cast<uint32_t>(at.y) >= image.height)
    return false;
  return ImagePixelAt(image, at) != image.keyColour;
}

bool FootprintCoversPoint(const ResourceRecord& r, FootprintPoint at) {
  return ImageCoversPoint(r.image, at) || ImageCoversPoint(r.companionImage, at);
}

void StartNearbyWalk(NearbyWalk* walk, int32_t x, int32_t y, int32_t first) {
  // Every terrain query starts a walk, so the three columns and three rows
  // are divided out once rather than once per cell (the same truncating
  // division as a single cell's lookup, so a point near the edge still
  // repeats its edge cell).
  int32_t columns[3], rows[3];
  for (int32_t k = 0; k < 3; ++k) {
    columns[k] = (x + first + k * OBJECT_GRID_CELL_UNITS) / OBJECT_GRID_CELL_UNITS;
    rows[k] = (y + first + k * OBJECT_GRID_CELL_UNITS) / OBJECT_GRID_CELL_UNITS;
  }
  int32_t k = 0;
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) walk->heads[k++] = GetObjectGridHeadOfCell(columns[column], rows[row]);
  walk->cell = 0;
  walk->slot = 0;
  walk->steps = 0;
}

int32_t NextNearbyObject(NearbyWalk* walk) {
  // Kept in locals and written back once: stepping the fields in memory
  // made every empty cell wait on the store of the one before.
  int32_t cell = walk->cell, slot = walk->slot, steps = walk->steps;
  while (slot <= 0 || slot >= OBJECT_SLOTS || steps > OBJECT_SLOTS) {
    if (cell >= 9) {
      walk->cell = cell;
      walk->slot = slot;
      walk->steps = steps;
      return 0;
    }
    slot = walk->heads[cell++];
    steps = 0;
  }
  walk->cell = cell;
  walk->slot = ObjectGridNext(slot);
  walk->steps = steps + 1;
  return slot;
}
