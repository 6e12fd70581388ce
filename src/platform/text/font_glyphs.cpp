/*
 * Keeps the built-in glyph shapes as strings and turns them into pixels. A character code goes
 * through the lookup to a glyph number, which picks a string in kShapes; the width and ink queries
 * both parse that string row by row. The composer asks these queries about each glyph in number
 * order and paints boxes that the sheet scanner later finds in the same order. The order of
 * kShapes, kPunctuation and the lookup must therefore change together, or codes show the wrong
 * glyphs. No state is kept between calls.
 */
#include "font_glyphs.h"

#include <cstring>

namespace {

// One shape per glyph number: rows top to bottom separated by blanks, "#" ink,
// "." paper; rows left out are paper. The order is the built-in lookup's:
// capitals, small letters, digits, then punctuation.
const char* const kShapes[BUILTIN_FONT_GLYPHS] = {
    // A .. Z (0..25)
    ".###. #...# #...# ##### #...# #...# #...#", "####. #...# #...# ####. #...# #...# ####.",
    ".###. #...# #.... #.... #.... #...# .###.", "####. #...# #...# #...# #...# #...# ####.",
    "##### #.... #.... ####. #.... #.... #####", "##### #.... #.... ####. #.... #.... #....",
    ".###. #...# #.... #.### #...# #...# .####", "#...# #...# #...# ##### #...# #...# #...#",
    "### .#. .#. .#. .#. .#. ###", "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#", "#.... #.... #.... #.... #.... #.... #####",
    "#...# ##.## #.#.# #.#.# #...# #...# #...#", "#...# ##..# #.#.# #..## #...# #...# #...#",
    ".###. #...# #...# #...# #...# #...# .###.", "####. #...# #...# ####. #.... #.... #....",
    ".###. #...# #...# #...# #.#.# #..#. .##.#", "####. #...# #...# ####. #.#.. #..#. #...#",
    ".#### #.... #.... .###. ....# ....# ####.", "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "#...# #...# #...# #...# #...# #...# .###.", "#...# #...# #...# #...# #...# .#.#. ..#..",
    "#...# #...# #...# #.#.# #.#.# ##.## #...#", "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..", "##### ....# ...#. ..#.. .#... #.... #####",
    // a .. z (26..51)
    ".... .... .##. ...# .### #..# .###", "#... #... ###. #..# #..# #..# ###.",
    "... ... .## #.. #.. #.. .##", "...# ...# .### #..# #..# #..# .###",
    ".... .... .##. #..# #### #... .###", "..# .#. ### .#. .#. .#. .#.",
    ".... .... .### #..# #..# .### ...# ###.", "#... #... ###. #..# #..# #..# #..#",
    "# . # # # # #", "..# ... ..# ..# ..# ..# ..# ##.",
    "#... #... #..# #.#. ##.. #.#. #..#", "## .# .# .# .# .# .#",
    "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#", ".... .... ###. #..# #..# #..# #..#",
    ".... .... .##. #..# #..# #..# .##.", ".... .... ###. #..# #..# ###. #... #...",
    ".... .... .### #..# #..# .### ...# ...#", "... ... #.# ##. #.. #.. #..",
    ".... .... .### #... .##. ...# ###.", ".#. .#. ### .#. .#. .#. ..#",
    ".... .... #..# #..# #..# #..# .###", "..... ..... #...# #...# #...# .#.#. ..#..",
    "..... ..... #...# #...# #.#.# #.#.# .#.#.", ".... .... #..# #..# .##. #..# #..#",
    ".... .... #..# #..# #..# .### ...# ###.", ".... .... #### ...# .##. #... ####",
    // 0 .. 9 (52..61)
    ".###. #...# #..## #.#.# ##..# #...# .###.", "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    ".###. #...# ....# ...#. ..#.. .#... #####", "####. ....# ....# .###. ....# ....# ####.",
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.", "##### #.... ####. ....# ....# #...# .###.",
    ".###. #.... #.... ####. #...# #...# .###.", "##### ....# ...#. ..#.. .#... .#... .#...",
    ".###. #...# #...# .###. #...# #...# .###.", ".###. #...# #...# .#### ....# ....# .###.",
    // 62 . 63 , 64 : 65 ; 66 ' 67 " 68 ( 69 ) 70 - 71 +
    ". . . . . . #", ".. .. .. .. .. .# .# #.", ". . # . . . #", ".. .. .# .. .. .# .# #.",
    "# #", "#.# #.#", "..# .#. #.. #.. #.. .#. ..#", "#.. .#. ..# ..# ..# .#. #..",
    ".... .... .... ####", "..... ..#.. ..#.. ##### ..#.. ..#..",
    // 72 = 73 / 74 \ 75 * 76 ! 77 # 78 $ 79 % 80 & 81 <
    ".... .... #### .... ####", "....# ...#. ...#. ..#.. .#... .#... #....",
    "#.... .#... .#... ..#.. ...#. ...#. ....#", "..... #.#.# .###. ##### .###. #.#.#",
    "# # # # # . #", ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..", "##..# ##..# ...#. ..#.. .#... #..## #..##",
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#", "...# ..#. .#.. #... .#.. ..#. ...#",
    // 82 > 83 @ 84 blank 85 [ 86 ] 87 _ 88 ^ 89 ` 90 { 91 }
    "#... .#.. ..#. ...# ..#. .#.. #...", ".###. #...# #.### #.#.# #.### #.... .###.",
    "...", "### #.. #.. #.. #.. #.. ###", "### ..# ..# ..# ..# ..# ###",
    "..... ..... ..... ..... ..... ..... ..... #####", "..#.. .#.#. #...#", "#. .#",
    "..## .#.. .#.. #... .#.. .#.. ..##", "##.. ..#. ..#. ...# ..#. ..#. ##..",
    // 92 | 93 ? 94 ~
    "# # # # # # # #", ".###. #...# ....# ...#. ..#.. ..... ..#..", "..... ..... .#... #.#.# ...#.",
};

// The punctuation codes in glyph order from 62 (the blank's place, 84, is
// taken by the space).
const char kPunctuation[] = ".,:;'\"()-+=/\\*!#$%&<>@ []_^`{}|?~";

// The start of row `row` in a shape and its length; empty past the last row.
const char* ShapeRow(const char* shape, int32_t row, int32_t* length) {
  // Each turn skips one row and the blank after it. In "# #" row 1 starts at the second "#" with
  // length 1, while row 2 stops on the NUL and gets length 0.
  const char* p = shape;
  for (int32_t r = 0; r < row && *p; ++r) {
    while (*p && *p != ' ') ++p;
    if (*p == ' ') ++p;
  }
  const char* end = p;
  while (*end && *end != ' ') ++end;
  *length = static_cast<int32_t>(end - p);
  return p;
}

bool IsGlyph(int32_t glyph) { return glyph >= 0 && glyph < BUILTIN_FONT_GLYPHS; }

}  // namespace

