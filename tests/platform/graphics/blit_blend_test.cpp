// One table per blend rule on one-pixel fixtures: target, source, mask and
// switches in, the pixel out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image_test_support.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/colour_tables.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "render/triangle_queue.h"

namespace {

// Packs three channels of 0 to 31 into 15 bits. Values are not masked, so a larger one would spill
// into the next channel.
constexpr uint16_t P(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
// P leaves bit 15 clear, so no mask built with it can equal this mark.
constexpr uint16_t kNone = 0xFFFF;  // no mask in a case
constexpr uint16_t kKey = P(1, 2, 3);
constexpr uint16_t kMagenta = P(30, 2, 29);

class BlendRules : public TargetTest {};

// One pixel each of target, source and mask. A mask of kNone is passed on as a null image, and
// alternate goes into gBlendAlternate.
struct MaskCase {
  const char* what;
  uint16_t target, source, mask;
  int32_t alternate;
  uint16_t expected;
};

// Without a mask each channel is the mean: (20 + 10) / 2 = 15. With one, the figures fit two
// products shifted down separately: at weight 31, (20 * 1) >> 5 = 0 and (10 * 31) >> 5 = 9, which
// add up to 9. At weight 16 they are 10 and 5, and at 0 the target's 20 stays.
TEST_F(BlendRules, RuleAMaskWeightsOrAveragesAndSkipsZeroAndKey) {
  const MaskCase cases[] = {
      {"no mask: average", P(20, 4, 0), P(10, 20, 30), kNone, 0, P(15, 12, 15)},
      {"no mask: a source of 0 leaves the target", P(20, 4, 0), 0, kNone, 0, P(20, 4, 0)},
      {"no mask: the key is left out", P(20, 4, 0), kKey, kNone, 0, P(20, 4, 0)},
      {"mask: per-channel weight", P(20, 20, 20), P(10, 10, 10), P(16, 0, 31), 0, P(15, 20, 9)},
      {"mask: a mask pixel of 0 leaves the target", P(20, 20, 20), P(10, 10, 10), 0, 0, P(20, 20, 20)},
      {"mask: the key is drawn while the switch is off", P(20, 20, 20), kKey, P(31, 31, 31), 0, P(0, 1, 2)},
      {"mask: the key is left out while the switch is on", P(20, 20, 20), kKey, P(31, 31, 31), 1, P(20, 20, 20)},
  };
  for (const MaskCase& c : cases)
    for (int scaled = 0; scaled < 2; ++scaled) {
      UseTarget(1, 1, c.target);
      TestImage src(1, 1, {c.source}, kKey);
      TestImage mask(1, 1, {c.mask});
      gBlendAlternate = c.alternate;
      if (scaled)
        BlitImageScaledMasked(src.get(), c.mask == kNone ? nullptr : mask.get(), 0, 0, 1, 1);
      else
        BlitImageBlended(src.get(), c.mask == kNone ? nullptr : mask.get(), 0, 0);
      EXPECT_EQ(At(0, 0), c.expected) << c.what << (scaled ? " (scaled)" : "");
      // Run by hand so that the next case starts from a reset target. The framework calls it once
      // more after the test, so it has to bear being run twice.
      TearDown();
    }
}

// The sum is shifted once, after both products are added. At weight 31 that gives (20 * 1 + 32 *
// 10) >> 5 = 340 >> 5 = 10, where rule A gives 9. Because the source counts with m + 1, full
// weight over black returns 31 unchanged.
TEST_F(BlendRules, RuleBUsesTheWeightPlusOneAndIgnoresBit15InTheKeyTest) {
  const MaskCase cases[] = {
      {"mask: (t (32 - m) + (m + 1) s) >> 5", P(20, 20, 20), P(10, 10, 10), P(16, 0, 31), 0, P(15, 20, 10)},
      {"mask: full weight keeps the source", P(0, 0, 0), P(31, 31, 31), P(31, 31, 31), 0, P(31, 31, 31)},
      {"mask: 0 leaves the target", P(20, 20, 20), P(10, 10, 10), 0, 0, P(20, 20, 20)},
      {"mask, switch on: key with bit 15 set is still the key", P(20, 20, 20), kKey | 0x8000, P(31, 31, 31), 1,
       P(20, 20, 20)},
      {"no mask: average", P(20, 4, 0), P(10, 20, 30), kNone, 0, P(15, 12, 15)},
      {"no mask: key with bit 15 set left out", P(20, 4, 0), kKey | 0x8000, kNone, 0, P(20, 4, 0)},
      {"no mask: 0 leaves the target", P(20, 4, 0), 0, kNone, 0, P(20, 4, 0)},
  };
  for (const MaskCase& c : cases) {
    UseTarget(1, 1, c.target);
    TestImage src(1, 1, {c.source}, kKey);
    TestImage mask(1, 1, {c.mask});
    gBlendAlternate = c.alternate;
    BlitImageScaledBlended(src.get(), c.mask == kNone ? nullptr : mask.get(), 0, 0, 1, 1);
    EXPECT_EQ(At(0, 0), c.expected) << c.what;
    TearDown();
  }
}

TEST_F(BlendRules, AMaskOfAnotherSizeIsTreatedAsNone) {
  UseTarget(2, 1, P(20, 4, 0));
  TestImage src(2, 1, {P(10, 20, 30), P(10, 20, 30)}, kKey);
  TestImage small(1, 1, {P(31, 31, 31)});
  BlitImageBlended(src.get(), small.get(), 0, 0);
  // The second pixel lies outside the one-pixel mask; it shows the plain average, so the mask was
  // not read at all.
  EXPECT_EQ(At(1, 0), P(15, 12, 15));
}

// The picture grows in width and shrinks in height about its middle: 29 - 20 = 9 moves the left
// edge by 4 to 6, and 20 - 15 = 5 moves the top by 2 to 12. The tint fits the source channel times
// its factor, shifted down by 6: 31 * 10 gives 4, 16 * -10 gives -3 because the shift rounds
// downward, and 8 * 3 gives 0.
TEST_F(BlendRules, RuleCWidensFlattensAndTintsWithArithmeticShifts) {
  UseTarget(48, 40, P(30, 1, 20));
  TestImage glow(1, 1, {P(31, 16, 8)}, kKey);
  // 20 x 20 at (10, 10) becomes 29 x 15 at (6, 12).
  BlitImageScaledSkewed(glow.get(), 10, 10, 20, 20, 10, -10, 3);
  const uint16_t lit = P(31, 0, 20);  // +4 clamped, -3 clamped, +0
  // The two opposite corners of the box, columns 6 to 34 and rows 12 to 26; the four checks after
  // them lie one pixel outside.
  EXPECT_EQ(At(6, 12), lit);
  EXPECT_EQ(At(34, 26), lit);
  EXPECT_EQ(At(5, 12), P(30, 1, 20));
  EXPECT_EQ(At(35, 26), P(30, 1, 20));
  EXPECT_EQ(At(6, 11), P(30, 1, 20));
  EXPECT_EQ(At(6, 27), P(30, 1, 20));
  // The image remembers the position that was asked for, not the shifted edge at 6.
  EXPECT_EQ(glow->lastX, 10);
  std::vector<uint16_t> before = buffer;
  BlitImageScaledSkewed(glow.get(), 0, 0, 0, 20, 10, 10, 10);
  BlitImageScaledSkewed(glow.get(), 0, 0, 20, 1, 10, 10, 10);  // 0.75 tall: nothing
  EXPECT_EQ(buffer, before);
}

// In light, 0 stands for no light at all and 1 for a light pixel whose value is 0. The entry is
// put where the case looks it up in the colour table: at 2 with a light, at 1 without.
struct PaletteCase {
  const char* what;
  uint16_t target, source, mask, light, entry;
  uint16_t expected;
};

// With mask and light the two weights are multiplied: 16 under a light of 16 gives 16 * 16 >> 5 =
// 8, and green becomes (20 * 24 + 10 * 8) >> 5 = 17. With a light alone the target is halved and a
// part of the source added. A table entry of 0 leaves the colour untinted. Halving (1, 1, 1) gives
// 0, which is not written, so that target stays.
TEST_F(BlendRules, RuleDBlendsThroughTheLightAndColourTableWithItsExclusions) {
  const uint16_t d = P(20, 20, 20), s = P(10, 10, 10);
  const uint16_t light = P(15, 0, 2);  // weight 16, colour-table entry 2
  const uint16_t kReserved = P(3, 3, 3);
  const PaletteCase cases[] = {
      {"no mask, no light: half the target", d, s, kNone, 0, 0, P(10, 10, 10)},
      {"no light: entry 1 tints both", d, s, kNone, 0, P(15, 31, 0), P(5, 10, 0)},
      {"mask and light", d, s, P(31, 16, 0), light, 0, P(15, 17, 20)},
      {"light, no mask", d, s, kNone, light, 0, P(12, 12, 12)},
      {"a mask pixel of 0 is left out", d, s, 0, light, 0, d},
      {"no mask: the key is left out", d, kKey, kNone, 0, 0, d},
      {"a magenta source is left out", d, kMagenta, P(31, 31, 31), light, 0, d},
      {"a magenta mask is left out", d, s, kMagenta, light, 0, d},
      {"a magenta target is left out", kMagenta, s, P(31, 31, 31), light, 0, kMagenta},
      {"a light pixel of 0 is left out", d, s, P(31, 31, 31), 1, 0, d},
      {"a reserved target is never written", kReserved, s, kNone, 0, 0, kReserved},
      {"a result of 0 is not written", P(1, 1, 1), s, kNone, 0, 0, P(1, 1, 1)},
  };
  for (const PaletteCase& c : cases) {
    UseTarget(1, 1, c.target);
    TestImage src(1, 1, {c.source}, kKey);
    TestImage mask(1, 1, {c.mask});
    uint16_t lightPixel = c.light == 1 ? 0 : c.light;
    // Set only where a case has a light; the cases without one rely on the pointer having been
    // cleared in between.
    if (c.light) gBlendMask = &lightPixel;
    uint16_t table[32] = {};
    table[c.light ? 2 : 1] = c.entry;
    BlitImageScaledPaletteBlend(src.get(), c.mask == kNone ? nullptr : mask.get(), 0, 0, 1, 1, table, kReserved);
    EXPECT_EQ(At(0, 0), c.expected) << c.what;
    TearDown();
  }
}

// Whole rows are blended eight pixels at a time and the row's tail one by one;
// a one-pixel-wide clip draws every pixel the one-by-one way. Both must give
// the same picture for every combination of mask and light, at unit and
// stretched scale, with pixels that hit each exclusion.
TEST_F(BlendRules, RuleDGivesTheSamePixelsEightAtATimeAsOneByOne) {
  // 61 is no multiple of 8, so a full row leaves a tail to be drawn singly.
  constexpr int32_t kW = 61, kH = 23;
  constexpr uint16_t kReserved = P(3, 3, 3);
  // A fixed seed gives the same pictures in each run, so a mismatch can be repeated.
  SeedRandom(7);
  const uint16_t specials[] = {0, kKey, kMagenta, kReserved, P(31, 31, 31), 1};
  auto pixel = [&] {
    const uint32_t r = static_cast<uint32_t>(Random()) << 15 | static_cast<uint32_t>(Random());
    // About one pixel in eight is a special value; random colours alone would hardly ever hit an
    // exclusion.
    if ((r & 7) == 0) return specials[(r >> 3) % 6];
    // Channels at 0 and 31 often: the sums that reach past 31 need them.
    auto channel = [](uint32_t bits) { return (bits & 3) == 0 ? 31 : (bits & 3) == 1 ? 0 : (bits >> 2) & 31; };
    // The three channels use separate groups of seven bits: two choose between 31, 0 and a free
    // value, five supply that value. The cast is needed because both return statements of the
    // lambda must have the same type.
    return static_cast<uint16_t>((r & 0x80000000u) >> 16 | channel(r >> 3) << 10 | channel(r >> 10) << 5 |
                                 channel(r >> 17));
  };
  // The light has the size of the target, while the mask has that of the source picture.
  std::vector<uint16_t> target(kW * kH), light(kW * kH), src(37 * 19), mask(37 * 19);
  for (uint16_t& p : target) p = pixel();
  for (uint16_t& p : light) p = pixel();
  for (uint16_t& p : src) p = pixel();
  for (uint16_t& p : mask) p = pixel();
  uint16_t table[32];
  for (uint16_t& t : table) t = (Random() & 3) == 0 ? 0 : pixel();
  // The first box is at unit scale. The others are cut at the left, at the top or at the right
  // edge, and the last is stretched to 90 pixels, wider than the target.
  struct Box {
    int32_t x, y, w, h;
  } boxes[] = {{0, 0, 37, 19}, {-5, 2, 37, 19}, {3, -4, 53, 30}, {30, 5, 40, 11}, {1, 1, 90, 7}};
  for (int32_t withMask = 0; withMask < 2; ++withMask)
    for (int32_t withLight = 0; withLight < 2; ++withLight)
      for (int32_t withTable = 0; withTable < 2; ++withTable)
        for (const Box& box : boxes) {
          TestImage s(37, 19, src, kKey), m(37, 19, mask);
          std::vector<uint16_t> whole, byColumn;
          for (int32_t pass = 0; pass < 2; ++pass) {
            UseTarget(kW, kH);
            buffer = target;
            // Assigning to the vector may move its storage, so the image gets the pointer anew and
            // is made the target again. Each pass needs the fresh copy because blending changes
            // the target in place.
            image.pixels = buffer.data();
            SetRenderTargetToImage(&image);
            gBlendMask = withLight ? light.data() : nullptr;
            for (int32_t column = 0; column < (pass ? kW : 1); ++column) {
              // The second pass repeats the whole blit once per column. The clip keeps each call
              // to its own column, so no pixel is blended twice.
              SetClipRect(pass ? column : 0, 0, pass ? 1 : kW, kH);
              BlitImageScaledPaletteBlend(s.get(), withMask ? m.get() : nullptr, box.x, box.y, box.w, box.h,
                                          withTable ? table : nullptr, kReserved);
            }
            (pass ? byColumn : whole) = buffer;
            TearDown();
          }
          EXPECT_EQ(whole, byColumn) << "mask " << withMask << " light " << withLight << " table " << withTable
                                     << " box " << box.x << "," << box.y << " " << box.w << "x" << box.h;
          // With a mask but no light the weight is 0 and every target stays.
          if (withLight || !withMask) { EXPECT_NE(whole, target) << "mask " << withMask << " table " << withTable; }
        }
}

// A level lowers each channel by 2 * level + 2, stopping at 0, so level 4 takes off 10 and 5
// becomes 0. The black target pixel stays black, and under the key colour nothing is darkened.
TEST_F(BlendRules, RuleEDarkensUnderTheShadowByItsLevel) {
  BuildColourTables();
  UseTarget(3, 1);
  buffer = {P(20, 5, 31), 0, P(20, 5, 31)};
  image.pixels = buffer.data();
  SetRenderTargetToImage(&image);
  // (8, 8, 8): upper four bits 4 + 4 + 4, level 4, each channel lowered by 10.
  TestImage shadow(3, 1, {P(8, 8, 8), P(8, 8, 8), kKey}, kKey);
  BlitImageDarken(shadow.get(), 0, 0);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(10, 0, 21), 0, P(20, 5, 31)}));
}

