/*
 * Saves the part of a rectangle that lies on the render target, row by row, after bringing that
 * target up to date.
 */
#include "screen_rect.h"

#include <cstring>

#include "render_target.h"

void CopyScreenRect(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (image == nullptr || image->pixels == nullptr || w < 1 || h < 1) return;
  image->lastX = x, image->lastY = y;
  image->width = static_cast<uint32_t>(w), image->height = static_cast<uint32_t>(h);
  const RenderTarget& t = SyncRenderTarget();
  if (t.pixels == nullptr) return;
  const int32_t x0 = x < 0 ? 0 : x, x1 = x + w > t.pitch ? t.pitch : x + w;
  const int32_t y0 = y < 0 ? 0 : y, y1 = y + h > t.height ? t.height : y + h;
  if (x0 >= x1) return;
  // Image rows stay w wide whatever is clipped: at x = -3, each row is filled from column 3.
  for (int32_t ty = y0; ty < y1; ++ty)
    std::memcpy(image->pixels + (ty - y) * w + (x0 - x), t.pixels + ty * t.pitch + x0,
                static_cast<size_t>(x1 - x0) * 2);
}
