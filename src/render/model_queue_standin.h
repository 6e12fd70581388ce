// What the model-queue stand-in records: every triangle and shadow polygon
// queued since the last reset, for tests.
#pragma once
#include <vector>

#include "render/model_queue.h"

struct QueuedShadowPolygon {
  PolygonRecord polygon;
  int32_t shade;
};
extern std::vector<QueuedModelTriangle> gQueuedModelTriangles;
extern std::vector<QueuedShadowPolygon> gQueuedShadowPolygons;
// Page size the stand-in reports for every handle.
extern int32_t gStandinPageWidth, gStandinPageHeight;
void ResetModelQueueRecorder();