// The multiply table holds a * b / 31 rounded down: 15 * 10 / 31 = 4. The darkening at level 2 is
// 6, which turns (31, 6, 7) into (25, 0, 1), and at level 15 it is 32, enough to make white black.
// The grey values come out at half the channel mean: 93 / 6 = 15, 5 / 6 = 0 and 12 / 6 = 2.
TEST(ColourTables, HoldTheirFormulas) {
  BuildMultiplyTable();
  BuildColourTables();
  EXPECT_EQ(gMultiplyTable[31][17], 17);
  EXPECT_EQ(gMultiplyTable[16][31], 16);
  EXPECT_EQ(gMultiplyTable[15][10], 4);
  EXPECT_EQ(gDarkenTables[P(1, 5, 31)], P(0, 3, 29));              // level 0
  EXPECT_EQ(gDarkenTables[15 * COLOURS_555 + P(31, 31, 31)], P(0, 0, 0));
  EXPECT_EQ(gDarkenTables[2 * COLOURS_555 + P(31, 6, 7)], P(25, 0, 1));
  // The level is stored already multiplied by COLOURS_555, so adding a colour to it indexes
  // gDarkenTables directly.
  EXPECT_EQ(gLevelTable[P(31, 31, 31)], 15u * COLOURS_555);
  EXPECT_EQ(gLevelTable[P(1, 1, 1)], 0u);
  EXPECT_EQ(gGreyTable[P(31, 31, 31)], P(15, 15, 15));
  EXPECT_EQ(gGreyTable[P(5, 0, 0)], P(0, 0, 0));
  EXPECT_EQ(gGreyTable[P(6, 6, 0)], P(2, 2, 2));
  FreeColourTables();
  EXPECT_EQ(gDarkenTables, nullptr);
  EXPECT_EQ(gLevelTable, nullptr);
  EXPECT_EQ(gGreyTable, nullptr);
}

