// Structure footprints: the rectangle of a resource's 2D image placed on an
// object's position, and which of its points the picture covers. The terrain
// query and the pass grid both read the ground through them.
#pragma once
#include <cstdint>

#include "world/objects/resource_record.h"

// The image point of the footprint that a point of the world falls on.
struct FootprintPoint {
  int32_t x;
  int32_t y;
};

// The resource of a slot's object, or null when it names none.
const ResourceRecord* ObjectResource(int32_t obj);
// True when (x, y) lies in the rectangle of the resource's image placed so that
// its CENTER point (the image centre when both are 0) is on the object's
// position, truncated; *at is then the image point there.
bool FootprintContains(int32_t obj, const ResourceRecord& r, int32_t x, int32_t y, FootprintPoint* at);
// The picture's pixel at an image point differs from its key colour.
bool ImageCoversPoint(const ImageRecord& image, FootprintPoint at);
// The picture's pixel at an image point, 0 outside the picture.
uint16_t ImagePixelAt(const ImageRecord& image, FootprintPoint at);
// Main image or companion image covers the point.
bool FootprintCoversPoint(const ResourceRecord& r, FootprintPoint at);

// A walk over the objects of the 3 x 3 object-grid cells around a point:
// columns and rows at first, first + 160 and first + 320 from the point, rows
// first, each cell's list in its order. A list is followed for at most as
// many steps as there are slots, so a damaged link can only end it early.
struct NearbyWalk {
  int32_t heads[9];
  int32_t cell;
  int32_t slot;
  int32_t steps;
};
void StartNearbyWalk(NearbyWalk* walk, int32_t x, int32_t y, int32_t first);
// The next object's slot; 0 when the walk is over.
int32_t NextNearbyObject(NearbyWalk* walk);
