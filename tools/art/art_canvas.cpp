/*
 * Draws simple shapes, text and buttons into a 16-bit canvas with five bits per channel, and
 * writes the result as a Targa image. The shape methods all end in Put, which clips, so callers
 * may draw across an edge. ART_KEY is a reserved pixel value: reads outside the canvas return it,
 * grain leaves it alone, and the colour helpers never produce it, so computed colours cannot be
 * mistaken for it.
 */
#include "art_canvas.h"

#include <filesystem>
#include <system_error>

#include "formats/image_writers.h"
#include "platform/text/font_glyphs.h"

// Each channel is held to 0..31, so 28 raised by 8 gives 31 and cannot spill into its neighbour. A
// result equal to ART_KEY moves to the value just below.
uint16_t ArtShade(uint16_t c, int32_t d) {
  auto ch = [d](int32_t v) { v += d; return v < 0 ? 0 : v > 31 ? 31 : v; };
  uint16_t out = static_cast<uint16_t>(ch((c >> 10) & 31) << 10 | ch((c >> 5) & 31) << 5 | ch(c & 31));
  return out == ART_KEY ? static_cast<uint16_t>(out - 1) : out;
}

// The weight t counts sixteenths: 0 gives a and 16 gives b. A channel going from 10 to 20 at t = 8
// becomes 15.
uint16_t ArtMix(uint16_t a, uint16_t b, int32_t t) {
  if (t < 0) t = 0;
  if (t > 16) t = 16;
  auto ch = [&](int32_t s) {
    int32_t va = (a >> s) & 31, vb = (b >> s) & 31;
    return (va + (vb - va) * t / 16) << s;
  };
  uint16_t out = static_cast<uint16_t>(ch(10) | ch(5) | ch(0));
  return out == ART_KEY ? static_cast<uint16_t>(out - 1) : out;
}

// A hash, not a running generator: the same position and seed give the same value from 0 to 255,
// whatever the drawing order. Unsigned arithmetic makes the overflow well defined.
uint32_t ArtGrain(int32_t x, int32_t y, uint32_t seed) {
  uint32_t v = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  v = (v ^ (v >> 13)) * 1274126177u;
  return (v ^ (v >> 16)) & 255;
}

Canvas::Canvas(int32_t width, int32_t height, uint16_t colour)
    : w(width), h(height), px(static_cast<size_t>(width) * height, colour) {}

uint16_t Canvas::At(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y) * w + x] : ART_KEY;
}

void Canvas::Put(int32_t x, int32_t y, uint16_t c) {
  if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
}

// A width or height of zero or less draws nothing.
void Canvas::Fill(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
  for (int32_t j = y; j < y + fh; ++j)
    for (int32_t i = x; i < x + fw; ++i) Put(i, j, c);
}

void Canvas::Frame(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
  Fill(x, y, fw, 1, c);
  Fill(x, y + fh - 1, fw, 1, c);
  Fill(x, y, 1, fh, c);
  Fill(x + fw - 1, y, 1, fh, c);
}

// The extra r in the limit rounds the outline. For r = 2 the limit is 6, so (2, 1) with 5 is
// inside and (2, 2) with 8 is not.
void Canvas::Disc(int32_t cx, int32_t cy, int32_t r, uint16_t c) {
  for (int32_t j = -r; j <= r; ++j)
    for (int32_t i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r + r) Put(cx + i, cy + j, c);
}

void Canvas::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
  const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  // One step per pixel of the longer axis leaves no gaps. When both ends coincide n is 0, and the
  // tests below avoid the division and draw one pixel.
  const int32_t n = dx > dy ? dx : dy;
  for (int32_t k = 0; k <= n; ++k)
    Put(n ? x0 + (x1 - x0) * k / n : x0, n ? y0 + (y1 - y0) * k / n : y0, c);
}

// Later edges win the shared corners: top left takes the left shade, bottom left the bottom shade,
// and both right corners the right shade.
void Canvas::Bevel(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
  Fill(x, y, fw, fh, c);
  Fill(x, y, fw, 1, ArtShade(c, 8));
  Fill(x, y, 1, fh, ArtShade(c, 6));
  Fill(x, y + fh - 1, fw, 1, ArtShade(c, -8));
  Fill(x + fw - 1, y, 1, fh, ArtShade(c, -7));
}