class AlphaImages : public TargetTest {};

TEST_F(AlphaImages, MakeAlphaImagePutsBit4InBit15AndTheRestInNibblesEvenHigh) {
  TestImage img(3, 1, {P(1, 1, 1) | 0x8000, P(2, 2, 2), P(3, 3, 3)});
  TestImage mask(3, 1, {P(31, 31, 31), P(0, 0, 5), P(16, 16, 17)});  // alphas 31, 1, 16
  uint16_t* block = MakeAlphaImage(img.get(), &mask.rec);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], P(1, 1, 1) | 0x8000);
  EXPECT_EQ(block[1], P(2, 2, 2));
  EXPECT_EQ(block[2], P(3, 3, 3) | 0x8000);
  // The plane of half bytes follows the three pixels in the same block, so one FreeMemory releases
  // both.
  const uint8_t* plane = reinterpret_cast<const uint8_t*>(block + 3);
  // Alpha 31 leaves 15 for the high half and alpha 1 gives the low half; the 16 of the third pixel
  // is carried by bit 15 alone, so its half is 0.
  EXPECT_EQ(plane[0], 0xF1);
  EXPECT_EQ(plane[1], 0x00);
  FreeMemory(block);
  TestImage small(2, 1, {0, 0});
  // A mask of another size gives no block.
  EXPECT_EQ(MakeAlphaImage(img.get(), &small.rec), nullptr);
}

