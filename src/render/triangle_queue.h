// The triangle queue as the model drawing fills it with hardware 3D: model
// faces written straight in as screen-space vertices, their vertex colours,
// and the shadow polygons. Declared here by the model drawing; the hardware
// path implements it (render/triangle_queue_standin.cpp records the calls
// until it exists). Nothing is drawn while a frame is built: PresentFrame
// flushes the queue.
//
// State: the queue is for one frame; PresentFrame empties it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/image.h"
#include "render/model_records.h"

constexpr int32_t QUEUE_TRIANGLES = 16384;

// A corner as the device takes it: pretransformed screen x and y in pixels,
// z (screen z / 32768 + gDepthBase), rhw 1, A8R8G8B8 diffuse and specular,
// u and v across the texture page.
struct QueueVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(QueueVertex) == 32);
static_assert(offsetof(QueueVertex, diffuse) == 16);
static_assert(offsetof(QueueVertex, u) == 24);

// Blend modes (flags bits 0-3) and the point-sampling flag.
constexpr uint32_t QUEUE_MODE_MASK = 0x0F;
constexpr uint32_t QUEUE_MODE_OPAQUE = 0;
constexpr uint32_t QUEUE_MODE_SHADOW_SHARED = 1;
constexpr uint32_t QUEUE_MODE_TRANSLUCENT = 2;
constexpr uint32_t QUEUE_MODE_GLOW = 5;
constexpr uint32_t QUEUE_POINT_SAMPLED = 0x10;

// Appends one triangle: corners, texture index (texture handle - 1, -1
// untextured) and flags, with gClipRect as it stands. 0 when the queue is
// full (the triangle is dropped), else 1.
int32_t QueueTriangle(const QueueVertex corners[3], int32_t textureIndex, uint32_t flags);
// Writes the diffuse and specular colours of the three corners of the
// triangle the next QueueTriangle appends, from 0..280-scale values, with the
// brightness code (0 none; bits 0-2 an amount, bit 3 brighter) and alpha.
void SetQueueVertexColours(uint32_t brightnessCode, float alpha, const int32_t red[3], const int32_t green[3],
                           const int32_t blue[3]);
// Appends a model shadow polygon's first three corners; shade is the shadow
// shade of the object. 0 when the queue is full.
int32_t QueuePolygon(const PolygonRecord* polygon, int32_t shade, const ImageRecord* image);
// Triangles queued this frame.
int32_t QueuedTriangleCount();
