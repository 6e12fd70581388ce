// Font slots, the lookup table and the sheet scanner.
#include "fonts.h"

#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/files/files.h"
#include "font_glyphs.h"
#include "font_state.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "platform/cpu_speed.h"

// Zeroed at program start, which is the empty state that IsFontLoaded recognises.
FontSlot gFonts[FONT_SLOTS];
uint32_t* gFontLookup = nullptr;
int32_t gFontLookupCount = 0;
// Read only by LoadFont, so a change does not reach fonts already loaded.
int32_t gFontSpacingSetting = 0;
TextState gTextState = {0, 256, 256, 256, 0, 0, 0, 0, 0};

namespace {

constexpr const char* kLookupName = "data\\fonts\\fontlook.bin";

void UseBuiltinLookup() {
  // The count also sizes each font's glyph table: 104 entries hold the header and up to 103 boxes,
  // enough for the 95 built-in glyphs.
  gFontLookupCount = BUILTIN_LOOKUP_COUNT;
  gFontLookup = static_cast<uint32_t*>(AllocateMemory(BUILTIN_LOOKUP_COUNT * 4));
  for (int32_t i = 0; i < BUILTIN_LOOKUP_COUNT; ++i) gFontLookup[i] = BuiltinLookupGlyph(32 + i);
}

// The built-in sheet as a 16-bit Targa in memory, composed once.
const uint8_t* BuiltinSheetTarga(uint32_t* size) {
  // An 18-byte header and two bytes per pixel, 52882 bytes in all. The block is static, so callers
  // must not free it.
  static uint8_t bytes[18 + BUILTIN_SHEET_WIDTH * BUILTIN_SHEET_HEIGHT * 2];
  static bool made = false;
  if (!made) {
    static uint16_t pixels[BUILTIN_SHEET_WIDTH * BUILTIN_SHEET_HEIGHT];
    ComposeFontSheet(pixels, BUILTIN_SHEET_WIDTH, BUILTIN_SHEET_HEIGHT, 1, FONT_SHEET_INK);
    ByteWriter w(bytes, sizeof bytes);
    // These two zeros mean no identification field and no colour map; the nine after the type byte
    // cover the colour map description and the image origin.
    w.Zeros(2);
    w.U8(2);  // uncompressed true colour
    w.Zeros(9);
    w.U16(BUILTIN_SHEET_WIDTH);
    w.U16(BUILTIN_SHEET_HEIGHT);
    w.U8(16);
    w.U8(0x20);  // first row at the top
    for (uint16_t p : pixels) w.U16(p);
    made = true;
  }
  *size = sizeof bytes;
  return bytes;
}

uint16_t* LoadSheet(const char* name, ImageRecord* sheet) {
  // This forgets any pixel pointer in the record, so the caller has to free the old pixels first.
  std::memset(sheet, 0, sizeof *sheet);
  if (name != nullptr && name[0] != 0) return LoadTarga(name, sheet);
  uint32_t size;
  const uint8_t* bytes = BuiltinSheetTarga(&size);
  // The built-in sheet takes the Targa route as well, so LoadFont handles both kinds alike.
  return ParseTargaInMemory(bytes, size, sheet);
}

void PaintKey(uint16_t* px, int32_t w, int32_t x0, int32_t y0, int32_t bw, int32_t bh, uint16_t key) {
  for (int32_t y = y0; y < y0 + bh; ++y)
    for (int32_t x = x0; x < x0 + bw; ++x) px[y * w + x] = key;
}

// The header from the first box: its height and the marker left of it.
void SetHeader(FontGlyph* table, uint16_t* px, int32_t w, int32_t x, int32_t y, int32_t bh, uint16_t key) {
  // Stays 0 when the first box has no marker beside it or touches the left edge.
  int32_t baseline = 0;
  if (x > 0)
    for (int32_t d = 0; d < bh; ++d)
      if (px[(y + d) * w + x - 1] != key) {
        baseline = 1 + d;
        // The marker is erased before the scan reaches its row, where it would otherwise be taken
        // for a glyph.
        px[(y + d) * w + x - 1] = key;
        break;
      }
  table[0] = FontGlyph{static_cast<uint16_t>(bh), static_cast<uint16_t>(w), static_cast<uint16_t>(baseline), 0};
}

// Finds the boxes in reading order on a scratch copy; returns the count.
int32_t ScanSheet(uint16_t* px, int32_t w, int32_t h, FontGlyph* table, int32_t entries) {
  // The top-left pixel defines the key, so no box may cover it.
  const uint16_t key = px[0];
  int32_t found = 0;
  // One entry is kept back for the header, so the scan stops at entries - 1 boxes.
  for (int32_t y = 0; y < h && found < entries - 1; ++y)
    for (int32_t x = 0; x < w && found < entries - 1; ++x) {
      if (px[y * w + x] == key) continue;
      // Width is measured along the box's top row and height down its left column, so a key pixel
      // there would cut the box short.
      int32_t bw = 1, bh = 1;
      while (x + bw < w && px[y * w + x + bw] != key) ++bw;
      while (y + bh < h && px[(y + bh) * w + x] != key) ++bh;
      // The header must exist before the first entry is written, because each entry takes its
      // height from table[0].x. The first built-in box becomes {1, 1, 5, 10}.
      if (found == 0) SetHeader(table, px, w, x, y, bh, key);
      table[++found] = FontGlyph{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(bw),
                                 table[0].x};
      // Painting the box out keeps the rows below from finding it again.
      PaintKey(px, w, x, y, bw, bh, key);
      x += bw - 1;
    }
  return found;
}

bool IsSlot(int32_t slot) { return slot >= 0 && slot < FONT_SLOTS; }

}  // namespace

