#include "render_target.h"

#include "platform/display.h"

RenderTarget gRenderTarget = {nullptr, 0, 0};
ClipRect gClipRect = {0, 0, 0, 0};
const uint16_t* gBlendMask = nullptr;
int32_t gBlendAlternate = 0;

namespace {
RenderTarget gSavedTarget = {nullptr, 0, 0};
bool gSavedRedirected = false;
// Set while the target is pointed at anything but the back buffer.
bool gRedirected = false;
}  // namespace

const RenderTarget& SyncRenderTarget() {
  if (!gRedirected) gRenderTarget = RenderTarget{gBackBuffer, gScreenWidth, gScreenHeight};
  return gRenderTarget;
}

void SaveRenderTarget() {
  SyncRenderTarget();
  gSavedTarget = gRenderTarget;
  gSavedRedirected = gRedirected;
  // The caller is about to point the target elsewhere.
  gRedirected = true;
}

void RestoreRenderTarget() {
  gRenderTarget = gSavedTarget;
  gRedirected = gSavedRedirected;
  // A display change while redirected replaced the back buffer: follow the new one.
  SyncRenderTarget();
}

void FollowBackBuffer() {
  gRedirected = false;
  SyncRenderTarget();
}

void SetRenderTargetToImage(const ImageRecord* image) {
  gRedirected = true;
  gRenderTarget.pixels = image ? image->pixels : nullptr;
  gRenderTarget.pitch = image ? static_cast<int32_t>(image->width) : 0;
  gRenderTarget.height = image ? static_cast<int32_t>(image->height) : 0;
}

void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const RenderTarget& t = SyncRenderTarget();
  int64_t right = static_cast<int64_t>(x) + w;
  int64_t bottom = static_cast<int64_t>(y) + h;
  if (right > t.pitch) right = t.pitch;
  if (bottom > t.height) bottom = t.height;
  gClipRect.left = x < 0 ? 0 : x;
  gClipRect.top = y < 0 ? 0 : y;
  gClipRect.right = static_cast<int32_t>(right);
  gClipRect.bottom = static_cast<int32_t>(bottom);
}
