// The blended blits: rules A (mask or average), B (mask with the (m + 1) weight)
// and D (palette blend through the light buffer).
#include "platform/blit_clip.h"
#include "platform/blitters.h"
#include "platform/render_target.h"

namespace {

// Each product is shifted down on its own, so a full mask channel loses a step: target, source and
// mask all 31 give (31 x 1 >> 5) + (31 x 31 >> 5) = 0 + 30 = 30. A mask channel of 0 returns the
// target channel unchanged.
inline uint16_t MaskBlendA(uint16_t t, uint16_t s, uint16_t m) {
  int32_t r = (PixelRed(t) * (32 - PixelRed(m)) >> 5) + (PixelRed(m) * PixelRed(s) >> 5);
  int32_t g = (PixelGreen(t) * (32 - PixelGreen(m)) >> 5) + (PixelGreen(m) * PixelGreen(s) >> 5);
  int32_t b = (PixelBlue(t) * (32 - PixelBlue(m)) >> 5) + (PixelBlue(m) * PixelBlue(s) >> 5);
  return MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
}

// Both products are added before the single shift, so a full mask channel reaches the full source:
// target 0, source 31 and mask 31 give 32 x 31 >> 5 = 31. At mask 0 the source adds less than one
// step, which the shift drops, and the target stays.
inline uint16_t MaskBlendB(uint16_t t, uint16_t s, uint16_t m) {
  int32_t r = (PixelRed(t) * (32 - PixelRed(m)) + (PixelRed(m) + 1) * PixelRed(s)) >> 5;
  int32_t g = (PixelGreen(t) * (32 - PixelGreen(m)) + (PixelGreen(m) + 1) * PixelGreen(s)) >> 5;
  int32_t b = (PixelBlue(t) * (32 - PixelBlue(m)) + (PixelBlue(m) + 1) * PixelBlue(s)) >> 5;
  return MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
}

// Channels are averaged apart so that no carry reaches a neighbour; odd sums round down, 31 and 0
// giving 15.
inline uint16_t Average(uint16_t t, uint16_t s) {
  return MakePixel((PixelRed(t) + PixelRed(s)) / 2, (PixelGreen(t) + PixelGreen(s)) / 2,
                   (PixelBlue(t) + PixelBlue(s)) / 2);
}

// Rule A over any span walker.
template <typename Walk>
void BlendA(ImageRecord* image, const ImageRecord* mask, Walk walk) {
  const uint16_t key = image->keyColour;
  if (MaskMatches(image, mask)) {
    // The sizes are equal here, so the source index i also addresses the mask pixel.
    const uint16_t* mp = mask->pixels;
    const bool skipKey = gBlendAlternate != 0;
    walk([=](uint16_t* d, uint16_t s, uint32_t i) {
      uint16_t m = mp[i];
      // A source pixel of 0 is blended here, though the averaging path skips it; the key colour is
      // skipped only while gBlendAlternate is nonzero.
      if (m == 0 || (skipKey && s == key)) return;
      *d = MaskBlendA(*d, s, m);
    });
  } else {
    walk([=](uint16_t* d, uint16_t s, uint32_t) {
      if (s == 0 || s == key) return;
      *d = Average(*d, s);
    });
  }
}

// Rule D for one pixel: the result to write, or -1 to leave the target.
// kMask: a companion picture gives the per-channel weights; kLight: the light
// buffer gives the weight and the colour-table entry.
template <bool kMask, bool kLight>
struct PaletteBlend {
  const uint16_t* light;  // at the target's offsets
  const uint16_t* table;  // 32 entries, or null for none
  uint16_t key;
  uint16_t reserved;

