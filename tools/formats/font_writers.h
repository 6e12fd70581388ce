// Writers of font sheets and of fontlook.bin.
//
// A sheet as the font scanner reads it: the key colour at (0, 0) and between
// boxes; each glyph a box of paper (the font's transparent colour) with ink,
// found by walking right and down from its top-left pixel; boxes in reading
// order; one marker pixel in the column left of the first box, baseline - 1
// rows below its top row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FontSheet {
  uint16_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
};

// One glyph: rows of "#" (ink) and "." (paper), all as wide as the first.
using SheetGlyph = std::vector<std::string>;

// Lays out the glyphs in one row of boxes boxHeight tall from x = 1, y = 1,
// one key column apart, with the baseline marker at column 0.
FontSheet MakeFontSheet(const std::vector<SheetGlyph>& glyphs, int32_t boxHeight, int32_t baseline, uint16_t ink);
// The program's own glyphs, each pixel scale x scale (scale 1 is the built-in sheet).
FontSheet MakeBuiltinFontSheet(int32_t scale, uint16_t ink);
// The menu font (fontk16, fontk16i): the glyphs twice as wide, capitals 12
// pixels over the baseline, lines 20 rows apart.
FontSheet MakeMenuFontSheet(uint16_t ink);
std::vector<uint8_t> MakeFontSheetTarga(const FontSheet& sheet);

// fontlook.bin: a u32 glyph number per code - 32.
std::vector<uint8_t> MakeFontLookup(const std::vector<uint32_t>& glyphs);
std::vector<uint8_t> MakeBuiltinFontLookup();

// The sample fonts (white glyphs: colour comes from the multipliers):
// data/fonts/fontlook.bin, font8.tga (the built-in glyphs), font16.tga and
// fontk16.tga (the menu font).
bool WriteFontSamples(const std::string& root, std::string* error);