void Canvas::Grain(int32_t x, int32_t y, int32_t fw, int32_t fh, int32_t amount, uint32_t seed) {
  for (int32_t j = y; j < y + fh; ++j)
    for (int32_t i = x; i < x + fw; ++i) {
      const uint16_t c = At(i, j);
      if (c == ART_KEY) continue;
      // Spreads 0..255 evenly over -amount..amount. For amount 3, 0 gives -3 and 255 * 7 / 256 = 6
      // gives 3.
      Put(i, j, ArtShade(c, static_cast<int32_t>(ArtGrain(i, j, seed) * (2 * amount + 1) / 256) - amount));
    }
}

int32_t ArtTextWidth(const std::string& text, int32_t scale) {
  int32_t w = 0;
  for (char ch : text) {
    const int32_t code = static_cast<uint8_t>(ch);
    if (code < 32 || code >= 32 + BUILTIN_LOOKUP_COUNT) continue;
    w += (BuiltinGlyphWidth(static_cast<int32_t>(BuiltinLookupGlyph(code))) + 1) * scale;
  }
  // Each glyph added a gap after it, and the last one is taken off. Two glyphs of width 5 at scale
  // 2 give 12 + 12 - 2 = 22.
  return w > 0 ? w - scale : 0;
}

void ArtText(Canvas* c, int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t ink, uint16_t shadow) {
  // Pass 0 draws the shadow one pixel right and down, and pass 1 lays the ink over it. A shadow of
  // ART_KEY skips pass 0.
  for (int32_t pass = shadow == ART_KEY ? 1 : 0; pass < 2; ++pass) {
    int32_t at = x + (pass == 0 ? 1 : 0);
    const int32_t top = y + (pass == 0 ? 1 : 0);
    for (char ch : text) {
      const int32_t code = static_cast<uint8_t>(ch);
      // Must skip the same characters as ArtTextWidth, or centred text would be off.
      if (code < 32 || code >= 32 + BUILTIN_LOOKUP_COUNT) continue;
      const int32_t g = static_cast<int32_t>(BuiltinLookupGlyph(code));
      const int32_t gw = BuiltinGlyphWidth(g);
      for (int32_t row = 0; row < FONT_SHAPE_ROWS; ++row)
        for (int32_t col = 0; col < gw; ++col)
          if (BuiltinGlyphInk(g, col, row)) c->Fill(at + col * scale, top + row * scale, scale, scale, pass ? ink : shadow);
      at += (gw + 1) * scale;
    }
  }
}

void ArtTextCentred(Canvas* c, int32_t x, int32_t y, int32_t bw, int32_t bh, const std::string& text, int32_t scale,
                    uint16_t ink, uint16_t shadow) {
  ArtText(c, x + (bw - ArtTextWidth(text, scale)) / 2, y + (bh - (FONT_SHAPE_BASELINE + 1) * scale) / 2 + scale / 2,
          text, scale, ink, shadow);
}

Canvas ArtButton(int32_t w, int32_t h, uint16_t fill, const std::string& word, bool lit) {
  Canvas b(w, h, fill);
  b.Bevel(0, 0, w, h, lit ? ArtShade(fill, 4) : fill);
  if (lit) b.Frame(1, 1, w - 2, h - 2, ArtRgb(250, 220, 100));
  // Double size needs a height of 28 and eight spare pixels beside the word.
  const int32_t scale = h >= 28 && ArtTextWidth(word, 2) + 8 <= w ? 2 : 1;
  ArtTextCentred(&b, 0, 0, w, h, word, scale, lit ? ArtRgb(255, 250, 210) : ArtRgb(245, 245, 245), ArtShade(fill, -10));
  b.px[0] = ART_KEY;
  return b;
}

bool WriteCanvas(const std::string& path, const Canvas& c, std::string* error) {
  std::error_code ec;
  // The error code is not examined; the caller learns the outcome from WriteFileBytes.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(c.w), static_cast<uint16_t>(c.h), c.px, true), error);
}
