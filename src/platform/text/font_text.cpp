// Text rendering and measuring: one walk over the control bytes, drawing or
// only counting.
#include "font_state.h"
#include "fonts.h"
#include "platform/graphics/render_target.h"

namespace {

// Full applies the shadow and shading of the text state. Plain uses the multipliers alone and also
// makes WalkText take bytes from 128 up as characters. Translucent averages with the target.
enum class Ink { Full, Plain, Translucent };

// Where a walk draws (target null: it only measures); right and bottom exclusive.
struct Canvas {
  uint16_t* target;
  // Counted in pixels, not bytes, since it indexes 16-bit pixels directly.
  int32_t pitch;
  int32_t left, top, right, bottom;
  Ink ink;
};

// What a walk found: the widest line, the last line, the height added by new
// lines and the line count.
struct TextExtent {
  int32_t widest, last, height, lines;
};

// Keeps a channel in its 5 bits: multipliers above 256 can overshoot, as 20 * 512 >> 8 = 40
// becomes 31.
int32_t Limit31(int32_t v) { return v < 0 ? 0 : v > 31 ? 31 : v; }

// Null when the current slot is empty; line height and baseline are then 0 and no code has a
// glyph, so measuring still works.
const FontSlot* CurrentFont() { return IsFontLoaded(gTextState.slot) ? &gFonts[gTextState.slot] : nullptr; }
int32_t LineHeight(const FontSlot* f) { return f ? f->glyphs[0].x : 0; }
int32_t Baseline(const FontSlot* f) { return f ? f->glyphs[0].width : 0; }

// The glyph box of a character code, or null when the code or its glyph
// number lies outside the tables.
const FontGlyph* GlyphOf(const FontSlot* f, int32_t code) {
  int32_t index = code - 32;
  if (f == nullptr || index < 0 || index >= gFontLookupCount) return nullptr;
  uint32_t glyph = gFontLookup[index];
  // Compared unsigned, so a huge number from the table cannot turn negative and pass. The 1 added
  // below steps over the header entry.
  if (glyph >= static_cast<uint32_t>(f->glyphCount)) return nullptr;
  return &f->glyphs[glyph + 1];
}

// The font's transparent colour: the top-left pixel of the blank's glyph.
uint16_t TransparentColour(const FontSlot* f) {
  const FontGlyph* blank = GlyphOf(f, ' ');
  // A font whose blank has no box falls back to the sheet's key colour.
  if (blank == nullptr) return f->sheet.keyColour;
  return f->sheet.pixels[blank->y * f->sheet.width + blank->x];
}

uint16_t Darken(uint16_t d) { return MakePixel(PixelRed(d) >> 2, PixelGreen(d) >> 2, PixelBlue(d) >> 2); }

uint16_t InkPixel(uint16_t s, uint16_t d, Ink ink) {
  const TextState& t = gTextState;
  if (ink == Ink::Translucent) {
    // The multiplied ink is limited before averaging: ink 31 over target 10 gives 41 >> 1 = 20.
    return MakePixel((Limit31(PixelRed(s) * t.r >> 8) + PixelRed(d)) >> 1,
                     (Limit31(PixelGreen(s) * t.g >> 8) + PixelGreen(d)) >> 1,
                     (Limit31(PixelBlue(s) * t.b >> 8) + PixelBlue(d)) >> 1);
  }
  // With unchanged colours, ink over a pure white pixel becomes black, whatever the glyph's own
  // colour. A white pixel already darkened by the shadow is no longer 0x7FFF and takes the normal
  // path.
  if (ink == Ink::Full && t.r == 256 && t.g == 256 && t.b == 256 && d == 0x7FFF) return 0;
  if (ink == Ink::Full && t.shading) {
    // The glyph's channel value also serves as its weight, sc + 1 parts of 32, and the target
    // keeps the rest. With sc 15, multiplier 256 and target 10 the sum is 16 + 5 = 21; with sc 31
    // nothing of the target remains.
    auto shade = [](int32_t sc, int32_t m, int32_t dc) {
      return Limit31(((sc + 1) * m >> 8) + (dc * (32 - (sc + 1)) >> 5));
    };
    return MakePixel(shade(PixelRed(s), t.r, PixelRed(d)), shade(PixelGreen(s), t.g, PixelGreen(d)),
                     shade(PixelBlue(s), t.b, PixelBlue(d)));
  }
  return MakePixel(Limit31(PixelRed(s) * t.r >> 8), Limit31(PixelGreen(s) * t.g >> 8),
                   Limit31(PixelBlue(s) * t.b >> 8));
}

// Calls put(x, y, sheet pixel) for every non-transparent pixel of the glyph
// whose top-left is at (x, y), rows limited to the sheet.
template <typename Put>
void ForEachInk(const FontSlot* f, const FontGlyph* g, int32_t x, int32_t y, Put put) {
  const uint16_t clear = TransparentColour(f);
  const int32_t sw = static_cast<int32_t>(f->sheet.width), sh = static_cast<int32_t>(f->sheet.height);
  // Every box carries the first box's height, so one low on the sheet could reach past the last
  // row without this limit.
  for (int32_t row = 0; row < g->height && g->y + row < sh; ++row) {
    const uint16_t* src = f->sheet.pixels + (g->y + row) * sw + g->x;
    for (int32_t col = 0; col < g->width && g->x + col < sw; ++col)
      if (src[col] != clear) put(x + col, y + row, src[col]);
  }
}

void DrawGlyph(const Canvas& c, const FontSlot* f, const FontGlyph* g, int32_t x, int32_t y) {
  auto inside = [&c](int32_t px, int32_t py) { return px >= c.left && px < c.right && py >= c.top && py < c.bottom; };
  // The shadow goes first so that the ink lands on top of it. It uses only the glyph's outline and
  // cuts each target channel to a quarter.
  if (c.ink == Ink::Full && gTextState.shadow) {
    ForEachInk(f, g, x + gTextState.shadowDx, y + gTextState.shadowDy, [&](int32_t px, int32_t py, uint16_t) {
      if (inside(px, py)) c.target[py * c.pitch + px] = Darken(c.target[py * c.pitch + px]);
    });
  }
  ForEachInk(f, g, x, y, [&](int32_t px, int32_t py, uint16_t s) {
    if (inside(px, py)) c.target[py * c.pitch + px] = InkPixel(s, c.target[py * c.pitch + px], c.ink);
  });
}

// The walk. Operands are taken only while the text has them: a NUL among
// them ends the text. limit < 0 reads to the end.
TextExtent WalkText(const char* text, int32_t limit, int32_t x, int32_t y, const Canvas* canvas) {
  TextExtent e{0, 0, 0, 1};
  if (text == nullptr) return e;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  const uint8_t* end = limit < 0 ? nullptr : p + limit;
  // True when p[0] to p[n] are all within the limit and none is NUL. The bytes are tested in
  // order, so nothing after a NUL is read.
  auto has = [&](int32_t n) {
    for (int32_t i = 0; i <= n; ++i)
      if ((end != nullptr && p + i >= end) || p[i] == 0) return false;
    return true;
  };
  const FontSlot* f = CurrentFont();
  int32_t pen = x, top = y - Baseline(f);
  // False while measuring, as there is no canvas: control bytes are then interpreted.
  const bool plain = canvas != nullptr && canvas->ink == Ink::Plain;
  while (has(0)) {
    const uint8_t c = *p;
    int32_t code = -1;
    if (c == 10 || c == 127) {
      // The step is the height of the font in use at the new line, so lines in different fonts add
      // different amounts.
      top += LineHeight(f), e.height += LineHeight(f), ++e.lines;
      if (pen - x > e.widest) e.widest = pen - x;
      pen = x, p += 1;
      continue;
    }
    if (c == 13) { p += 1; continue; }
    if (c < 32) break;
    if (c == 126) {
      // "~0041" gives 0x41, an "A". The characters ":" to "?" stand for 10 to 15, so "~007>" gives
      // 126, the way to show a tilde itself.
      if (!has(4)) break;
      code = ((p[1] - 48) << 12) | ((p[2] - 48) << 8) | ((p[3] - 48) << 4) | (p[4] - 48);
      p += 5;
    } else if (plain || c < 128) {
      code = c, p += 1;
    } else if (c < 160) {
      if (!has(3)) break;
      // Slots past the 16 there are leave the current font.
      if (c < 128 + FONT_SLOTS) {
        int32_t oldBaseline = Baseline(f);
        // The operands are 1 to 255 because a NUL would have ended the text. The switch changes
        // the shared state even while measuring, and it outlasts the walk.
        SetFont(c - 128, p[1], p[2], p[3]);
        f = CurrentFont();
        // Keeps both fonts on one baseline: going from baseline 8 to 16 raises top by 8.
        top += oldBaseline - Baseline(f);
      }
      p += 4;
    } else if (c < 170) {
      if (!has(1)) break;
      p += 2;
    } else if (c < 180) {
      if (!has(2)) break;
      // Measuring skips the effect bytes: only drawing changes the text state.
      if (canvas != nullptr)
        gTextState.shadow = c - 170, gTextState.shadowDx = p[1], gTextState.shadowDy = p[2];
      p += 3;
    } else {
      if (canvas != nullptr) gTextState.shading = c - 180;
      p += 1;
    }
    if (code < 0) continue;
    const FontGlyph* g = GlyphOf(f, code);
    // A code without a glyph draws nothing and does not move the pen.
    if (g == nullptr) continue;
    if (canvas != nullptr && canvas->target != nullptr) DrawGlyph(*canvas, f, g, pen, top);
    // The gap follows the last glyph too, so two glyphs of width 5 measure 12 with normal spacing.
    pen += g->width + (gTextState.tightSpacing ? 0 : 1);
  }
  e.last = pen - x;
  // New lines record only the lines they end, so the last one is compared here.
  if (e.last > e.widest) e.widest = e.last;
  return e;
}

Canvas MakeCanvas(uint16_t* target, int32_t pitch, int32_t height, Ink ink) {
  // A height of -1 selects the clip rectangle; otherwise the pitch doubles as the right edge.
  if (height == -1) return Canvas{target, pitch, gClipRect.left, gClipRect.top, gClipRect.right, gClipRect.bottom, ink};
  return Canvas{target, pitch, 0, 0, pitch, height, ink};
}

int32_t Render(const char* text, int32_t x, int32_t y, uint16_t* target, int32_t pitch, int32_t height, Ink ink) {
  if (CurrentFont() == nullptr || target == nullptr) return 0;
  Canvas c = MakeCanvas(target, pitch, height, ink);
  return WalkText(text, -1, x, y, &c).last;
}

int32_t RenderToTarget(const char* text, int32_t x, int32_t y, int32_t height, Ink ink) {
  const RenderTarget& t = SyncRenderTarget();
  // Only the sign of height counts here; the real height comes from the render target.
  return Render(text, x, y, t.pixels, t.pitch, height < 0 ? -1 : t.height, ink);
}

}  // namespace