  int32_t operator()(uint16_t s, uint16_t a, uint16_t d, int64_t targetOffset) const {
    // Without a companion picture the caller passes the source pixel as a, so a == 0 then skips
    // black source pixels.
    if (a == 0 || (!kMask && s == key) || d == reserved) return -1;
    if (IsMagentaKey(s) || IsMagentaKey(d) || (kMask && IsMagentaKey(a))) return -1;
    // Without the light buffer the weight stays 0, so the unmasked formula just halves the target,
    // and the colour table is read at entry 1.
    int32_t weight = 0, entry = 1;
    if (kLight) {
      uint16_t l = light[targetOffset];
      if (l == 0 || IsMagentaKey(l)) return -1;
      // The weight runs from 1 to 32, so red 31 keeps a channel whole through the >> 5; blue, 0 to
      // 31, stays inside the 32-entry table.
      weight = PixelRed(l) + 1;
      entry = PixelBlue(l);
    }
    int32_t sr = PixelRed(s), sg = PixelGreen(s), sb = PixelBlue(s);
    int32_t dr = PixelRed(d), dg = PixelGreen(d), db = PixelBlue(d);
    // A table entry of 0 means no tint, the same as having no table.
    const uint16_t t = table ? table[entry] : 0;
    if (t != 0) {
      const int32_t tr = PixelRed(t) + 1, tg = PixelGreen(t) + 1, tb = PixelBlue(t) + 1;
      sr = ((sr + 1) * tr) >> 5;
      sg = ((sg + 1) * tg) >> 5;
      sb = ((sb + 1) * tb) >> 5;
      dr = (tr * dr) >> 5;
      dg = (tg * dg) >> 5;
      db = (tb * db) >> 5;
    }
    int32_t r, g, b;
    if (kMask) {
      const int32_t kr = PixelRed(a) * weight >> 5, kg = PixelGreen(a) * weight >> 5, kb = PixelBlue(a) * weight >> 5;
      r = ((32 - kr) * dr + (kr + 1) * sr) >> 5;
      g = ((32 - kg) * dg + (kg + 1) * sg) >> 5;
      b = ((32 - kb) * db + (kb + 1) * sb) >> 5;
    } else {
      r = ((sr * weight >> 5) + dr) / 2;
      g = ((sg * weight >> 5) + dg) / 2;
      b = ((sb * weight >> 5) + db) / 2;
    }
    // The clamp is needed after a tint, which can lift a source channel to 32: with target 31 and
    // mask weight 31, (1 x 31 + 32 x 32) >> 5 = 32 is cut to 31. A black result is not written, so
    // the target pixel stays.
    const uint16_t result = MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
    return result == 0 ? -1 : result;
  }
};

template <bool kMask, bool kLight>
void DrawPaletteBlend(ImageRecord* image, const uint16_t* maskPixels, const BlitBounds& b, const ScaledSpan& s,
                      const uint16_t* table, uint16_t reserved) {
  const PaletteBlend<kMask, kLight> blend{gBlendMask, table, image->keyColour, reserved};
  uint16_t* const base = b.pixels;
  ForEachScaled(image, b, s, [&](uint16_t* d, uint16_t p, uint32_t i) {
    // The distance from the target's first pixel also indexes the light buffer, so both must share
    // one layout. maskPixels may be null when kMask is false, as it is not read then.
    int32_t r = blend(p, kMask ? maskPixels[i] : p, *d, d - base);
    if (r >= 0) *d = static_cast<uint16_t>(r);
  });
}

}  // namespace

// The position is noted before clipping, so it changes even when nothing is drawn. Bounds are the
// whole target, not the clip rectangle.
void BlitImageBlended(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  UnscaledSpan s;
  if (!TargetBounds(&b) || !ClipUnscaled(image, x, y, b, &s)) return;
  BlendA(image, mask, [&](auto op) { ForEachUnscaled(image, b, s, op); });
}

void BlitImageScaledMasked(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w, int32_t h) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  if (!TargetBounds(&b) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  BlendA(image, mask, [&](auto op) { ForEachScaled(image, b, s, op); });
}

void BlitImageScaledBlended(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w, int32_t h) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  if (!ClipRectBounds(&b) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  // Bit 15 is outside the colour channels, so it is dropped from both sides of the key comparison;
  // rule A compares all 16 bits.
  const uint16_t key = image->keyColour & 0x7FFF;
  if (MaskMatches(image, mask)) {
    const uint16_t* mp = mask->pixels;
    const bool skipKey = gBlendAlternate != 0;
    ForEachScaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t i) {
      uint16_t m = mp[i];
      if (m == 0 || (skipKey && (p & 0x7FFF) == key)) return;
      *d = MaskBlendB(*d, p, m);
    });
  } else {
    ForEachScaled(image, b, s, [=](uint16_t* d, uint16_t p, uint32_t) {
      if (p == 0 || (p & 0x7FFF) == key) return;
      *d = Average(*d, p);
    });
  }
}

void BlitImageScaledPaletteBlend(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w,
                                 int32_t h, const uint16_t* colourTable, uint16_t reservedColour) {
  NoteDrawn(image, x, y);
  BlitBounds b;
  ScaledSpan s;
  if (!ClipRectBounds(&b) || !ClipScaled(image, x, y, w, h, 8, b, &s)) return;
  const uint16_t* mp = MaskMatches(image, mask) ? mask->pixels : nullptr;
  // The variant is picked once per blit, so the pixel loop tests neither the mask nor the light
  // buffer pointer.
  if (mp && gBlendMask)
    DrawPaletteBlend<true, true>(image, mp, b, s, colourTable, reservedColour);
  else if (mp)
    DrawPaletteBlend<true, false>(image, mp, b, s, colourTable, reservedColour);
  else if (gBlendMask)
    DrawPaletteBlend<false, true>(image, mp, b, s, colourTable, reservedColour);
  else
    DrawPaletteBlend<false, false>(image, mp, b, s, colourTable, reservedColour);
}
