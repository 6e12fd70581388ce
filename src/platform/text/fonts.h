// Bitmap fonts and text.
//
// A font is a sheet picture on which the glyphs stand as boxes of non-key
// pixels; loading scans the boxes in reading order into the slot's glyph
// table. gFontLookup, shared by every font, maps character code - 32 to a
// glyph number.
//
// Text is 8-bit with control bytes: 10 or 127 new line; 13 ignored; other
// bytes below 32 end the text; "~" and four characters a 16-bit code
// ((d1 - 48) << 12 | (d2 - 48) << 8 | (d3 - 48) << 4 | (d4 - 48)); 128 + s and
// r, g, b a font switch (slots 16 and above leave the current font); 160..169
// skipped with one byte; 170 + n and dx, dy shadow n; 180 + n shading n.
// Text may come from other players, so every operand is read only within the
// string and every glyph number is checked against the font's glyph count.
//
// Tables: gFontLookup is loaded at start (LoadFontLookup) and kept for the
// program; the slots live until FreeFont / FreeAllFonts or their next LoadFont.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t FONT_SLOTS = 16;
constexpr int32_t FONT_LOOKUP_LIMIT = 65536;
constexpr int32_t TEXT_ITEM_TEXT_SIZE = 148;

// One glyph-table entry. Entry 0 is the header {line height, sheet width,
// baseline, 0}; entry g + 1 is glyph g's box on the sheet.
struct FontGlyph {
  uint16_t x, y, width, height;
};
static_assert(sizeof(FontGlyph) == 8);

struct FontSlot {
  ImageRecord sheet;
  FontGlyph* glyphs;   // lookup count entries (AllocateMemory), nullptr when empty
  int32_t glyphCount;  // boxes found, entries 1..glyphCount
  int32_t tightSpacing;  // 1: glyphs advance by their width, 0: by width + 1
};
extern FontSlot gFonts[FONT_SLOTS];

extern uint32_t* gFontLookup;  // glyph number per code - 32
extern int32_t gFontLookupCount;
// The spacing setting a font takes when it loads (1 = no gap between glyphs).
extern int32_t gFontSpacingSetting;

// The text-item record the page links begin with.
struct TextItem {
  int32_t width, height, x, y, kind;
  char text[TEXT_ITEM_TEXT_SIZE];
};
static_assert(sizeof(TextItem) == 168 && offsetof(TextItem, text) == 20);

// "data\fonts\fontlook.bin" (u32 per code - 32), else the built-in table of
// 104 entries that matches the built-in sheet.
void LoadFontLookup();

// Loads a sheet (nullptr: the one built into the program) into a slot and
// scans its glyphs. Returns the sheet's pixels, or 0 when nothing was loaded.
uint16_t* LoadFont(int32_t slot, const char* sheetName);
void FreeFont(int32_t slot);
void FreeAllFonts();
int32_t IsFontLoaded(int32_t slot);

// Makes a loaded slot current with the colour multipliers (256 unchanged);
// an empty or unknown slot is ignored.
void SetFont(int32_t slot, int32_t r, int32_t g, int32_t b);
// Off whatever is asked while the processor score is below 266.
void SetTextShading(int32_t on);
void SetTextShadow(int32_t on, int32_t dx, int32_t dy);
void GetFontState(int32_t* slot, int32_t* r, int32_t* g, int32_t* b, int32_t* lineHeight);
void GetTextEffects(int32_t* shading, int32_t* shadow, int32_t* dx, int32_t* dy);
void SetTextEffects(int32_t shading, int32_t shadow, int32_t dx, int32_t dy);

// Draws with the current font; y is the baseline. Returns the width of the
// last line drawn. Kept within the render target.
int32_t DrawTextAt(const char* text, int32_t x, int32_t y);
// The same, kept within the clip rectangle.
int32_t DrawTextInClipRect(const char* text, int32_t x, int32_t y);
// New lines, "~" codes and glyphs with the colour multipliers only.
int32_t DrawTextPlain(const char* text, int32_t x, int32_t y);
// Glyph pixels averaged half and half with the target.
int32_t DrawTextTranslucent(const char* text, int32_t x, int32_t y);

// Width of the widest line; the others where asked (line count from 1).
// Font switches take effect as in drawing. limit < 0 reads the whole text,
// else at most limit bytes.
int32_t MeasureText(const char* text, int32_t limit, int32_t* lastWidth, int32_t* totalHeight, int32_t* lines);
int32_t TextWidth(const char* text);
// Line count x the current line height.
int32_t TextHeight(const char* text);
// Fills an item with the size of the first length bytes of text (0: all of
// it), x, y - baseline, a copy of source and kind.
void FormatTextItem(int32_t length, const char* text, int32_t x, int32_t y, const char* source, int32_t kind,
                    TextItem* item);
