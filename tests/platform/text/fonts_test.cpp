#include <filesystem>
#include <string>
#include <vector>

#include "platform/font_test_support.h"
#include "art/shell_font_sheets.h"
#include "formats/font_writers.h"
#include "formats/image_writers.h"
#include "platform/text/font_glyphs.h"
#include "platform/cpu_speed.h"

namespace {

// The box of glyph g in slot s.
FontGlyph Box(int32_t slot, int32_t glyph) { return gFonts[slot].glyphs[glyph + 1]; }

TEST(FontScan, AWriterMadeSheetScansToItsBoxesAndBaseline) {
  ScratchFolder folder;
  std::filesystem::create_directories("data/fonts");
  // The blank, then two letters; the lookup names them for space, A and B.
  std::vector<SheetGlyph> glyphs = {{"...", "..."},
                                    {".###.", "#...#", "#####", "#...#", "#...#"},
                                    {"####.", "#...#", "####.", "#...#", "####."}};
  FontSheet sheet = MakeFontSheet(glyphs, 7, 5, 0x7FFF);
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/fonts/three.tga", MakeFontSheetTarga(sheet), &error)) << error;
  std::vector<uint32_t> lookup(40, 0);
  lookup['A' - 32] = 1, lookup['B' - 32] = 2;
  lookup['C' - 32] = 500;  // past the glyphs the sheet has
  ASSERT_TRUE(WriteFileBytes("data/fonts/fontlook.bin", MakeFontLookup(lookup), &error));
  LoadFontLookup();
  ASSERT_EQ(gFontLookupCount, 40);
  ASSERT_NE(LoadFont(3, "data\\fonts\\three.tga"), nullptr);
  EXPECT_EQ(gFonts[3].glyphCount, 3);
  const FontGlyph header = gFonts[3].glyphs[0];
  EXPECT_EQ(header.x, 7);                   // line height
  EXPECT_EQ(header.y, sheet.width);         // sheet width
  EXPECT_EQ(header.width, 5);               // baseline
  const uint16_t expected[3][4] = {{1, 1, 3, 7}, {5, 1, 5, 7}, {11, 1, 5, 7}};
  for (int32_t g = 0; g < 3; ++g) {
    FontGlyph b = Box(3, g);
    EXPECT_EQ(b.x, expected[g][0]) << g;
    EXPECT_EQ(b.y, expected[g][1]) << g;
    EXPECT_EQ(b.width, expected[g][2]) << g;
    EXPECT_EQ(b.height, expected[g][3]) << g;
  }
  // The scan painted a copy: the sheet kept its marker.
  EXPECT_EQ(gFonts[3].sheet.pixels[5 * sheet.width], 0x7FFF);
  SetFont(3, 256, 256, 256);
  EXPECT_EQ(TextWidth("AB A"), 6 + 6 + 4 + 6);
  EXPECT_EQ(TextWidth("CAz"), 6);  // a glyph number past the sheet and a code past the lookup draw nothing
  FreeAllFonts();
  std::filesystem::remove("data/fonts/fontlook.bin");
  LoadFontLookup();
}

TEST(FontScan, AnEmptySheetLoadsWithoutGlyphs) {
  ScratchFolder folder;
  std::filesystem::create_directories("data/fonts");
  std::vector<uint16_t> key(16, FONT_SHEET_KEY);
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/fonts/empty.tga", MakeTarga16(4, 4, key, true), &error));
  LoadFontLookup();
  ASSERT_NE(LoadFont(2, "data\\fonts\\empty.tga"), nullptr);
  EXPECT_EQ(IsFontLoaded(2), 1);
  EXPECT_EQ(gFonts[2].glyphCount, 0);
  SetFont(2, 256, 256, 256);
  EXPECT_EQ(TextWidth("ABC"), 0);
  FreeAllFonts();
}

TEST_F(FontTest, TheBuiltInSheetHoldsEveryGlyphOfTheLookup) {
  EXPECT_EQ(gFonts[0].sheet.width, static_cast<uint32_t>(BUILTIN_SHEET_WIDTH));
  EXPECT_EQ(gFonts[0].sheet.height, static_cast<uint32_t>(BUILTIN_SHEET_HEIGHT));
  ASSERT_EQ(gFonts[0].glyphCount, BUILTIN_FONT_GLYPHS);
  EXPECT_EQ(gFonts[0].glyphs[0].x, 10);
  EXPECT_EQ(gFonts[0].glyphs[0].width, 8);
  for (int32_t g = 0; g < BUILTIN_FONT_GLYPHS; ++g) EXPECT_EQ(Box(0, g).width, BuiltinGlyphWidth(g)) << g;
  const std::pair<char, uint32_t> given[] = {{'A', 0},  {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61},
                                             {'.', 62}, {',', 63}, {'!', 76}, {'?', 93}, {' ', 84}};
  for (auto [c, g] : given) EXPECT_EQ(gFontLookup[c - 32], g) << c;
  for (int32_t code = 127; code <= 135; ++code) EXPECT_EQ(gFontLookup[code - 32], 84u);
}

TEST_F(FontTest, EveryPrintableCharacterOfTheBuiltInFontDrawsInk) {
  for (int32_t code = 33; code < 127; ++code) {
    UseTarget(12, 12, 0x0421);
    char text[8];
    if (code == '~') {
      std::snprintf(text, sizeof text, "~007>");  // the escape's own glyph: (7 << 4) | ('>' - '0')
    } else {
      text[0] = static_cast<char>(code), text[1] = 0;
    }
    const uint32_t g = gFontLookup[code - 32];
    EXPECT_EQ(DrawTextAt(text, 1, 9), BuiltinGlyphWidth(static_cast<int32_t>(g)) + 1) << code;
    int32_t ink = 0;
    for (uint16_t p : buffer) ink += p != 0x0421;
    EXPECT_GT(ink, 0) << code;
    TargetTest::TearDown();
  }
}

// Loads the doubled sheet (glyphs twice as wide and tall) into a slot.
void LoadDoubledFont(int32_t slot) {
  std::filesystem::create_directories("data/fonts");
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/fonts/font16.tga", MakeFontSheetTarga(MakeBuiltinFontSheet(2, 0x7FFF)), &error));
  ASSERT_NE(LoadFont(slot, "data\\fonts\\font16.tga"), nullptr);
}

struct WidthCase {
  const char* text;
  int32_t widest, last, lines;
};

TEST_F(FontTest, TextsMeasureTheirWidthsLinesAndEscapes) {
  ScratchFolder folder;
  LoadDoubledFont(1);
  // A, B, C and E are 5 wide, e 4 and the blank 3; the doubled A is 10.
  const WidthCase cases[] = {
      {"AB", 12, 12, 1},
      {"", 0, 0, 1},
      {"A\nABC", 18, 18, 2},
      {"ABC\nA", 18, 6, 2},
      {"A\x7f" "A", 6, 6, 2},
      {"A\rB", 12, 12, 1},
      {"A\tB", 6, 6, 1},
      {"~0065", 5, 5, 1},
      {"A~9999A", 12, 12, 1},          // a code past the lookup draws nothing
      {"A~00", 6, 6, 1},               // an escape cut short ends the text
      {"A\x81\x10\x10\x10" "A", 17, 17, 1},
      {"A\x90\x10\x10\x10" "A", 12, 12, 1},  // slot 16 leaves the current font
      {"A\x81\x10", 6, 6, 1},          // a switch cut short ends the text
      {"A\xa5\x41" "A", 12, 12, 1},    // 160..169 skip one byte
      {"A\xab\x02\x02" "A", 12, 12, 1},
      {"A\xb5" "A", 12, 12, 1},
      {"A B", 16, 16, 1},
  };
  for (const WidthCase& c : cases) {
    SetFont(0, 256, 256, 256);
    int32_t last = -1, height = -1, lines = -1;
    EXPECT_EQ(MeasureText(c.text, -1, &last, &height, &lines), c.widest) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(height, (c.lines - 1) * 10) << c.text;
  }
  SetFont(0, 256, 256, 256);
  EXPECT_EQ(TextHeight("A\nB\nC"), 30);
  EXPECT_EQ(MeasureText("ABCD", 2, nullptr, nullptr, nullptr), 12);
}

// Measuring skips the shadow and shading bytes with their operands; only a
// drawn text changes the effects it names.
TEST_F(FontTest, MeasuringLeavesTheShadowAndShadingAsTheyWere) {
  ScratchFolder folder;
  LoadDoubledFont(1);
  SetFont(0, 256, 256, 256);
  const char* text = "A\xab\x02\x03" "A\xb7" "A";
  EXPECT_EQ(MeasureText(text, -1, nullptr, nullptr, nullptr), 18);
  int32_t shading = -1, shadow = -1, dx = -1, dy = -1;
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 0);
  EXPECT_EQ(shadow, 0);
  EXPECT_EQ(TextWidth(text), 18);
  EXPECT_EQ(TextHeight(text), 10);
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 0);
  EXPECT_EQ(shadow, 0);
  UseTarget(32, 16, 0);
  DrawTextAt(text, 0, 9);
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 3);
  EXPECT_EQ(shadow, 1);
  EXPECT_EQ(dx, 2);
  EXPECT_EQ(dy, 3);
}

