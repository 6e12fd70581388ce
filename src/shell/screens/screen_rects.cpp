/*
 * Copies a rectangle of the screen into an image and blits it back at the position kept in the
 * image record, with helpers that allocate and free blank images.
 */
#include "screen_rects.h"

#include <cstring>

#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/screen_rect.h"

void CaptureScreenRect(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  const RenderTarget& t = SyncRenderTarget();
  // The capture runs only while the back buffer is the render target; with another target this
  // step is skipped.
  if (t.pixels == gBackBuffer && gBackBuffer) CaptureScreen555(gBackBuffer);
  CopyScreenRect(image, x, y, w, h);
}

void RestoreScreenRect(ImageRecord* image) {
  if (!image || !image->pixels) return;
  BlitImage(image, image->lastX, image->lastY);
}

void AllocateScreenImage(ImageRecord* image, int32_t w, int32_t h) {
  *image = ImageRecord{};
  // A zero or negative size leaves the cleared record with null pixels, which RestoreScreenRect
  // skips. Otherwise a pixel takes two bytes: 100 by 50 needs 10000.
  if (w <= 0 || h <= 0) return;
  image->pixels = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2));
  std::memset(image->pixels, 0, static_cast<size_t>(w) * h * 2);
  image->width = static_cast<uint32_t>(w);
  image->height = static_cast<uint32_t>(h);
}

void FreeScreenImage(ImageRecord* image) {
  if (image) FreeMemory(image->pixels);
}
