// The triangle queue of hardware 3D: every textured triangle of a frame
// (model faces and shadows, screen rectangles, rotated fog tiles, glows, the
// cursor) is appended here while the frame is built, and PresentFrame draws
// them all at once in two passes (everything but glows and rotated tiles,
// then those), each run of triangles sharing flags, texture and clip
// rectangle as one draw.
//
// State: the queue is for one frame: gFrameTriangleCount (platform/device3d.h)
// counts it and PresentFrame empties it; the arrays live for the program.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics/image.h"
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
constexpr uint32_t QUEUE_MODE_WRAPPED = 4;
constexpr uint32_t QUEUE_MODE_GLOW = 5;
constexpr uint32_t QUEUE_POINT_SAMPLED = 0x10;
// A model face the device fills as the software rasterizer does: whole-pixel
// corners, the rasterizer's spans, texels and depth steps (the software
// texel in u and v with the half texel, the depth step in z).
constexpr uint32_t QUEUE_SOFTWARE_SPANS = 0x20;

// The queue: three corners, a texture index (handle - 1, -1 untextured),
// flags and the clip rectangle (left, top, right, bottom) per triangle.
extern QueueVertex gQueueVertices[QUEUE_TRIANGLES * 3];
extern int32_t gQueueTextures[QUEUE_TRIANGLES];
extern uint32_t gQueueFlags[QUEUE_TRIANGLES];
extern int32_t gQueueClips[QUEUE_TRIANGLES][4];

extern int32_t gGlowCount;            // glows this frame; each lies a little nearer
extern int32_t gScreenFlashStrength;  // nonzero while the screen flash is queued
extern int32_t gNightTint;            // darkens queued colours (night missions)
extern int32_t gNightGlows;           // glows of a night mission: doubled and brighter

// Appends one triangle: corners, texture index (texture handle - 1, -1
// untextured) and flags, with gClipRect as it stands. The corners' colours
// are those SetQueueVertexColours wrote for it. 0 when the queue is full
// (the triangle is dropped), else 1.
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
// Empties the queue.
void ResetTriangleQueue();

// The colour rule: a 0..280 value (280 full) as diffuse and specular bytes.
void QueueColourChannel(float c, int32_t* diffuse, int32_t* specular);
// Channel 0 red, 1 green, 2 blue as a diffuse and specular pair for value v
// with gNightTint applied.
void QueueColourOfValue(int32_t channel, float v, int32_t* diffuse, int32_t* specular);
// A screen rectangle as two triangles (counter-clockwise on the screen) at
// the depth base: texture index, page coordinates, diffuse alpha and flags,
// white or night-tinted. 0 when two triangles do not fit.
int32_t QueueRectTriangles(int32_t textureIndex, float x, float y, float w, float h, float u0, float v0, float u1,
                           float v1, float alpha, uint32_t flags);
// Reads and clears the one-shot translucency request of the next rectangle.
bool TakeTranslucentQuadRequest();
// A glow of four triangles about the rectangle (QueueTranslucentGlowQuad in
// platform/device3d.h is its screen-flash form).
int32_t QueueGlowQuad(int32_t texture, float x, float y, float w, float h, int32_t r, int32_t g, int32_t b);