// Every pixel keeps its colour with bit 4 of its alpha (the mask's channel
// mean) in bit 15, and its low four bits go to the plane, two pixels a byte,
// the even one high; pictures of odd size end on a byte's high half.
TEST_F(AlphaImages, MakeAlphaImageGivesEachPixelItsAlphaAtEverySize) {
  SeedRandom(3);
  // The widths lie on both sides of 8, and 43 x 3 = 129 is an odd count spread over several rows,
  // so a half byte can be shared by the end of one row and the start of the next.
  const uint32_t sizes[][2] = {{1, 1}, {2, 1}, {7, 1}, {8, 8}, {43, 3}, {128, 5}};
  for (const auto& size : sizes) {
    const uint32_t w = size[0], h = size[1], n = w * h;
    std::vector<uint16_t> picture(n), weights(n);
    // One value is shifted up by a bit before the two are mixed, so that bit 15 varies too.
    for (uint16_t& p : picture) p = static_cast<uint16_t>(Random() << 1 ^ Random());
    for (uint16_t& p : weights) p = static_cast<uint16_t>(Random() << 1 ^ Random());
    TestImage img(w, h, picture), mask(w, h, weights);
    uint16_t* block = MakeAlphaImage(img.get(), &mask.rec);
    ASSERT_NE(block, nullptr);
    const uint8_t* plane = reinterpret_cast<const uint8_t*>(block + n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint16_t m = weights[i];
      const int32_t a = (((m >> 10) & 31) + ((m >> 5) & 31) + (m & 31)) / 3;
      // Bit 15 of the picture is replaced, not kept: 16 << 11 is 0x8000, set for alphas from 16
      // up.
      EXPECT_EQ(block[i], (picture[i] & 0x7FFF) | ((a & 16) << 11)) << w << "x" << h << " pixel " << i;
      EXPECT_EQ((i & 1) ? plane[i / 2] & 15 : plane[i / 2] >> 4, a & 15) << w << "x" << h << " pixel " << i;
    }
    if (n & 1) {
      // With an odd count the last byte holds one pixel, and its unused low half has to be 0.
      EXPECT_EQ(plane[n / 2] & 15, 0) << w << "x" << h;
    }
    FreeMemory(block);
  }
}

