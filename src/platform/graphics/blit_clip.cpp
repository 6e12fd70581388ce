/*
 * Works out which pixels a blit may touch before any are written. A caller first takes bounds from
 * the synced render target, narrowed by gClipRect if wanted, then passes them to a clip function
 * that intersects the image's box with them and fills a span. A false result at either step means
 * nothing is to be drawn, and the output must not be used.
 */
#include "blit_clip.h"

#include "render_target.h"

bool TargetBounds(BlitBounds* b) {
  const RenderTarget& t = SyncRenderTarget();
  if (!t.pixels || t.pitch < 1 || t.height < 1) return false;
  *b = BlitBounds{t.pixels, t.pitch, 0, 0, t.pitch, t.height};
  return true;
}

bool ClipRectBounds(BlitBounds* b) {
  if (!TargetBounds(b)) return false;
  if (gClipRect.left > b->left) b->left = gClipRect.left;
  if (gClipRect.top > b->top) b->top = gClipRect.top;
  if (gClipRect.right < b->right) b->right = gClipRect.right;
  if (gClipRect.bottom < b->bottom) b->bottom = gClipRect.bottom;
  return b->left < b->right && b->top < b->bottom;
}

bool ClipUnscaled(const ImageRecord* image, int32_t x, int32_t y, const BlitBounds& b, UnscaledSpan* s) {
  if (!image || !image->pixels || image->width == 0 || image->height == 0) return false;
  // Summed in 64 bits, so a position near the int32 limit plus the image size cannot wrap.
  int64_t x0 = x, y0 = y, x1 = x0 + image->width, y1 = y0 + image->height;
  int64_t cx0 = x0 < b.left ? b.left : x0, cy0 = y0 < b.top ? b.top : y0;
  int64_t cx1 = x1 > b.right ? b.right : x1, cy1 = y1 > b.bottom ? b.bottom : y1;
  // With x = -5, width 20 and left 0, the span starts at source column 5 and is 15 wide.
  if (cx0 >= cx1 || cy0 >= cy1) return false;
  *s = UnscaledSpan{static_cast<int32_t>(cx0), static_cast<int32_t>(cy0), static_cast<int32_t>(cx0 - x0),
                    static_cast<int32_t>(cy0 - y0), static_cast<int32_t>(cx1 - cx0), static_cast<int32_t>(cy1 - cy0)};
  return true;
}

bool ClipScaled(const ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t shift,
                const BlitBounds& b, ScaledSpan* s) {
  // A box of no size would divide by zero: draw nothing.
  if (!image || !image->pixels || image->width == 0 || image->height == 0 || w < 1 || h < 1) return false;
  int64_t x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
  int64_t cx0 = x0 < b.left ? b.left : x0, cy0 = y0 < b.top ? b.top : y0;
  int64_t cx1 = x1 > b.right ? b.right : x1, cy1 = y1 > b.bottom ? b.bottom : y1;
  if (cx0 >= cx1 || cy0 >= cy1) return false;
  s->dx = static_cast<int32_t>(cx0);
  s->dy = static_cast<int32_t>(cy0);
  s->w = static_cast<int32_t>(cx1 - cx0);
  s->h = static_cast<int32_t>(cy1 - cy0);
  s->shift = shift;
  // The division rounds down, so the last sample stays inside the image: width 10 drawn 4 wide at
  // shift 8 steps by 640 and takes columns 0, 2, 5 and 7.
  s->xStep = (static_cast<int64_t>(image->width) << shift) / w;
  s->yStep = (static_cast<int64_t>(image->height) << shift) / h;
  // Measured from the unclipped corner, so a partly hidden picture samples the same columns as a
  // whole one.
  s->x0 = (cx0 - x0) * s->xStep;
  s->y0 = (cy0 - y0) * s->yStep;
  return true;
}
