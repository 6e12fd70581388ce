/*
 * Tells whether a world point falls on an object's drawn image and walks the objects in the grid
 * cells around a point. FootprintContains turns the world point into an image point, which
 * FootprintCoversPoint then tests against the pixels; StartNearbyWalk must run before
 * NextNearbyObject.
 */
#include "world/structure_footprint.h"

#include "world/object_grid.h"
#include "world/objects.h"
#include "world/world_units.h"

const ResourceRecord* ObjectResource(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

bool FootprintContains(int32_t obj, const ResourceRecord& r, int32_t x, int32_t y, FootprintPoint* at) {
  int32_t w = static_cast<int32_t>(r.image.width), h = static_cast<int32_t>(r.image.height);
  if (w <= 0 || h <= 0) return false;
  int32_t cx = r.centerX, cy = r.centerY;
  // A centre of (0, 0) counts as not set, and the middle of the image is used.
  if (cx == 0 && cy == 0) {
    cx = w / 2;
    cy = h / 2;
  }
  const PlacementRecord& p = gPlacements[obj];
  // In 64 bits, so extreme positions cannot overflow. An object at x 100 with centre 20 has its
  // left edge at 80, and world x 85 becomes image x 5.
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

// Checks the bounds itself, because the 0 that ImagePixelAt answers outside would pass for a
// covered pixel whenever the key colour is not 0.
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
  int32_t k = 0;
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column)
      walk->heads[k++] = GetObjectGridHead(x + first + column * OBJECT_GRID_CELL_UNITS,
                                           y + first + row * OBJECT_GRID_CELL_UNITS);
  walk->cell = 0;
  walk->slot = 0;
  walk->steps = 0;
}

// Answers 0 once all nine chains are done. The step limit gets the walk out of a chain that loops.
int32_t NextNearbyObject(NearbyWalk* walk) {
  while (walk->slot <= 0 || walk->slot >= OBJECT_SLOTS || walk->steps > OBJECT_SLOTS) {
    if (walk->cell >= 9) return 0;
    walk->slot = walk->heads[walk->cell++];
    walk->steps = 0;
  }
  int32_t slot = walk->slot;
  // The next slot is read before this one is handed out, so the caller may unlink it without
  // cutting the walk short.
  walk->slot = gObjects[slot].gridNext;
  ++walk->steps;
  return slot;
}