TEST_F(AlphaImages, RuleFKeepsTheSourceAtFullAlphaAndTheTargetAtNone) {
  const uint16_t t = P(31, 0, 10), s = P(0, 31, 20);
  TestImage colour(4, 1, {s, s, s, s});
  TestImage mask(4, 1, {P(31, 31, 31), 0, P(16, 16, 16), P(0, 0, 3)});  // alphas 31, 0, 16, 1
  ApplyAlphaMask(colour.get(), &mask.rec);
  // The image now points to a new block instead of the fixture's own pixels, so the test has to
  // free it at the end.
  ASSERT_NE(colour->pixels, colour.px.data());
  for (int scaled = 0; scaled < 2; ++scaled) {
    UseTarget(4, 1, t);
    if (scaled)
      BlitImageAlphaScaled(colour.get(), 0, 0, 4, 1);
    else
      BlitImageAlpha(colour.get(), 0, 0);
    EXPECT_EQ(At(0, 0), s);
    EXPECT_EQ(At(1, 0), t);
    // multiply[15][t] + multiply[16][s]: (15, 16, 4 + 10).
    EXPECT_EQ(At(2, 0), P(15, 16, 14));
    // At alpha 1 the target counts 30 / 31 and the source 1 / 31: red is 30, green 31 / 31 = 1,
    // and blue 9 + 20 / 31 = 9.
    EXPECT_EQ(At(3, 0), P(30, 1, 9));  // 30 x 10 / 31 = 9
    TearDown();
  }
  FreeMemory(colour->pixels);
}

}  // namespace

