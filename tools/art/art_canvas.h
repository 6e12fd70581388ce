// A small painting kit for the sample pictures: a 15-bit canvas with filled
// and framed boxes, discs, lines, lettering in the program's own glyphs,
// bevelled buttons and a repeatable grain. Everything is drawn from code, so
// the same build gives the same pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t ART_KEY = 0x7C1F;  // magenta: left out by keyed blits

constexpr uint16_t ArtRgb(int r, int g, int b) {
  return static_cast<uint16_t>(((r > 255 ? 255 : r < 0 ? 0 : r) >> 3) << 10 |
                               ((g > 255 ? 255 : g < 0 ? 0 : g) >> 3) << 5 | ((b > 255 ? 255 : b < 0 ? 0 : b) >> 3));
}
// c with each 5-bit channel moved by d (clamped), the key colour avoided.
uint16_t ArtShade(uint16_t c, int32_t d);
// a mixed towards b by t / 16.
uint16_t ArtMix(uint16_t a, uint16_t b, int32_t t);
// A repeatable value 0..255 for (x, y, seed): the grain of every texture.
uint32_t ArtGrain(int32_t x, int32_t y, uint32_t seed);

struct Canvas {
  int32_t w = 0, h = 0;
  std::vector<uint16_t> px;
  Canvas(int32_t width, int32_t height, uint16_t colour);
  uint16_t At(int32_t x, int32_t y) const;
  void Put(int32_t x, int32_t y, uint16_t c);
  void Fill(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c);
  void Frame(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c);
  void Disc(int32_t cx, int32_t cy, int32_t r, uint16_t c);
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c);
  // A raised bar: light top and left edges, dark bottom and right ones.
  void Bevel(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c);
  // Grain of +-amount on every pixel of the box that is not the key colour.
  void Grain(int32_t x, int32_t y, int32_t fw, int32_t fh, int32_t amount, uint32_t seed);
};

// The width of text in the program's glyphs at scale (1 space column between letters).
int32_t ArtTextWidth(const std::string& text, int32_t scale);
constexpr int32_t ArtTextHeight(int32_t scale) { return 8 * scale; }
// Letters with their top-left at (x, y); a one-pixel shadow when shadow is not the key colour.
void ArtText(Canvas* c, int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t ink,
             uint16_t shadow = ART_KEY);
// Letters centred in the box.
void ArtTextCentred(Canvas* c, int32_t x, int32_t y, int32_t bw, int32_t bh, const std::string& text, int32_t scale,
                    uint16_t ink, uint16_t shadow = ART_KEY);
// A w x h button: a bevelled bar in colour fill with its word centred in it,
// the top-left pixel the key colour; lit buttons get a bright rim.
Canvas ArtButton(int32_t w, int32_t h, uint16_t fill, const std::string& word, bool lit);

// Writes the canvas as a 16-bit Targa at path, making its folder.
bool WriteCanvas(const std::string& path, const Canvas& c, std::string* error);
