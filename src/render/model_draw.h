// Drawing one model slot at a screen point: the transform (kept in the slot
// while its angles, scale and altitude do not change), the shadow quad, the
// back-face cull, a bucket sort of the faces far to near, face or vertex
// lighting, and the faces handed to the hardware queue or the software
// rasterizer. Every draw ends with NextDepthLayer.
//
// State: the bucket heads are -1 between calls; the rest is for the program.
#pragma once
#include <cstdint>

struct PolygonRecord;

// The software rasterizer entry points a draw hands its faces to, and the
// depth-layering switch. One table, so that tests can record what a draw
// hands over; it holds MODEL_RASTERIZER, the rasterizer's own functions (the
// rasterizer falls back to its members without depth while the software
// depth buffer is absent).
struct ModelRasterizer {
  void (*texturedZ)(const PolygonRecord* polygon, int32_t shade);
  void (*shadedZ)(const PolygonRecord* polygon, int32_t shade);
  void (*textured)(const PolygonRecord* polygon, int32_t shade);
  void (*shaded)(const PolygonRecord* polygon, int32_t shade);
  // Nonzero while faces are depth-tested.
  int32_t (*zbufferEnabled)();
};
extern const ModelRasterizer MODEL_RASTERIZER;
extern ModelRasterizer gModelRasterizer;
// 0 while a model's shadow triangles are handed over, 1 otherwise.
extern int32_t gShadowModeFlag;

constexpr int32_t DEPTH_BUCKETS = 512;
constexpr int32_t DEPTH_KEY_LIMIT = 511;
// The key of a translucent face whose first corner lies in front of the origin.
constexpr int32_t DEPTH_KEY_NEAR_TRANSLUCENT = -510;

// Heads of the face lists per depth key 0..511, and (entry k) key -k.
extern int32_t gDepthBuckets[DEPTH_BUCKETS];
extern int32_t gNegDepthBuckets[DEPTH_BUCKETS];
// While set, every draw transforms again (options, mode changes, night tint).
extern int32_t gRetransformModels;
// An object's own display scale; 1.0 otherwise.
extern float gModelDrawScale;
// Per object, set by the world drawing: translucency level 1..16 (0 none)
// and whether it casts a shadow.
extern int32_t gTranslucencyLevel;
extern int32_t gShadowCaster;
// The screen size of the model just drawn (twice the pixel span plus 2).
extern int32_t gModelExtentX, gModelExtentY;
// How many times a slot was transformed (tests and the profile display).
extern int32_t gModelTransformCount;

void RenderModel(int32_t slot, int32_t screenX, int32_t screenY, int32_t tilt1, int32_t heading, int32_t tilt2,
                 float zoom, int32_t altitude, int32_t groundOffset);

// The lighting of one face, shared by both paths (tests read it directly).
// Flat step from a face normal turned into the view: a = |trunc(-120 - ny)|
// / 42 (at most 6), b = (256 - |trunc(nx)|) / -24, step = a + b or 0.
int32_t FlatLightStep(float nx, float ny);
// The vertex-lighting factor of a corner whose turned normal has y = ny.
float VertexLightFactor(float ny, const float divisors[3]);
