// Stand-in for the hardware path's triangle queue: records every call (for
// tests of the model drawing) and keeps the count against the queue's limit.
#include "render/triangle_queue.h"
#include "render/triangle_queue_standin.h"

QueueRecorder gQueueRecorder;

namespace {

// The log and the triangle count have separate limits: once the log is full this counts a drop and
// returns null, yet the triangle itself is still accepted.
QueueCall* NextCall(int32_t kind) {
  if (gQueueRecorder.count >= RECORDED_QUEUE_CALLS) {
    ++gQueueRecorder.dropped;
    return nullptr;
  }
  QueueCall& c = gQueueRecorder.calls[gQueueRecorder.count++];
  // ResetQueueRecorder clears the counters but not the entries, so an old call's fields would
  // otherwise show through in a reused one.
  c = QueueCall{};
  c.kind = kind;
  return &c;
}

// Refuses at QUEUE_TRIANGLES as the real queue does. It runs before NextCall, so a refused
// triangle is neither recorded nor counted as dropped.
bool TakeTriangle() {
  if (gQueueRecorder.triangles >= QUEUE_TRIANGLES) return false;
  ++gQueueRecorder.triangles;
  return true;
}

}  // namespace

int32_t QueueTriangle(const QueueVertex corners[3], int32_t textureIndex, uint32_t flags) {
  if (!TakeTriangle()) return 0;
  if (QueueCall* c = NextCall(QUEUE_CALL_TRIANGLE)) {
    for (int32_t i = 0; i < 3; ++i) c->corners[i] = corners[i];
    c->textureIndex = textureIndex;
    c->flags = flags;
  }
  return 1;
}

void SetQueueVertexColours(uint32_t brightnessCode, float alpha, const int32_t red[3], const int32_t green[3],
                           const int32_t blue[3]) {
  QueueCall* c = NextCall(QUEUE_CALL_COLOURS);
  if (c == nullptr) return;
  c->brightnessCode = brightnessCode;
  c->alpha = alpha;
  for (int32_t i = 0; i < 3; ++i) {
    c->red[i] = red[i];
    c->green[i] = green[i];
    c->blue[i] = blue[i];
  }
}

int32_t QueuePolygon(const PolygonRecord* polygon, int32_t shade, const ImageRecord*) {
  if (polygon == nullptr || !TakeTriangle()) return 0;
  if (QueueCall* c = NextCall(QUEUE_CALL_POLYGON)) {
    // Copied whole, so a test still sees the values of the call if the caller changes its polygon
    // later.
    c->polygon = *polygon;
    c->shade = shade;
  }
  return 1;
}

int32_t QueuedTriangleCount() { return gQueueRecorder.triangles; }

void ResetQueueRecorder() {
  gQueueRecorder.count = 0;
  gQueueRecorder.dropped = 0;
  gQueueRecorder.triangles = 0;
}
