// The scan conversion the eight rasterizers share (render/rasterizer.h), as a
// template over a member's traits; only render/rasterizer.cpp includes it.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/graphics/colour_tables.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"

namespace raster {

constexpr int32_t kFixShift = 10;
constexpr int32_t kFixOne = 1 << kFixShift;
constexpr int32_t kFixHalf = kFixOne / 2 - 1;  // + 511: a span end rounds to the nearest pixel
// A vertex farther than this from the target's centre is refused: the 22.10
// difference of two such would not fit 32 bits.
constexpr float kMaxScreenCoordinate = 1 << 19;
constexpr int32_t kMaxTexelCoordinate = 1 << 19;  // differences of two stay in 32 bits
constexpr int32_t kMaxColour = 2047;
// The depth buffer's stamp for a pixel a shadow has darkened this frame. A
// face whose depth is exactly this value is taken for one, which is harmless.
constexpr int16_t kShadowStamp = 0x7FFE;

// What a member interpolates and how it draws.
struct TexturedZ {
  static constexpr bool kDepth = true, kTexture = true, kColour = false, kWrap = false;
  static constexpr bool kDarkenShade = true;  // a negative shade darkens through the tables
  static constexpr bool kTruncBlendEnds = false;
};
struct TexturedShadedZ {
  static constexpr bool kDepth = true, kTexture = true, kColour = true, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};
struct ShadedZ {
  static constexpr bool kDepth = true, kTexture = false, kColour = true, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};
struct FlatZ {
  static constexpr bool kDepth = true, kTexture = false, kColour = false, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};
struct Flat {
  static constexpr bool kDepth = false, kTexture = false, kColour = false, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};
struct Shaded {
  static constexpr bool kDepth = false, kTexture = false, kColour = true, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};
struct Textured {
  static constexpr bool kDepth = false, kTexture = true, kColour = false, kWrap = true;
  static constexpr bool kDarkenShade = false;
  static constexpr bool kTruncBlendEnds = true;  // translucent and additive spans end at x >> 10
};
struct TexturedShaded {
  static constexpr bool kDepth = false, kTexture = true, kColour = true, kWrap = false;
  static constexpr bool kDarkenShade = false, kTruncBlendEnds = false;
};

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int32_t Clamp31(int32_t v) { return Clamp(v, 0, 31); }

inline uint16_t Pack(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}
inline int32_t R5(uint16_t p) { return (p >> 10) & 31; }
inline int32_t G5(uint16_t p) { return (p >> 5) & 31; }
inline int32_t B5(uint16_t p) { return p & 31; }

inline uint16_t AddShade(uint16_t p, int32_t shade) {
  return Pack(Clamp31(R5(p) + shade), Clamp31(G5(p) + shade), Clamp31(B5(p) + shade));
}
// Each channel (pixel + source) >> 1.
inline uint16_t Average(uint16_t p, uint16_t s) {
  return static_cast<uint16_t>((((p & 0x7BDE) + (s & 0x7BDE)) >> 1) + (p & s & 0x0421));
}
// The one additive formula of every member: pixel - 2 + source, held to
// 0..31, with the source in 5-bit channels.
inline uint16_t Additive(uint16_t p, int32_t r, int32_t g, int32_t b) {
  return Pack(Clamp31(R5(p) - 2 + r), Clamp31(G5(p) - 2 + g), Clamp31(B5(p) - 2 + b));
}
// A 5-bit channel times a 22.10 colour of the 0..255 scale.
inline int32_t Modulate(int32_t channel, int32_t colour) { return Clamp31((channel * (colour >> kFixShift)) >> 8); }
inline uint16_t ModulatePixel(uint16_t p, int32_t r, int32_t g, int32_t b) {
  return Pack(Modulate(R5(p), r), Modulate(G5(p), g), Modulate(B5(p), b));
}
// An interpolated 22.10 colour as a 5-bit channel (the 0..255 value / 8).
inline int32_t Colour5(int32_t colour) { return Clamp31(colour >> 13); }

// The values a member carries along edges and spans, 22.10.
struct Values {
  int32_t depth, u, v, red, green, blue;
};

// A value k steps along a span. Steps are steep on thin slivers, so the product
// is taken wide; the result lies between the span's ends and fits again.
inline int32_t Advance(int32_t value, int32_t step, int32_t k) {
  return static_cast<int32_t>(static_cast<int64_t>(value) + static_cast<int64_t>(step) * k);
}

template <class M>
inline void AdvanceValues(Values* a, const Values& s, int32_t k) {
  if constexpr (M::kDepth) a->depth = Advance(a->depth, s.depth, k);
  if constexpr (M::kTexture) {
    a->u = Advance(a->u, s.u, k);
    a->v = Advance(a->v, s.v, k);
  }
  if constexpr (M::kColour) {
    a->red = Advance(a->red, s.red, k);
    a->green = Advance(a->green, s.green, k);
    a->blue = Advance(a->blue, s.blue, k);
  }
}

template <class M>
inline void StepValues(Values* a, const Values& s) {
  if constexpr (M::kDepth) a->depth += s.depth;
  if constexpr (M::kTexture) {
    a->u += s.u;
    a->v += s.v;
  }
  if constexpr (M::kColour) {
    a->red += s.red;
    a->green += s.green;
    a->blue += s.blue;
  }
}

template <class M>
inline Values SpanSteps(const EdgeRow& l, const EdgeRow& r, int32_t n) {
  Values s{};
  if constexpr (M::kDepth) s.depth = (r.depth - l.depth) / n;
  if constexpr (M::kTexture) {
    s.u = (r.u - l.u) / n;
    s.v = (r.v - l.v) / n;
  }
  if constexpr (M::kColour) {
    s.red = (r.red - l.red) / n;
    s.green = (r.green - l.green) / n;
    s.blue = (r.blue - l.blue) / n;
  }
  return s;
}

// Everything one triangle's spans need.
struct Triangle {
  uint16_t* target;
  int32_t pitch;  // pixels per row
  int16_t* depth;
  const uint16_t* texels;
  int32_t texRow, texHeight;
  int32_t mode, shade;
  int32_t shadowLevel;  // 1..15 for a shadow triangle, else 0
  const uint16_t* darken;  // gDarkenTables
  int32_t flatRed, flatGreen, flatBlue;  // vertex 0's colour as 5-bit channels
  uint16_t flatPixel;
  int32_t clipLeft, clipRight;
};

enum TexelAccess { TEXELS_INSIDE, TEXELS_CLAMPED, TEXELS_WRAPPED };

template <TexelAccess kAccess>
inline uint16_t Texel(const Triangle& t, int32_t u, int32_t v) {
  int32_t tu = u >> kFixShift;
  int32_t tv = v >> kFixShift;
  if constexpr (kAccess == TEXELS_CLAMPED) {
    tu = Clamp(tu, 0, t.texRow - 1);
    tv = Clamp(tv, 0, t.texHeight - 1);
  } else if constexpr (kAccess == TEXELS_WRAPPED) {
    // A positive remainder: the texture repeats left of and above its origin too.
    tu %= t.texRow;
    if (tu < 0) tu += t.texRow;
    tv %= t.texHeight;
    if (tv < 0) tv += t.texHeight;
  }
  return t.texels[tv * t.texRow + tu];
}

// One pixel of a member in one mode. Returns nothing: writes the target and,
// where the member has one, the depth buffer.
template <class M, int32_t kMode, bool kShadow, TexelAccess kAccess>
inline void Pixel(const Triangle& t, uint16_t* dst, int16_t* zb, const Values& a) {
  uint16_t texel = 0;
  if constexpr (M::kTexture) {
    texel = Texel<kAccess>(t, a.u, a.v);
    if (texel == 0) return;
  }
  if constexpr (kShadow) {
    if constexpr (M::kDepth) {
      if (*zb == kShadowStamp) return;
      *zb = kShadowStamp;
    }
    *dst = t.darken[t.shadowLevel * COLOURS_555 + (*dst & 0x7FFF)];
    return;
  }
  int16_t depth = 0;
  if constexpr (M::kDepth) {
    depth = static_cast<int16_t>(a.depth >> kFixShift);
    if (kMode == RASTER_OPAQUE && !(depth < *zb)) return;
  }
  uint16_t out;
  if constexpr (kMode == RASTER_OPAQUE) {
    if constexpr (M::kTexture && M::kColour) {
      uint16_t shaded = t.shade == 0 ? texel : AddShade(texel, t.shade);
      out = ModulatePixel(shaded, a.red, a.green, a.blue);
    } else if constexpr (M::kTexture) {
      if (t.shade == 0) {
        out = texel;
      } else if (M::kDarkenShade && t.shade < 0) {
        out = t.darken[Clamp(-t.shade / 2, 0, DARKEN_LEVELS - 1) * COLOURS_555 + (texel & 0x7FFF)];
      } else {
        out = AddShade(texel, t.shade);
      }
    } else if constexpr (M::kColour) {
      out = Pack(Clamp31(Colour5(a.red) + t.shade), Clamp31(Colour5(a.green) + t.shade),
                 Clamp31(Colour5(a.blue) + t.shade));
    } else {
      out = t.flatPixel;
    }
  } else if constexpr (kMode == RASTER_TRANSLUCENT) {
    if constexpr (M::kTexture && M::kColour) {
      out = ModulatePixel(Average(*dst, texel), a.red, a.green, a.blue);
    } else if constexpr (M::kTexture) {
      out = Average(*dst, texel);
    } else if constexpr (M::kColour) {
      out = Average(*dst, Pack(Colour5(a.red), Colour5(a.green), Colour5(a.blue)));
    } else {
      out = Average(*dst, t.flatPixel);
    }
  } else {
    if constexpr (M::kTexture && M::kColour) {
      out = Additive(*dst, Modulate(R5(texel), a.red), Modulate(G5(texel), a.green), Modulate(B5(texel), a.blue));
    } else if constexpr (M::kTexture) {
      out = Additive(*dst, R5(texel), G5(texel), B5(texel));
    } else if constexpr (M::kColour) {
      out = Additive(*dst, Colour5(a.red), Colour5(a.green), Colour5(a.blue));
    } else {
      out = Additive(*dst, t.flatRed, t.flatGreen, t.flatBlue);
    }
  }
  *dst = out;
  if constexpr (M::kDepth) *zb = depth;
}

// Pixels [0, count) of a span from a, the last one with the right edge's
// texel coordinates and colours (integer steps would fall short of them).
template <class M, int32_t kMode, bool kShadow, TexelAccess kAccess>
inline void SpanPixels(const Triangle& t, uint16_t* dst, int16_t* zb, int32_t count, Values a, const Values& s,
                       const Values& last, bool snapLast) {
  int32_t body = snapLast ? count - 1 : count;
  for (int32_t i = 0; i < body; ++i) {
    Pixel<M, kMode, kShadow, kAccess>(t, dst + i, M::kDepth ? zb + i : nullptr, a);
    StepValues<M>(&a, s);
  }
  if (snapLast && count > 0) {
    Values e = a;
    e.u = last.u;
    e.v = last.v;
    e.red = last.red;
    e.green = last.green;
    e.blue = last.blue;
    Pixel<M, kMode, kShadow, kAccess>(t, dst + body, M::kDepth ? zb + body : nullptr, e);
  }
}

template <class M, int32_t kMode, bool kShadow>
inline void SpanByAccess(const Triangle& t, uint16_t* dst, int16_t* zb, int32_t count, const Values& a,
                         const Values& s, const Values& last, bool snapLast) {
  if constexpr (M::kTexture) {
    // Values along a span lie between its two ends, so two ends inside the
    // texture keep every read inside without a test per pixel.
    int32_t uLimit = t.texRow << kFixShift, vLimit = t.texHeight << kFixShift;
    Values end = last;
    if (!snapLast) {
      end.u = Advance(a.u, s.u, count - 1);
      end.v = Advance(a.v, s.v, count - 1);
    }
    bool inside = a.u >= 0 && a.u < uLimit && a.v >= 0 && a.v < vLimit && end.u >= 0 && end.u < uLimit &&
                  end.v >= 0 && end.v < vLimit;
    if (inside) {
      SpanPixels<M, kMode, kShadow, TEXELS_INSIDE>(t, dst, zb, count, a, s, last, snapLast);
    } else if constexpr (M::kWrap) {
      SpanPixels<M, kMode, kShadow, TEXELS_WRAPPED>(t, dst, zb, count, a, s, last, snapLast);
    } else {
      SpanPixels<M, kMode, kShadow, TEXELS_CLAMPED>(t, dst, zb, count, a, s, last, snapLast);
    }
  } else {
    SpanPixels<M, kMode, kShadow, TEXELS_INSIDE>(t, dst, zb, count, a, s, last, snapLast);
  }
}

template <class M>
inline void DrawRow(const Triangle& t, int32_t row, const EdgeRow& l, const EdgeRow& r) {
  int32_t x0, x1;
  if (M::kTruncBlendEnds && t.mode != RASTER_OPAQUE && t.shadowLevel == 0) {
    x0 = l.x >> kFixShift;
    x1 = r.x >> kFixShift;
  } else {
    x0 = (l.x + kFixHalf) >> kFixShift;
    x1 = (r.x + kFixHalf) >> kFixShift;
  }
  int32_t n = x1 - x0;
  if (n <= 0) return;
  int32_t cut = x0 < t.clipLeft ? t.clipLeft - x0 : 0;
  bool snapLast = x1 <= t.clipRight;
  int32_t count = (snapLast ? x1 : t.clipRight) - (x0 + cut);
  if (count <= 0) return;
  Values a{l.depth, l.u, l.v, l.red, l.green, l.blue};
  // A lone pixel takes the left values (and the right texel and colour):
  // no step is read, so the divisions are left out.
  Values s = count > 1 || cut > 0 ? SpanSteps<M>(l, r, n) : Values{};
  if (cut > 0) {
    // The cut lies inside the span, so the values stay between the span's two
    // ends; only the product needs the wider type.
    AdvanceValues<M>(&a, s, cut);
    x0 += cut;
  }
  Values last{r.depth, r.u, r.v, r.red, r.green, r.blue};
  uint16_t* dst = t.target + static_cast<int64_t>(row) * t.pitch + x0;
  int16_t* zb = M::kDepth ? t.depth + static_cast<int64_t>(row) * t.pitch + x0 : nullptr;
  if (t.shadowLevel != 0) {
    SpanByAccess<M, RASTER_OPAQUE, true>(t, dst, zb, count, a, s, last, snapLast);
  } else if (t.mode == RASTER_TRANSLUCENT) {
    SpanByAccess<M, RASTER_TRANSLUCENT, false>(t, dst, zb, count, a, s, last, snapLast);
  } else if (t.mode == RASTER_ADDITIVE) {
    SpanByAccess<M, RASTER_ADDITIVE, false>(t, dst, zb, count, a, s, last, snapLast);
  } else {
    SpanByAccess<M, RASTER_OPAQUE, false>(t, dst, zb, count, a, s, last, snapLast);
  }
}

// A vertex in the integer and 22.10 forms the edges walk.
struct Corner {
  int32_t x, y;  // whole pixels
  Values values;
};

// Puts one crossing into the row's left and right tables.
inline void TakeCrossing(int32_t row, int32_t x, const Values& a) {
  EdgeRow& l = gLeftEdges[row];
  if (l.x == EDGE_ROW_EMPTY || x <= l.x) l = {x, a.depth, a.u, a.v, a.red, a.green, a.blue, 0};
  EdgeRow& r = gRightEdges[row];
  if (r.x == EDGE_ROW_EMPTY || x >= r.x) r = {x, a.depth, a.u, a.v, a.red, a.green, a.blue, 0};
}

// n / d rounded down and the remainder that goes with it (0 <= r < d), for
// d > 0. Most edges are short and start inside the clip, so n is usually 0
// or fits 32 bits, where the division is far cheaper; the results are the
// same either way.
inline void FloorDivide(int64_t n, int32_t d, int64_t* q, int64_t* r) {
  if (n == 0) {
    *q = 0;
    *r = 0;
    return;
  }
  if (n >= INT32_MIN && n <= INT32_MAX) {
    const int32_t n32 = static_cast<int32_t>(n);
    *q = n32 / d;
    *r = n32 % d;
  } else {
    *q = n / d;
    *r = n % d;
  }
  if (*r < 0) {
    *r += d;
    *q -= 1;
  }
}

// Walks an edge downward from its upper corner over the rows [first, end).
// x is exact at every row (a quotient and a remainder), so an edge two
// triangles share crosses each row at the same x in both; the other values
// step by (lower - upper) / dy.
template <class M>
inline void WalkEdge(const Corner* a, const Corner* b, int32_t first, int32_t end) {
  if (a->y > b->y) {
    const Corner* c = a;
    a = b;
    b = c;
  }
  int32_t dy = b->y - a->y;
  int32_t from = a->y > first ? a->y : first;
  int32_t to = b->y + 1 < end ? b->y + 1 : end;
  if (from >= to) return;
  if (dy == 0) {
    TakeCrossing(a->y, a->x << kFixShift, a->values);
    TakeCrossing(a->y, b->x << kFixShift, b->values);
    return;
  }
  int64_t span = static_cast<int64_t>(b->x - a->x) << kFixShift;
  int64_t quotient, remainder;
  FloorDivide(span, dy, &quotient, &remainder);
  int32_t k = from - a->y;
  int64_t whole, frac;
  FloorDivide(span * k, dy, &whole, &frac);
  int32_t x = (a->x << kFixShift) + static_cast<int32_t>(whole);
  int32_t err = static_cast<int32_t>(frac);
  const Values& va = a->values;
  const Values& vb = b->values;
  Values s{(vb.depth - va.depth) / dy, (vb.u - va.u) / dy, (vb.v - va.v) / dy,
           (vb.red - va.red) / dy, (vb.green - va.green) / dy, (vb.blue - va.blue) / dy};
  Values v = va;
  Values jump{s.depth * k, s.u * k, s.v * k, s.red * k, s.green * k, s.blue * k};
  StepValues<M>(&v, jump);
  int32_t q = static_cast<int32_t>(quotient), rem = static_cast<int32_t>(remainder);
  for (int32_t row = from; row < to; ++row) {
    TakeCrossing(row, x, v);
    x += q;
    err += rem;
    if (err >= dy) {
      err -= dy;
      x += 1;
    }
    StepValues<M>(&v, s);
  }
}

inline bool SaneCoordinate(float c) { return std::isfinite(c) && std::fabs(c) <= kMaxScreenCoordinate; }

// The triangle's corners, or false when a vertex is unusable.
template <class M>
inline bool MakeCorners(const PolygonRecord& p, Corner* corners) {
  int32_t hw = gSoftTargetWidth >> 1, hh = gSoftTargetHeight >> 1;
  for (int32_t i = 0; i < 3; ++i) {
    if (!SaneCoordinate(p.screenX[i]) || !SaneCoordinate(p.screenY[i])) return false;
    Corner& c = corners[i];
    c.x = static_cast<int32_t>(static_cast<float>(hw) + p.screenX[i]);
    c.y = static_cast<int32_t>(static_cast<float>(hh) + p.screenY[i]);
    c.values.depth = c.values.u = c.values.v = 0;
    c.values.red = c.values.green = c.values.blue = 0;
    if constexpr (M::kDepth) {
      float z = static_cast<float>(gDepthBaseInt) + p.screenZ[i];
      if (!std::isfinite(z)) return false;
      // Held to the buffer's 16-bit range (a frame's layers keep the base
      // inside it; a face's own z may not).
      c.values.depth = static_cast<int32_t>(std::fmax(-32768.0f, std::fmin(32767.0f, z))) << kFixShift;
    }
    if constexpr (M::kTexture) {
      c.values.u = Clamp(p.u[i], -kMaxTexelCoordinate, kMaxTexelCoordinate) << kFixShift;
      c.values.v = Clamp(p.v[i], -kMaxTexelCoordinate, kMaxTexelCoordinate) << kFixShift;
    }
    if constexpr (M::kColour) {
      c.values.red = Clamp(p.red[i], 0, kMaxColour) << kFixShift;
      c.values.green = Clamp(p.green[i], 0, kMaxColour) << kFixShift;
      c.values.blue = Clamp(p.blue[i], 0, kMaxColour) << kFixShift;
    }
  }
  return true;
}

// The top and bottom corners: smallest and largest y, ties to the lower number.
inline void TopAndBottom(const Corner* c, int32_t* top, int32_t* bottom) {
  *top = 0;
  *bottom = 0;
  for (int32_t i = 1; i < 3; ++i) {
    if (c[i].y < c[*top].y) *top = i;
    if (c[i].y > c[*bottom].y) *bottom = i;
  }
}

// RASTER_READY only inside a call: the triangle is set up.
enum RasterResult { RASTER_DONE, RASTER_NO_TEXTURE, RASTER_NO_DEPTH, RASTER_READY };

// The mode and shade, the texture and the clip columns.
template <class M>
inline RasterResult PrepareTriangle(const PolygonRecord& p, int32_t shadowLevel, Triangle* t) {
  if (gSoftTarget == nullptr || gSoftTargetWidth <= 0 || gSoftTargetHeight <= 0) return RASTER_DONE;
  t->target = gSoftTarget;
  t->pitch = gSoftTargetWidth;
  t->depth = gSoftwareZBuffer;
  t->clipLeft = Clamp(gClipRect.left, 0, gSoftTargetWidth);
  t->clipRight = Clamp(gClipRect.right, 0, gSoftTargetWidth);
  if (t->clipLeft >= t->clipRight) return RASTER_DONE;
  if (p.flags & POLY_TRANSLUCENT) {
    gRasterMode = RASTER_TRANSLUCENT;
  } else if (p.flags & POLY_ADDITIVE) {
    gRasterMode = RASTER_ADDITIVE;
  } else {
    gRasterMode = RASTER_OPAQUE;
    int32_t amount = (p.countAndStep >> POLY_STEP_SHIFT) & POLY_STEP_AMOUNT_MASK;
    gRasterShade = gSoftShadeBase + ((p.countAndStep & POLY_STEP_BRIGHTEN) ? 2 * amount : -2 * amount);
  }
  t->mode = gRasterMode;
  t->shade = gRasterMode == RASTER_OPAQUE ? gRasterShade : 0;
  t->shadowLevel = 0;
  if (shadowLevel != 0) t->shadowLevel = Clamp(-(shadowLevel / 4), 1, DARKEN_LEVELS - 1);
  bool needDarken = t->shadowLevel != 0 || (M::kDarkenShade && t->shade < 0);
  if (needDarken && gDarkenTables == nullptr) BuildDarkenTables();
  t->darken = gDarkenTables;
  if constexpr (M::kTexture) {
    const TextureKeyEntry* e = LookUpTextureKey(p.textureKey);
    if (e == nullptr) return RASTER_NO_TEXTURE;
    t->texels = e->pixels;
    t->texRow = e->rowLength;
    // The polygon's height where it fits the image, else the image's own.
    t->texHeight = p.textureHeight > 0 && p.textureHeight <= e->height ? p.textureHeight : e->height;
  }
  t->flatRed = Clamp31(Clamp(p.red[0], 0, kMaxColour) >> 3);
  t->flatGreen = Clamp31(Clamp(p.green[0], 0, kMaxColour) >> 3);
  t->flatBlue = Clamp31(Clamp(p.blue[0], 0, kMaxColour) >> 3);
  uint16_t flat = Pack(t->flatRed, t->flatGreen, t->flatBlue);
  t->flatPixel = t->shade == 0 ? flat : AddShade(flat, t->shade);
  return RASTER_READY;
}

// Draws one triangle with member M, or says what the member lacks for it.
template <class M>
RasterResult Rasterize(const PolygonRecord& p, int32_t shadowLevel) {
  Triangle t;
  RasterResult ready = PrepareTriangle<M>(p, shadowLevel, &t);
  if (ready != RASTER_READY) return ready;
  Corner c[3];
  if (!MakeCorners<M>(p, c)) return RASTER_DONE;
  int32_t top, bottom;
  TopAndBottom(c, &top, &bottom);
  int32_t ymin = c[top].y, ymax = c[bottom].y;
  int32_t clipTop = Clamp(gClipRect.top, 0, gSoftTargetHeight);
  int32_t clipBottom = Clamp(gClipRect.bottom, 0, gSoftTargetHeight);
  if (clipBottom > EDGE_TABLE_ROWS) clipBottom = EDGE_TABLE_ROWS;
  if (M::kDepth && (t.depth == nullptr || gSoftwareZBufferWidth != gSoftTargetWidth ||
                    gSoftwareZBufferHeight < clipBottom)) {
    return RASTER_NO_DEPTH;
  }
  int32_t first = ymin > clipTop ? ymin : clipTop;
  int32_t end = ymax < clipBottom ? ymax : clipBottom;
  if (ymax <= ymin || first >= end) return RASTER_DONE;
  // The edges in order from the top corner.
  for (int32_t e = 0; e < 3; ++e) {
    int32_t from = (top + e) % 3, to = (top + e + 1) % 3;
    WalkEdge<M>(&c[from], &c[to], first, end);
  }
  for (int32_t row = first; row < end; ++row) {
    EdgeRow& l = gLeftEdges[row];
    EdgeRow& r = gRightEdges[row];
    if (l.x != EDGE_ROW_EMPTY && r.x != EDGE_ROW_EMPTY) DrawRow<M>(t, row, l, r);
    l.x = EDGE_ROW_EMPTY;
    r.x = EDGE_ROW_EMPTY;
  }
  return RASTER_DONE;
}

}  // namespace raster