void LoadFontLookup() {
  FreeMemory(gFontLookup);
  gFontLookupCount = 0;
  uint32_t size = GetDataFileSize(kLookupName);
  // Trailing bytes that do not fill an entry are dropped: 418 bytes give 104 entries. A file under
  // 4 bytes gives 0 and selects the built-in table.
  int32_t count = static_cast<int32_t>(size / 4 < FONT_LOOKUP_LIMIT ? size / 4 : FONT_LOOKUP_LIMIT);
  if (count == 0) return UseBuiltinLookup();
  auto* bytes = static_cast<uint8_t*>(AllocateMemory(size));
  // A short read also falls back to the built-in table, so no half-filled table comes into use.
  if (ReadWholeFile(kLookupName, bytes, size) != size) {
    FreeMemory(bytes);
    return UseBuiltinLookup();
  }
  gFontLookup = static_cast<uint32_t*>(AllocateMemory(static_cast<uint32_t>(count) * 4));
  ByteCursor c(bytes, size);
  for (int32_t i = 0; i < count; ++i) gFontLookup[i] = c.U32();
  gFontLookupCount = count;
  FreeMemory(bytes);
}

uint16_t* LoadFont(int32_t slot, const char* sheetName) {
  if (!IsSlot(slot)) return nullptr;
  // The lookup has to come first, because its count sizes the glyph table below.
  if (gFontLookup == nullptr) LoadFontLookup();
  FreeFont(slot);
  FontSlot& f = gFonts[slot];
  // Set after FreeFont, which clears the whole slot.
  f.tightSpacing = gFontSpacingSetting;
  // On failure the slot has no glyph table, so IsFontLoaded reports it as empty.
  if (LoadSheet(sheetName, &f.sheet) == nullptr) return nullptr;
  const int32_t w = static_cast<int32_t>(f.sheet.width), h = static_cast<int32_t>(f.sheet.height);
  f.glyphs = static_cast<FontGlyph*>(AllocateMemory(static_cast<uint32_t>(gFontLookupCount) * 8));
  // If no box is found the header stays zero, and the line height and baseline with it.
  std::memset(f.glyphs, 0, static_cast<size_t>(gFontLookupCount) * 8);
  if (w > 0 && h > 0) f.glyphCount = ScanSheet(f.sheet.pixels, w, h, f.glyphs, gFontLookupCount);
  // The scan painted over its copy; the sheet is read again, intact.
  FreeMemory(f.sheet.pixels);
  return LoadSheet(sheetName, &f.sheet);
}

void FreeFont(int32_t slot) {
  if (!IsSlot(slot)) return;
  FontSlot& f = gFonts[slot];
  FreeMemory(f.sheet.pixels);
  FreeMemory(f.glyphs);
  // Clears the pointers so that a second call finds an empty slot. The text state may still name
  // this slot; drawing then returns 0 until a loaded font is set.
  std::memset(&f, 0, sizeof f);
}

void FreeAllFonts() {
  for (int32_t s = 0; s < FONT_SLOTS; ++s) FreeFont(s);
}

int32_t IsFontLoaded(int32_t slot) {
  return IsSlot(slot) && gFonts[slot].sheet.pixels != nullptr && gFonts[slot].glyphs != nullptr ? 1 : 0;
}

void SetFont(int32_t slot, int32_t r, int32_t g, int32_t b) {
  // The earlier slot, colours and spacing all stay in force, which lets WalkText pass on slot
  // numbers from the text unchecked.
  if (!IsFontLoaded(slot)) return;
  gTextState.slot = slot;
  gTextState.r = r, gTextState.g = g, gTextState.b = b;
  // Copied into the state because WalkText reads the spacing there and not from the slot.
  gTextState.tightSpacing = gFonts[slot].tightSpacing;
}

void SetTextShading(int32_t on) { gTextState.shading = gCpuScore < 266.0f ? 0 : on; }

void SetTextShadow(int32_t on, int32_t dx, int32_t dy) {
  gTextState.shadow = on, gTextState.shadowDx = dx, gTextState.shadowDy = dy;
}

// All five pointers must be valid; the line height is 0 when the current slot is empty.
void GetFontState(int32_t* slot, int32_t* r, int32_t* g, int32_t* b, int32_t* lineHeight) {
  *slot = gTextState.slot, *r = gTextState.r, *g = gTextState.g, *b = gTextState.b;
  *lineHeight = IsFontLoaded(gTextState.slot) ? gFonts[gTextState.slot].glyphs[0].x : 0;
}

void GetTextEffects(int32_t* shading, int32_t* shadow, int32_t* dx, int32_t* dy) {
  *shading = gTextState.shading, *shadow = gTextState.shadow;
  *dx = gTextState.shadowDx, *dy = gTextState.shadowDy;
}

void SetTextEffects(int32_t shading, int32_t shadow, int32_t dx, int32_t dy) {
  // Stored as given, so values taken with GetTextEffects can be put back after a text whose
  // control bytes changed them.
  gTextState.shading = shading, gTextState.shadow = shadow;
  gTextState.shadowDx = dx, gTextState.shadowDy = dy;
}
