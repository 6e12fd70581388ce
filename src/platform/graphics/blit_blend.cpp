// The blended blits: rules A (mask or average), B (mask with the (m + 1) weight)
// and D (palette blend through the light buffer).
#include "blit_clip.h"
#include "blitters.h"
#include "render_target.h"

namespace {

inline uint16_t MaskBlendA(uint16_t t, uint16_t s, uint16_t m) {
  int32_t r = (PixelRed(t) * (32 - PixelRed(m)) >> 5) + (PixelRed(m) * PixelRed(s) >> 5);
  int32_t g = (PixelGreen(t) * (32 - PixelGreen(m)) >> 5) + (PixelGreen(m) * PixelGreen(s) >> 5);
  int32_t b = (PixelBlue(t) * (32 - PixelBlue(m)) >> 5) + (PixelBlue(m) * PixelBlue(s) >> 5);
  return MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
}

inline uint16_t MaskBlendB(uint16_t t, uint16_t s, uint16_t m) {
  int32_t r = (PixelRed(t) * (32 - PixelRed(m)) + (PixelRed(m) + 1) * PixelRed(s)) >> 5;
  int32_t g = (PixelGreen(t) * (32 - PixelGreen(m)) + (PixelGreen(m) + 1) * PixelGreen(s)) >> 5;
  int32_t b = (PixelBlue(t) * (32 - PixelBlue(m)) + (PixelBlue(m) + 1) * PixelBlue(s)) >> 5;
  return MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
}

inline uint16_t Average(uint16_t t, uint16_t s) {
  return MakePixel((PixelRed(t) + PixelRed(s)) / 2, (PixelGreen(t) + PixelGreen(s)) / 2,
                   (PixelBlue(t) + PixelBlue(s)) / 2);
}

// Rule A over any span walker.
template <typename Walk>
void BlendA(ImageRecord* image, const ImageRecord* mask, Walk walk) {
  const uint16_t key = image->keyColour;
  if (MaskMatches(image, mask)) {
    const uint16_t* mp = mask->pixels;
    const bool skipKey = gBlendAlternate != 0;
    walk([=](uint16_t* d, uint16_t s, uint32_t i) {
      uint16_t m = mp[i];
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
    if (a == 0 || (!kMask && s == key) || d == reserved) return -1;
    if (IsMagentaKey(s) || IsMagentaKey(d) || (kMask && IsMagentaKey(a))) return -1;
    int32_t weight = 0, entry = 1;
    if (kLight) {
      uint16_t l = light[targetOffset];
      if (l == 0 || IsMagentaKey(l)) return -1;
      weight = PixelRed(l) + 1;
      entry = PixelBlue(l);
    }
    int32_t sr = PixelRed(s), sg = PixelGreen(s), sb = PixelBlue(s);
    int32_t dr = PixelRed(d), dg = PixelGreen(d), db = PixelBlue(d);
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
    const uint16_t result = MakePixel(ClampChannel(r), ClampChannel(g), ClampChannel(b));
    return result == 0 ? -1 : result;
  }
};

// Rule D over eight (or, where the processor has AVX2, sixteen) pixels at
// once: every condition of PaletteBlend becomes a lane mask and every lane is
// computed, then the untouched lanes take the target back. All intermediate
// values stay below 2^11, so 16-bit lanes hold them; the result is the same
// pixel for pixel as the one-pixel form, which still draws the row's tail.
// Painting camouflage into model textures at load runs this over every texel.
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint16_t Lanes32 __attribute__((vector_size(32)));

#define LANES_INLINE inline __attribute__((always_inline))
// The sixteen-lane helpers are only ever inlined into the AVX2 build of the
// rows, so no 32-byte vector crosses a call: GCC's note that passing one
// without AVX changes the calling convention does not apply (to the end of
// this file, where the templates are instantiated).
#pragma GCC diagnostic ignored "-Wpsabi"

template <typename V>
LANES_INLINE V Splat(uint16_t v) {
  return V{} + v;
}
template <typename V>
LANES_INLINE V Red(V p) {
  return (p >> 10) & 31;
}
template <typename V>
LANES_INLINE V Green(V p) {
  return (p >> 5) & 31;
}
template <typename V>
LANES_INLINE V Blue(V p) {
  return p & 31;
}
// All ones where true: the comparisons of GCC's vector extension give -1 lanes.
template <typename V>
LANES_INLINE V Magenta(V p) {
  return reinterpret_cast<V>(Red(p) >= 28) & reinterpret_cast<V>(Green(p) <= 4) & reinterpret_cast<V>(Blue(p) >= 28);
}
template <typename V>
LANES_INLINE V Select(V mask, V a, V b) {
  return (a & mask) | (b & ~mask);
}
template <typename V>
LANES_INLINE V Min31(V c) {
  return Select(reinterpret_cast<V>(c > 31), Splat<V>(31), c);
}
template <typename V>
LANES_INLINE bool AllZero(V v) {
  uint64_t w[sizeof(V) / 8];
  std::memcpy(w, &v, sizeof w);
  uint64_t any = 0;
  for (uint64_t x : w) any |= x;
  return any == 0;
}

// The colour table's 32 entries split into their low and their high bytes,
// for looking up every lane's entry with one byte shuffle each.
typedef uint8_t Bytes32 __attribute__((vector_size(32)));
struct TableBytes {
  Bytes32 low, high;
};

TableBytes SplitTable(const uint16_t* table) {
  TableBytes t{};
  if (table == nullptr) return t;
  for (int32_t i = 0; i < 32; ++i) {
    t.low[i] = static_cast<uint8_t>(table[i]);
    t.high[i] = static_cast<uint8_t>(table[i] >> 8);
  }
  return t;
}

typedef uint8_t Bytes16 __attribute__((vector_size(16)));

#if defined(__clang__)
// Clang's vector extensions have no byte shuffle by a variable index (its
// builds are the fuzz targets'): the lanes look their entries up one by one,
// as the shuffle would, an index taken modulo the table's 32 entries.
template <typename V>
LANES_INLINE V ShuffleTable(V entry, const TableBytes& bytes) {
  constexpr int32_t kLanes = sizeof(V) / 2;
  uint16_t e[kLanes], v[kLanes];
  std::memcpy(e, &entry, sizeof e);
  for (int32_t k = 0; k < kLanes; ++k) {
    const int32_t i = e[k] & 31;
    v[k] = static_cast<uint16_t>(bytes.low[i] | (bytes.high[i] << 8));
  }
  V out;
  std::memcpy(&out, v, sizeof out);
  return out;
}
#else
// Both bytes of a lane index its entry: the low byte is taken from the low
// table and the high byte from the high table.
LANES_INLINE Lanes32 ShuffleTable(Lanes32 entry, const TableBytes& bytes) {
  const Bytes32 index = reinterpret_cast<Bytes32>(entry | (entry << 8));
  const Lanes32 low = reinterpret_cast<Lanes32>(__builtin_shuffle(bytes.low, index));
  const Lanes32 high = reinterpret_cast<Lanes32>(__builtin_shuffle(bytes.high, index));
  return (low & Splat<Lanes32>(0x00FF)) | (high & Splat<Lanes32>(0xFF00));
}
LANES_INLINE Lanes16 ShuffleTable(Lanes16 entry, const TableBytes& bytes) {
  const Bytes16 index = reinterpret_cast<Bytes16>(entry | (entry << 8));
  Bytes16 low0, low1, high0, high1;
  std::memcpy(&low0, &bytes.low, sizeof low0);
  std::memcpy(&low1, reinterpret_cast<const uint8_t*>(&bytes.low) + sizeof low0, sizeof low1);
  std::memcpy(&high0, &bytes.high, sizeof high0);
  std::memcpy(&high1, reinterpret_cast<const uint8_t*>(&bytes.high) + sizeof high0, sizeof high1);
  const Lanes16 low = reinterpret_cast<Lanes16>(__builtin_shuffle(low0, low1, index));
  const Lanes16 high = reinterpret_cast<Lanes16>(__builtin_shuffle(high0, high1, index));
  return (low & Splat<Lanes16>(0x00FF)) | (high & Splat<Lanes16>(0xFF00));
}
#endif

// table[entry] for every lane (entries 0..31). Where the processor has AVX2
// a shuffle by a variable index is a few instructions; without it the lanes
// are looked up one by one through memory (inserting into a vector lane by
// lane compiles to a long chain of extracts and inserts).
template <typename V, bool kShuffle>
LANES_INLINE V LookUpTable(V entry, const uint16_t* table, const TableBytes& bytes) {
  if constexpr (kShuffle) {
    return ShuffleTable(entry, bytes);
  } else {
    constexpr int32_t kLanes = sizeof(V) / 2;
    uint16_t e[kLanes], v[kLanes];
    std::memcpy(e, &entry, sizeof e);
    for (int32_t i = 0; i < kLanes; ++i) v[i] = table[e[i]];
    V tv;
    std::memcpy(&tv, v, sizeof tv);
    return tv;
  }
}

template <typename V, bool kMask, bool kLight, bool kShuffle>
LANES_INLINE void PaletteBlendLanes(uint16_t* d, const uint16_t* sp, const uint16_t* ap, const uint16_t* lp,
                                    const uint16_t* table, const TableBytes& tableBytes, uint16_t key,
                                    uint16_t reserved) {
  V s, a, t, l{}, tv{};
  if (kLight) {
    // Where the light buffer is 0 every lane keeps its target: a model
    // texture's mask leaves most of it unpainted, so whole runs are passed
    // over without the blend.
    std::memcpy(&l, lp, sizeof l);
    if (AllZero(l)) return;
  }
  std::memcpy(&s, sp, sizeof s);
  std::memcpy(&a, ap, sizeof a);
  std::memcpy(&t, d, sizeof t);
  const V zero = Splat<V>(0);
  V skip = reinterpret_cast<V>(a == zero) | reinterpret_cast<V>(t == Splat<V>(reserved)) | Magenta(s) | Magenta(t);
  if (!kMask) skip |= reinterpret_cast<V>(s == Splat<V>(key));
  if (kMask) skip |= Magenta(a);
  V weight = zero, entry = Splat<V>(1);
  if (kLight) {
    skip |= reinterpret_cast<V>(l == zero) | Magenta(l);
    weight = Red(l) + 1;
    entry = Blue(l);
  }
  if (table) {
    // Without the light every lane takes entry 1.
    if (kLight)
      tv = LookUpTable<V, kShuffle>(entry, table, tableBytes);
    else
      tv = Splat<V>(table[1]);
  }
  V sr = Red(s), sg = Green(s), sb = Blue(s);
  V dr = Red(t), dg = Green(t), db = Blue(t);
  const V tinted = reinterpret_cast<V>(tv != zero);
  const V tr = Red(tv) + 1, tg = Green(tv) + 1, tb = Blue(tv) + 1;
  sr = Select(tinted, ((sr + 1) * tr) >> 5, sr);
  sg = Select(tinted, ((sg + 1) * tg) >> 5, sg);
  sb = Select(tinted, ((sb + 1) * tb) >> 5, sb);
  dr = Select(tinted, (tr * dr) >> 5, dr);
  dg = Select(tinted, (tg * dg) >> 5, dg);
  db = Select(tinted, (tb * db) >> 5, db);
  V r, g, b;
  if (kMask) {
    const V kr = (Red(a) * weight) >> 5, kg = (Green(a) * weight) >> 5, kb = (Blue(a) * weight) >> 5;
    r = ((32 - kr) * dr + (kr + 1) * sr) >> 5;
    g = ((32 - kg) * dg + (kg + 1) * sg) >> 5;
    b = ((32 - kb) * db + (kb + 1) * sb) >> 5;
  } else {
    r = (((sr * weight) >> 5) + dr) >> 1;
    g = (((sg * weight) >> 5) + dg) >> 1;
    b = (((sb * weight) >> 5) + db) >> 1;
  }
  const V result = (Min31(r) << 10) | (Min31(g) << 5) | Min31(b);
  skip |= reinterpret_cast<V>(result == zero);
  const V out = Select(skip, t, result);
  std::memcpy(d, &out, sizeof out);
}

// Blends the row's pixels from i on in runs of V's lanes while a whole run
// fits; returns where it stopped.
template <typename V, bool kMask, bool kLight, bool kShuffle>
LANES_INLINE int32_t BlendRowRuns(uint16_t* d, uint16_t* base, const uint16_t* src, const uint16_t* mrow,
                                  const ScaledSpan& s, bool unitStep, int64_t* fx, int32_t i, const uint16_t* table,
                                  const TableBytes& tableBytes, uint16_t key, uint16_t reserved) {
  constexpr int32_t kLanes = sizeof(V) / 2;
  uint16_t srcRun[kLanes], maskRun[kLanes];
  for (; i + kLanes <= s.w; i += kLanes) {
    const uint16_t *sp, *ap;
    if (unitStep) {
      const uint32_t sx = static_cast<uint32_t>(*fx >> s.shift);
      sp = src + sx;
      ap = kMask ? mrow + sx : sp;
      *fx += kLanes * s.xStep;
    } else {
      for (int32_t k = 0; k < kLanes; ++k, *fx += s.xStep) {
        const uint32_t sx = static_cast<uint32_t>(*fx >> s.shift);
        srcRun[k] = src[sx];
        if (kMask) maskRun[k] = mrow[sx];
      }
      sp = srcRun;
      ap = kMask ? maskRun : srcRun;
    }
    PaletteBlendLanes<V, kMask, kLight, kShuffle>(d + i, sp, ap, kLight ? gBlendMask + (d + i - base) : nullptr,
                                                  table, tableBytes, key, reserved);
  }
  return i;
}

template <bool kMask, bool kLight, bool kWide>
LANES_INLINE void DrawPaletteBlendRows(ImageRecord* image, const uint16_t* maskPixels, const BlitBounds& b,
                                       const ScaledSpan& s, const uint16_t* table, uint16_t reserved) {
  const PaletteBlend<kMask, kLight> blend{gBlendMask, table, image->keyColour, reserved};
  uint16_t* const base = b.pixels;
  const uint32_t iw = image->width;
  const bool unitStep = s.xStep == (int64_t{1} << s.shift);
  const TableBytes tableBytes = kWide && kLight ? SplitTable(table) : TableBytes{};
  int64_t fy = s.y0;
  for (int32_t row = 0; row < s.h; ++row, fy += s.yStep) {
    uint16_t* d = base + static_cast<int64_t>(s.dy + row) * b.pitch + s.dx;
    const uint32_t rowStart = static_cast<uint32_t>(fy >> s.shift) * iw;
    const uint16_t* src = image->pixels + rowStart;
    const uint16_t* mrow = kMask ? maskPixels + rowStart : nullptr;
    int64_t fx = s.x0;
    int32_t i = 0;
    if (kWide)
      i = BlendRowRuns<Lanes32, kMask, kLight, kWide>(d, base, src, mrow, s, unitStep, &fx, i, table, tableBytes,
                                                      image->keyColour, reserved);
    i = BlendRowRuns<Lanes16, kMask, kLight, kWide>(d, base, src, mrow, s, unitStep, &fx, i, table, tableBytes,
                                                    image->keyColour, reserved);
    for (; i < s.w; ++i, fx += s.xStep) {
      const uint32_t sx = static_cast<uint32_t>(fx >> s.shift);
      const uint16_t p = src[sx];
      const int32_t r = blend(p, kMask ? mrow[sx] : p, d[i], d + i - base);
      if (r >= 0) d[i] = static_cast<uint16_t>(r);
    }
  }
}

// The same code built twice: for any x86-64, and with AVX2 for sixteen lanes
// at a time where the processor has it. Both give the same pixels.
template <bool kMask, bool kLight>
__attribute__((target("avx2"))) void DrawPaletteBlendAvx2(ImageRecord* image, const uint16_t* maskPixels,
                                                          const BlitBounds& b, const ScaledSpan& s,
                                                          const uint16_t* table, uint16_t reserved) {
  DrawPaletteBlendRows<kMask, kLight, true>(image, maskPixels, b, s, table, reserved);
}

template <bool kMask, bool kLight>
void DrawPaletteBlend(ImageRecord* image, const uint16_t* maskPixels, const BlitBounds& b, const ScaledSpan& s,
                      const uint16_t* table, uint16_t reserved) {
  static const bool kHasAvx2 = __builtin_cpu_supports("avx2");
  if (kHasAvx2)
    DrawPaletteBlendAvx2<kMask, kLight>(image, maskPixels, b, s, table, reserved);
  else
    DrawPaletteBlendRows<kMask, kLight, false>(image, maskPixels, b, s, table, reserved);
}

#undef LANES_INLINE

}  // namespace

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
  if (mp && gBlendMask)
    DrawPaletteBlend<true, true>(image, mp, b, s, colourTable, reservedColour);
  else if (mp)
    DrawPaletteBlend<true, false>(image, mp, b, s, colourTable, reservedColour);
  else if (gBlendMask)
    DrawPaletteBlend<false, true>(image, mp, b, s, colourTable, reservedColour);
  else
    DrawPaletteBlend<false, false>(image, mp, b, s, colourTable, reservedColour);
}
