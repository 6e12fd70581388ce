// Stand-in for the hardware triangle queue until the hardware path exists:
// it records what model drawing queues.
#include "render/model_queue.h"
#include "render/model_queue_standin.h"

int32_t gShadowModeFlag = 1;
std::vector<QueuedModelTriangle> gQueuedModelTriangles;
std::vector<QueuedShadowPolygon> gQueuedShadowPolygons;
int32_t gStandinPageWidth = 0, gStandinPageHeight = 0;

void QueueModelTriangle(const QueuedModelTriangle& triangle) { gQueuedModelTriangles.push_back(triangle); }

void QueuePolygon(const PolygonRecord& polygon, int32_t shade, const ImageRecord&) {
  gQueuedShadowPolygons.push_back({polygon, shade});
}

void GetTexturePageSize(int32_t, int32_t* width, int32_t* height) {
  *width = gStandinPageWidth;
  *height = gStandinPageHeight;
}

void ResetModelQueueRecorder() {
  gQueuedModelTriangles.clear();
  gQueuedShadowPolygons.clear();
}
