// What model drawing hands the hardware triangle queue: pretransformed screen
// triangles (pixel x and y, depth z, rhw 1) with their clip rectangle,
// texture index, flags, brightness step, alpha and corner colours, and the
// shadow triangles as screen polygons. Declared here by the model drawing;
// the queue implements it with the hardware path (render/model_queue_standin.cpp
// until then: it records what it is given, for tests).
#pragma once
#include <cstdint>

#include "render/model_records.h"

// The queue's point-sampling flag (translucent, alpha and self-lit faces).
constexpr uint32_t QUEUE_POINT_SAMPLED = 0x10;

struct QueuedVertex {
  float x, y, z, rhw, u, v;
};

struct QueuedModelTriangle {
  int32_t clipLeft, clipTop, clipRight, clipBottom;
  int32_t texture;  // texture index (handle - 1), -1 untextured
  uint32_t flags;
  QueuedVertex corners[3];
  int32_t step;  // flat-lighting darkening step
  float alpha;
  int32_t red[3], green[3], blue[3];  // 255 full, no upper limit here
};

// 0 while shadow triangles are queued, 1 otherwise.
extern int32_t gShadowModeFlag;

// Appends one triangle; a full queue drops it.
void QueueModelTriangle(const QueuedModelTriangle& triangle);
// Appends a screen polygon darkened by shade through the image's texture.
void QueuePolygon(const PolygonRecord& polygon, int32_t shade, const ImageRecord& image);
// The page size allocated for a texture handle; 0 x 0 when it has none.
void GetTexturePageSize(int32_t handle, int32_t* width, int32_t* height);