TEST_F(FontTest, TheSpacingSettingIsTakenWhenTheFontLoads) {
  gFontSpacingSetting = 1;
  ASSERT_NE(LoadFont(2, nullptr), nullptr);
  gFontSpacingSetting = 0;
  SetFont(2, 256, 256, 256);
  EXPECT_EQ(TextWidth("AB"), 10);
  SetFont(0, 256, 256, 256);
  EXPECT_EQ(TextWidth("AB"), 12);
}

TEST_F(FontTest, AnEmptySlotLeavesTheCurrentFont) {
  SetFont(0, 100, 110, 120);
  SetFont(7, 1, 2, 3);
  int32_t slot, r, g, b, lineHeight;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(b, 120);
  EXPECT_EQ(lineHeight, 10);
}

TEST_F(FontTest, ShadingNeedsAFastEnoughProcessor) {
  gCpuScore = 265.0f;
  SetTextShading(1);
  int32_t shading, shadow, dx, dy;
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 0);
  gCpuScore = 266.0f;
  SetTextShading(1);
  GetTextEffects(&shading, &shadow, &dx, &dy);
  EXPECT_EQ(shading, 1);
}

// "A" drawn with its baseline at y = 9 puts the top of its box at row 1 and
// the ink of its top row at (1..3, 2); its second row has ink at 0 and 4 only.
TEST_F(FontTest, AFontSwitchCarriesItsColourMultipliers) {
  ScratchFolder folder;
  ASSERT_NE(LoadFont(1, nullptr), nullptr);
  UseTarget(16, 16, 0);
  DrawTextAt("\x81\xff\x80\x80" "A", 0, 9);
  EXPECT_EQ(At(1, 2), MakePixel(30, 15, 15));
  EXPECT_EQ(At(0, 2), 0);
  int32_t slot, r, g, b, lineHeight;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  EXPECT_EQ(slot, 1);
}