int32_t BuiltinGlyphWidth(int32_t glyph) {
  if (!IsGlyph(glyph)) return 0;
  int32_t length;
  // Row 0 alone gives the width, so a shape's first row must be written at full width even when it
  // is all paper. The blank's "..." makes it 3 wide.
  ShapeRow(kShapes[glyph], 0, &length);
  return length;
}

bool BuiltinGlyphInk(int32_t glyph, int32_t column, int32_t row) {
  // Positions outside the shape count as paper, not as errors; ComposeFontSheet relies on this for
  // the margin rows of its boxes.
  if (!IsGlyph(glyph) || row < 0 || row >= FONT_SHAPE_ROWS || column < 0) return false;
  int32_t length;
  const char* p = ShapeRow(kShapes[glyph], row, &length);
  // The length is tested before the character is read: for a row left out it is 0 and p stands on
  // the NUL.
  return column < length && p[column] == '#';
}

uint32_t BuiltinLookupGlyph(int32_t code) {
  if (code >= 'A' && code <= 'Z') return static_cast<uint32_t>(code - 'A');
  if (code >= 'a' && code <= 'z') return static_cast<uint32_t>(26 + code - 'a');
  if (code >= '0' && code <= '9') return static_cast<uint32_t>(52 + code - '0');
  // The range keeps code 0 away from strchr, which would match the terminating NUL. As an example,
  // "-" stands at index 8 and so becomes glyph 70.
  if (code > 32 && code < 127) {
    const char* at = std::strchr(kPunctuation, code);
    if (at != nullptr && *at != ' ') return static_cast<uint32_t>(62 + (at - kPunctuation));
  }
  return 84;  // the blank: the space and codes 127 to 135
}

int32_t ComposeFontSheet(uint16_t* pixels, int32_t width, int32_t height, int32_t scale, uint16_t ink) {
  // The scanner takes whatever differs from the key for part of a box, so ink must not equal
  // FONT_SHEET_KEY.
  for (int32_t i = 0; i < width * height; ++i) pixels[i] = FONT_SHEET_KEY;
  const int32_t boxHeight = (FONT_SHAPE_ROWS + 2) * scale;
  int32_t x = 1, y = 1;
  for (int32_t g = 0; g < BUILTIN_FONT_GLYPHS; ++g) {
    const int32_t boxWidth = BuiltinGlyphWidth(g) * scale;
    // A box that would cross the right edge starts a new row of boxes, with one key row left
    // between the two.
    if (x + boxWidth > width) x = 1, y += boxHeight + 1;
    // On failure the glyphs drawn so far stay in the sheet and the marker is not set. At scale 1
    // and height 118 the box rows start at 1, 12 and so on up to 100, so ten of them fit.
    if (y + boxHeight > height) return 0;
    for (int32_t by = 0; by < boxHeight; ++by)
      for (int32_t bx = 0; bx < boxWidth; ++bx) {
        // Dividing by scale repeats each shape pixel, and the 1 taken off skips the top margin. At
        // scale 2, box rows 2 and 3 show shape row 0; rows 0 and 1 give -1 and rows 18 and 19 give
        // 8, which are both paper.
        bool on = BuiltinGlyphInk(g, bx / scale, by / scale - 1) && by >= scale;
        pixels[(y + by) * width + x + bx] = on ? ink : FONT_SHEET_PAPER;
      }
    x += boxWidth + 1;
  }
  // The baseline marker: the font's baseline is one more than its distance
  // from the first box's top row.
  pixels[(1 + (1 + FONT_SHAPE_BASELINE) * scale - 1) * width] = ink;
  return 1;
}
