// Opaque and keyed copies, unscaled and scaled.
#include <cstring>

#include "blit_clip.h"
#include "blitters.h"

namespace {

// Copies whole rows without looking at the key colour. The position is noted before clipping, so
// it is recorded even when nothing lands inside the bounds.
void CopyUnscaled(ImageRecord* image, int32_t x, int32_t y, bool clipped) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  UnscaledSpan s;
  if (!(clipped ? ClipRectBounds(&b) : TargetBounds(&b)) || !ClipUnscaled(image, x, y, b, &s)) return;
  for (int32_t row = 0; row < s.h; ++row)
    std::memcpy(b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx,
                image->pixels + static_cast<int64_t>(s.sy + row) * image->width + s.sx, static_cast<size_t>(s.w) * 2);
}

void CopyKeyed(ImageRecord* image, int32_t x, int32_t y, bool clipped) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  UnscaledSpan s;
  if (!(clipped ? ClipRectBounds(&b) : TargetBounds(&b)) || !ClipUnscaled(image, x, y, b, &s)) return;
  // Read after clipping has succeeded, because ClipUnscaled is what turns a null image away.
  const uint16_t key = image->keyColour;
  for (int32_t row = 0; row < s.h; ++row)
    CopyKeyedRow(b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx,
                 image->pixels + static_cast<int64_t>(s.sy + row) * image->width + s.sx, s.w, key);
}

// Picks one of three row loops: keyed, straight memcpy when columns map one to one, or per-pixel
// sampling. shift sets the precision of the steps and clipped chooses between the clip rectangle
// and the whole target.
void CopyScaled(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t shift, bool clipped,
                bool keyed) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  // The bounds call must come first, since it fills the b that ClipScaled reads; the short circuit
  // skips clipping when it fails.
  if (!(clipped ? ClipRectBounds(&b) : TargetBounds(&b)) || !ClipScaled(image, x, y, w, h, shift, b, &s)) return;
  if (keyed) {
    const uint16_t key = image->keyColour;
    int64_t fy = s.y0;
    for (int32_t row = 0; row < s.h; ++row, fy += s.yStep)
      CopyKeyedScaledRow(b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx,
                         image->pixels + static_cast<uint32_t>(fy >> s.shift) * image->width, s.w, s.x0, s.xStep,
                         s.shift, key);
  } else if (s.xStep == (int64_t{1} << s.shift)) {
    // Unit scale across: each row is consecutive source columns.
    int64_t fy = s.y0;
    // Only the horizontal step has to be one here. An image 10 high drawn 20 high has a yStep of
    // 128 at shift 8, so source rows go 0, 0, 1, 1 and each is copied twice.
    for (int32_t row = 0; row < s.h; ++row, fy += s.yStep)
      std::memcpy(b.pixels + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx,
                  image->pixels + static_cast<uint32_t>(fy >> s.shift) * image->width +
                      static_cast<uint32_t>(s.x0 >> s.shift),
                  static_cast<size_t>(s.w) * 2);
  } else {
    ForEachScaled(image, b, s, [](uint16_t* d, uint16_t p, uint32_t) { *d = p; });
  }
}

}  // namespace

void BlitImage(ImageRecord* image, int32_t x, int32_t y) { CopyUnscaled(image, x, y, false); }
void BlitImageClipped(ImageRecord* image, int32_t x, int32_t y) { CopyUnscaled(image, x, y, true); }
void BlitImageKeyed(ImageRecord* image, int32_t x, int32_t y) { CopyKeyed(image, x, y, false); }
void BlitImageKeyedClipped(ImageRecord* image, int32_t x, int32_t y) { CopyKeyed(image, x, y, true); }

// Eight fraction bits lose more in large stretches: 100 columns drawn 1000 wide step by 25, and
// the last pixel takes column 97.
void BlitImageScaled(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  CopyScaled(image, x, y, w, h, 8, false, false);
}
void BlitImageScaledKeyed(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  CopyScaled(image, x, y, w, h, 8, false, true);
}
// Twelve fraction bits follow the source more closely: 100 columns drawn 1000 wide step by 409,
// and the last pixel takes column 99. Changing the shift therefore changes which pixels appear.
void BlitImageScaledKeyedClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  CopyScaled(image, x, y, w, h, 12, true, true);
}
void BlitImageScaledClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  CopyScaled(image, x, y, w, h, 12, true, false);
}