TEST_F(FontTest, DefaultColouredTextOverWhiteIsBlack) {
  UseTarget(16, 16, 0x7FFF);
  DrawTextAt("A", 0, 9);
  EXPECT_EQ(At(1, 2), 0);
  EXPECT_EQ(At(0, 2), 0x7FFF);
  SetFont(0, 255, 256, 256);  // not the default colour: the glyph's own white
  DrawTextAt("A", 0, 9);
  EXPECT_EQ(At(1, 2), MakePixel(30, 31, 31));
}

TEST_F(FontTest, ShadingMixesTheGlyphWithTheTarget) {
  ScratchFolder folder;
  std::filesystem::create_directories("data/fonts");
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/fonts/grey.tga",
                             MakeFontSheetTarga(MakeBuiltinFontSheet(1, MakePixel(15, 15, 15))), &error));
  ASSERT_NE(LoadFont(2, "data\\fonts\\grey.tga"), nullptr);
  UseTarget(16, 16, MakePixel(10, 10, 10));
  gCpuScore = 300.0f;
  SetFont(2, 256, 128, 0);
  SetTextShading(1);
  DrawTextAt("A", 0, 9);
  // ((15 + 1) x m >> 8) + (10 x (32 - 16) >> 5): 16 + 5, 8 + 5, 0 + 5.
  EXPECT_EQ(At(1, 2), MakePixel(21, 13, 5));
  SetTextShading(0);
  DrawTextAt("A", 0, 9);
  EXPECT_EQ(At(1, 2), MakePixel(15, 7, 0));
}

