// The program's own font: the glyph shapes of the sheet built into the
// program, the built-in lookup table that matches them, and the layout that
// turns shapes into a sheet the font scanner reads.
//
// Sheet layout: the key colour fills everything between glyph boxes, (0, 0)
// included. Each glyph is a box of paper (the font's transparent colour) one
// row taller than its shape above and below, as wide as the shape, with ink
// where the shape has it; boxes stand in rows from x = 1, one key column and
// one key row apart. Column 0 holds the baseline marker, an ink pixel left of
// the first box at its baseline row minus one. Glyphs follow the lookup's
// glyph numbers in reading order.
#pragma once
#include <cstdint>

constexpr int32_t FONT_SHAPE_ROWS = 8;       // 7 above the baseline, 1 below
constexpr int32_t FONT_SHAPE_BASELINE = 7;   // shape rows above the baseline
constexpr int32_t BUILTIN_FONT_GLYPHS = 95;  // one per printable 7-bit code
constexpr int32_t BUILTIN_LOOKUP_COUNT = 104;  // codes 32 to 135
constexpr int32_t BUILTIN_SHEET_WIDTH = 224;
constexpr int32_t BUILTIN_SHEET_HEIGHT = 118;
constexpr uint16_t FONT_SHEET_KEY = 0x7C1F;    // magenta between boxes
constexpr uint16_t FONT_SHEET_PAPER = 0x0000;  // transparent in the glyphs
constexpr uint16_t FONT_SHEET_INK = 0x7FFF;    // white: colour comes from the multipliers

// The shape of glyph g (0..BUILTIN_FONT_GLYPHS - 1): its width and whether
// (column, row) is ink.
int32_t BuiltinGlyphWidth(int32_t glyph);
bool BuiltinGlyphInk(int32_t glyph, int32_t column, int32_t row);
// The glyph number the built-in lookup gives code (32..135).
uint32_t BuiltinLookupGlyph(int32_t code);

// Draws the built-in glyphs, each pixel scale x scale, into a width x height
// sheet (row after row of pixels). Returns 0 when they do not fit.
int32_t ComposeFontSheet(uint16_t* pixels, int32_t width, int32_t height, int32_t scale, uint16_t ink);
