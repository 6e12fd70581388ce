#include "font_writers.h"

#include <filesystem>

#include "image_writers.h"
#include "platform/files/byte_writer.h"
#include "platform/text/font_glyphs.h"

FontSheet MakeFontSheet(const std::vector<SheetGlyph>& glyphs, int32_t boxHeight, int32_t baseline, uint16_t ink) {
  int32_t width = 1;
  for (const SheetGlyph& g : glyphs) width += static_cast<int32_t>(g.empty() ? 1 : g[0].size()) + 1;
  FontSheet s;
  s.width = static_cast<uint16_t>(width);
  s.height = static_cast<uint16_t>(boxHeight + 2);
  s.pixels.assign(static_cast<size_t>(s.width) * s.height, FONT_SHEET_KEY);
  int32_t x = 1;
  for (const SheetGlyph& g : glyphs) {
    const int32_t w = static_cast<int32_t>(g.empty() ? 1 : g[0].size());
    for (int32_t row = 0; row < boxHeight; ++row)
      for (int32_t col = 0; col < w; ++col) {
        bool on = row < static_cast<int32_t>(g.size()) && static_cast<size_t>(col) < g[row].size() && g[row][col] == '#';
        s.pixels[(1 + row) * s.width + x + col] = on ? ink : FONT_SHEET_PAPER;
      }
    x += w + 1;
  }
  if (baseline >= 1 && baseline <= boxHeight) s.pixels[(1 + baseline - 1) * s.width] = ink;
  return s;
}

FontSheet MakeBuiltinFontSheet(int32_t scale, uint16_t ink) {
  FontSheet s;
  s.width = static_cast<uint16_t>(BUILTIN_SHEET_WIDTH * scale);
  s.height = static_cast<uint16_t>(BUILTIN_SHEET_HEIGHT * scale);
  s.pixels.resize(static_cast<size_t>(s.width) * s.height);
  ComposeFontSheet(s.pixels.data(), s.width, s.height, scale, ink);
  return s;
}

// The menu font: the program's glyphs twice as wide, with the seven rows
// above the baseline stretched to twelve (the rows between a letter's bars
// single, the rest doubled), so a capital stands 12 pixels over its
// baseline. The ticker draws its line at baseline 12 of an 18-row picture,
// and a letter any taller loses its top ("CAMPAIGN" would read "CHMPHIGN").
// The box keeps the doubled sheet's 20 rows and its baseline 16 rows under
// the box's top (four paper rows over the letters, two under the descender),
// so lines stand as far apart and text links cover the same rows as before.
FontSheet MakeMenuFontSheet(uint16_t ink) {
  constexpr int32_t kRowHeights[FONT_SHAPE_ROWS] = {2, 1, 2, 2, 2, 1, 2, 2};
  constexpr int32_t kBoxHeight = (FONT_SHAPE_ROWS + 2) * 2;
  constexpr int32_t kPaperAbove = 4;
  FontSheet s;
  s.width = static_cast<uint16_t>(BUILTIN_SHEET_WIDTH * 2);
  s.height = static_cast<uint16_t>(BUILTIN_SHEET_HEIGHT * 2);
  s.pixels.assign(static_cast<size_t>(s.width) * s.height, FONT_SHEET_KEY);
  int32_t shapeRowOf[kBoxHeight];
  for (int32_t& r : shapeRowOf) r = -1;  // paper
  for (int32_t row = 0, at = kPaperAbove; row < FONT_SHAPE_ROWS; ++row)
    for (int32_t k = 0; k < kRowHeights[row]; ++k) shapeRowOf[at++] = row;
  int32_t x = 1, y = 1;
  for (int32_t g = 0; g < BUILTIN_FONT_GLYPHS; ++g) {
    const int32_t boxWidth = BuiltinGlyphWidth(g) * 2;
    if (x + boxWidth > s.width) x = 1, y += kBoxHeight + 1;
    if (y + kBoxHeight > s.height) break;
    for (int32_t by = 0; by < kBoxHeight; ++by)
      for (int32_t bx = 0; bx < boxWidth; ++bx) {
        const bool on = shapeRowOf[by] >= 0 && BuiltinGlyphInk(g, bx / 2, shapeRowOf[by]);
        s.pixels[static_cast<size_t>(y + by) * s.width + x + bx] = on ? ink : FONT_SHEET_PAPER;
      }
    x += boxWidth + 1;
  }
  int32_t above = kPaperAbove;  // the paper rows, then the rows over the baseline
  for (int32_t row = 0; row < FONT_SHAPE_BASELINE; ++row) above += kRowHeights[row];
  s.pixels[static_cast<size_t>(1 + above - 1) * s.width] = ink;
  return s;
}

std::vector<uint8_t> MakeFontSheetTarga(const FontSheet& sheet) {
  return MakeTarga16(sheet.width, sheet.height, sheet.pixels, true);
}

std::vector<uint8_t> MakeFontLookup(const std::vector<uint32_t>& glyphs) {
  std::vector<uint8_t> out;
  ByteWriter w(&out);
  for (uint32_t g : glyphs) w.U32(g);
  return out;
}

std::vector<uint8_t> MakeBuiltinFontLookup() {
  std::vector<uint32_t> glyphs;
  for (int32_t code = 32; code < 32 + BUILTIN_LOOKUP_COUNT; ++code) glyphs.push_back(BuiltinLookupGlyph(code));
  return MakeFontLookup(glyphs);
}

bool WriteFontSamples(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / "data" / "fonts", ec);
  const std::string dir = root + "/data/fonts/";
  return WriteFileBytes(dir + "fontlook.bin", MakeBuiltinFontLookup(), error) &&
         WriteFileBytes(dir + "font8.tga", MakeFontSheetTarga(MakeBuiltinFontSheet(1, FONT_SHEET_INK)), error) &&
         WriteFileBytes(dir + "font16.tga", MakeFontSheetTarga(MakeBuiltinFontSheet(2, FONT_SHEET_INK)), error) &&
         WriteFileBytes(dir + "fontk16.tga", MakeFontSheetTarga(MakeMenuFontSheet(FONT_SHEET_INK)), error);
}