TEST_F(FontTest, AShadowDarkensUnderTheGlyphAtItsOffset) {
  UseTarget(16, 16, MakePixel(20, 20, 20));
  DrawTextAt("\xab\x01\x01" "A", 0, 9);
  EXPECT_EQ(At(2, 3), MakePixel(5, 5, 5));    // under (1, 2), not ink itself
  EXPECT_EQ(At(1, 2), 0x7FFF & MakePixel(31, 31, 31));
  EXPECT_EQ(At(10, 10), MakePixel(20, 20, 20));
}

TEST_F(FontTest, TextStaysWithinItsBounds) {
  UseTarget(8, 8, 0);
  SetClipRect(0, 0, 3, 8);
  DrawTextInClipRect("AAAA", -2, 4);  // above, left of and past the clip rectangle
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 3; x < 8; ++x) EXPECT_EQ(At(x, y), 0) << x << "," << y;
  DrawTextAt("AAAA", 5, 12);  // past the target's right and bottom edges
}

TEST_F(FontTest, TranslucentTextAveragesWithTheTarget) {
  UseTarget(16, 16, MakePixel(10, 0, 30));
  DrawTextTranslucent("A", 0, 9);
  EXPECT_EQ(At(1, 2), MakePixel(20, 15, 30));
}

TEST_F(FontTest, ATextItemHoldsTheSizeAndTheSource) {
  TextItem item{};
  FormatTextItem(2, "ABCD\nE", 30, 40, "target page", 1, &item);
  EXPECT_EQ(item.width, 12);
  EXPECT_EQ(item.height, 10);
  EXPECT_EQ(item.x, 30);
  EXPECT_EQ(item.y, 32);
  EXPECT_EQ(item.kind, 1);
  EXPECT_STREQ(item.text, "target page");
  FormatTextItem(0, "ABCD\nE", 0, 0, "", 1, &item);
  EXPECT_EQ(item.width, 24);
  EXPECT_EQ(item.height, 20);
}

}  // namespace

namespace {

// The ink pixels of a target w wide, and the topmost and lowest rows with
// ink (-1: none).
int32_t InkOfLine(const std::vector<uint16_t>* buffer, int32_t w, int32_t* top, int32_t* bottom = nullptr) {
  int32_t ink = 0;
  *top = -1;
  for (size_t i = 0; i < buffer->size(); ++i)
    if ((*buffer)[i] != 0) {
      ++ink;
      if (*top < 0) *top = static_cast<int32_t>(i) / w;
      if (bottom) *bottom = static_cast<int32_t>(i) / w;
    }
  return ink;
}

}  // namespace

// The ticker draws font 4 at baseline 12 of an 18-row picture, and the save
// screen's typed name sits in a box from 12 rows over its baseline to 3
// under it: the sample menu fonts keep every letter within both, and their
// lines 20 rows apart with the baseline 16 rows under the box's top, as the
// text links measure.
TEST_F(FontTest, TheMenuFontsFitTheTickersPicture) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteFontSamples(".", &error)) << error;
  ASSERT_TRUE(WriteShellFontSheets(".", &error)) << error;
  const char* text = "CAMPAIGN ABEFHKMNPRTWZ 0123456789 bdfhkl gjpqy";
  for (const char* sheet : {"data\\fonts\\fontk16.tga", "data\\fonts\\fontk16i.tga"}) {
    ASSERT_NE(LoadFont(4, sheet), nullptr) << sheet;
    EXPECT_EQ(gFonts[4].glyphs[0].x, 20) << sheet;      // the line height
    EXPECT_EQ(gFonts[4].glyphs[0].width, 16) << sheet;  // the baseline, where text links measure from
    SetFont(4, 256, 256, 256);
    int32_t tallTop = 0, tallBottom = 0, tickerTop = 0;
    UseTarget(400, 60);
    DrawTextAt(text, 0, 30);
    const int32_t tallInk = InkOfLine(&buffer, 400, &tallTop, &tallBottom);
    EXPECT_EQ(tallTop, 30 - 12) << sheet;  // capitals stand 12 rows over the baseline
    EXPECT_LE(tallBottom, 30 + 3) << sheet;  // descenders stay within the save line's box
    UseTarget(400, 18);
    DrawTextAt(text, 0, 12);
    const int32_t tickerInk = InkOfLine(&buffer, 400, &tickerTop);
    EXPECT_GT(tallInk, 0) << sheet;
    EXPECT_EQ(tickerInk, tallInk) << sheet;  // nothing of the line is cut off
    EXPECT_EQ(tickerTop, 0) << sheet;
    FreeFont(4);
  }
}
