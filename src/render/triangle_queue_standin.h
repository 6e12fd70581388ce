// What the triangle-queue stand-in records, for tests of the model drawing:
// every call in order, up to RECORDED_QUEUE_CALLS.
#pragma once
#include <cstdint>

#include "render/triangle_queue.h"

constexpr int32_t RECORDED_QUEUE_CALLS = 4096;

enum QueueCallKind : int32_t { QUEUE_CALL_TRIANGLE = 1, QUEUE_CALL_COLOURS, QUEUE_CALL_POLYGON };

struct QueueCall {
  int32_t kind;
  QueueVertex corners[3];          // QueueTriangle
  int32_t textureIndex;
  uint32_t flags;
  uint32_t brightnessCode;         // SetQueueVertexColours
  float alpha;
  int32_t red[3], green[3], blue[3];
  PolygonRecord polygon;           // QueuePolygon
  int32_t shade;
};

struct QueueRecorder {
  int32_t count;     // calls recorded
  int32_t dropped;   // calls past RECORDED_QUEUE_CALLS
  int32_t triangles; // triangles accepted this frame
  QueueCall calls[RECORDED_QUEUE_CALLS];
};
extern QueueRecorder gQueueRecorder;
void ResetQueueRecorder();
