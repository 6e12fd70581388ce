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
         WriteFileBytes(dir + "fontk16.tga", MakeFontSheetTarga(MakeBuiltinFontSheet(2, FONT_SHEET_INK)), error);
}
