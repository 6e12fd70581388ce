// Brightness, tint, glow and shadow blits.
#include "blit_clip.h"
#include "blitters.h"
#include "colour_tables.h"

namespace {

// Clamping each sum to 0..31 keeps a channel from spilling into its neighbour: 28 + 10 gives 31
// and 3 - 10 gives 0.
inline uint16_t AddToChannels(uint16_t p, int32_t dr, int32_t dg, int32_t db) {
  return MakePixel(ClampChannel(PixelRed(p) + dr), ClampChannel(PixelGreen(p) + dg), ClampChannel(PixelBlue(p) + db));
}

// Uses the image as a stencil: where its pixel is not the key, level is added to the target's own
// channels, and the source colour itself is not drawn. A negative level darkens.
void Bright(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level, bool clipped) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  if (!(clipped ? ClipRectBounds(&b) : TargetBounds(&b)) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  const uint16_t key = image->keyColour;
  ForEachScaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t) {
    if (p != key) *d = AddToChannels(*d, level, level, level);
  });
}

// (source channel x (tint >> 1)) >> 5 with both shifts arithmetic.
inline int32_t GlowAmount(int32_t sourceChannel, int32_t tint) { return (sourceChannel * (tint >> 1)) >> 5; }

}  // namespace

void BlitImageScaledBright(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level) {
  Bright(image, x, y, w, h, level, false);
}

void BlitImageScaledBrightClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level) {
  Bright(image, x, y, w, h, level, true);
}

// Unlike Bright, the offsets are added to the source pixel and the sum replaces the target.
void BlitImageScaledTinted(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg,
                           int32_t db) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  if (!ClipRectBounds(&b) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  const uint16_t key = image->keyColour;
  ForEachScaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t) {
    if (p != key) *d = AddToChannels(p, dr, dg, db);
  });
}

void BlitImageScaledSkewed(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g,
                           int32_t b) {
  NoteDrawn(image, x, y);
  // The box is widened and flattened about its centre: 100 x 40 becomes 145 x 30, moved 22 left
  // and 5 down.
  const int32_t wide = static_cast<int32_t>(static_cast<float>(w) * 1.45f);
  const int32_t flat = static_cast<int32_t>(static_cast<float>(h) * 0.75f);
  // A height of 1 truncates to 0 here, so such a box draws nothing.
  if (wide < 1 || flat < 1) return;
  BlitBounds bounds;
  ScaledSpan s;
  if (!ClipRectBounds(&bounds) ||
      !ClipScaled(image, x + (w - wide) / 2, y + (h - flat) / 2, wide, flat, 8, bounds, &s))
    return;
  const uint16_t key = image->keyColour;
  ForEachScaled(image, bounds, s, [=](uint16_t* d, uint16_t p, uint32_t) {
    if (p == key) return;
    // The scaled source is added to the target, so the background shows through. A source channel
    // of 20 with a tint of 16 adds (20 * 8) >> 5 = 5; a negative tint subtracts.
    uint16_t t = *d;
    *d = MakePixel(ClampChannel(PixelRed(t) + GlowAmount(PixelRed(p), r)),
                   ClampChannel(PixelGreen(t) + GlowAmount(PixelGreen(p), g)),
                   ClampChannel(PixelBlue(t) + GlowAmount(PixelBlue(p), b)));
  });
}

void BlitImageDarken(ImageRecord* image, int32_t x, int32_t y) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  UnscaledSpan s;
  if (!ClipRectBounds(&b) || !ClipUnscaled(image, x, y, b, &s)) return;
  // Drawing before the tables exist builds them rather than reading through null.
  if (!gDarkenTables || !gLevelTable) BuildColourTables();
  const uint16_t key = image->keyColour;
  // The table pointers are copied after the build above; taken earlier, they could still be null.
  const uint16_t* darken = gDarkenTables;
  const uint32_t* level = gLevelTable;
  ForEachUnscaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t) {
    // Key pixels and black targets are left alone. For the rest, the source colour selects a
    // starting offset through level and the target colour is added to it to index darken; masking
    // to 15 bits keeps the top bit out of both indices.
    if (p == key || *d == 0) return;
    *d = darken[level[p & 0x7FFF] + (*d & 0x7FFFu)];
  });
}