namespace {

// Each rectangle is queued as two triangles, so two blits make four. The pixels still hold 5
// afterwards, which shows that nothing was drawn in software as well.
TEST_F(AlphaImages, WithHardware3DATexturedPictureIsQueuedNotDrawn) {
  UseTarget(2, 1, 5);
  // The third word is the alpha plane: its low byte holds 15 for both pixels, which with the 16
  // from bit 15 makes 31.
  std::vector<uint16_t> block = {0x8000 | 0x7FFF, 0x8000 | 0x7FFF, 0xFF};  // two pixels, alpha 31
  ImageRecord img{block.data(), 2, 1, 0, 0, 0, 3};
  const int32_t saved = gHardware3D;
  gHardware3D = 1;
  ResetTriangleQueue();
  BlitImageAlpha(&img, 0, 0);
  BlitImageAlphaScaled(&img, 0, 0, 2, 1);
  EXPECT_EQ(QueuedTriangleCount(), 4) << "two screen rectangles";
  ResetTriangleQueue();
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{5, 5}));
  // Hardware drawing is still switched on here, so the missing texture alone sends the picture to
  // the software path. The pixels arrive without bit 15, which was part of the alpha.
  img.texture = 0;  // no texture: drawn in software
  BlitImageAlpha(&img, 0, 0);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{0x7FFF, 0x7FFF}));
  // The switch is global, so later tests get it back as it was.
  gHardware3D = saved;
}

}  // namespace