int32_t DrawTextAt(const char* text, int32_t x, int32_t y) { return RenderToTarget(text, x, y, 0, Ink::Full); }
int32_t DrawTextInClipRect(const char* text, int32_t x, int32_t y) {
  return RenderToTarget(text, x, y, -1, Ink::Full);
}
int32_t DrawTextPlain(const char* text, int32_t x, int32_t y) { return RenderToTarget(text, x, y, 0, Ink::Plain); }
int32_t DrawTextTranslucent(const char* text, int32_t x, int32_t y) {
  return RenderToTarget(text, x, y, 0, Ink::Translucent);
}

int32_t MeasureText(const char* text, int32_t limit, int32_t* lastWidth, int32_t* totalHeight, int32_t* lines) {
  TextExtent e = WalkText(text, limit, 0, 0, nullptr);
  if (lastWidth) *lastWidth = e.last;
  if (totalHeight) *totalHeight = e.height;
  if (lines) *lines = e.lines;
  return e.widest;
}

int32_t TextWidth(const char* text) { return MeasureText(text, -1, nullptr, nullptr, nullptr); }

int32_t TextHeight(const char* text) {
  int32_t lines = 1;
  MeasureText(text, -1, nullptr, nullptr, &lines);
  // Read after measuring, so a font switch in the text decides the height used for all lines.
  // Three lines of height 10 give 30, while MeasureText's totalHeight gives 20 because it adds
  // only at new lines.
  return lines * LineHeight(CurrentFont());
}

void FormatTextItem(int32_t length, const char* text, int32_t x, int32_t y, const char* source, int32_t kind,
                    TextItem* item) {
  int32_t lines = 1;
  // Must run before the height and baseline are read, since both use the font in which the text
  // ends.
  item->width = MeasureText(text, length > 0 ? length : -1, nullptr, nullptr, &lines);
  item->height = lines * LineHeight(CurrentFont());
  item->x = x;
  item->y = y - Baseline(CurrentFont());
  item->kind = kind;
  int32_t n = 0;
  if (source != nullptr)
    for (; n < TEXT_ITEM_TEXT_SIZE - 1 && source[n] != 0; ++n) item->text[n] = source[n];
  // At most 147 characters are copied, which leaves room for this NUL; a null source gives an
  // empty string.
  item->text[n] = 0;
}
