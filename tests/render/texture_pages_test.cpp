// Texture pages on the recording device: page geometry and scaling, the
// alpha-page texel rule, the opaque formats, record reuse, lookup by key, and
// pages kept across a display change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device3d.h"
#include "platform/display.h"
#include "render/device3d_state.h"
#include "render/gfx_recorder.h"
#include "render/texture_pages.h"

namespace {

// Creates pages from small 16-bit images, then compares the record's own surface with the texels
// the recording device received. Creation returns handles counted from 1, so a page's record is
// gTextures[handle - 1], while 0 means no page was made. gtest builds a new fixture, with its own
// device, for each test, and the tests rely on an empty record table at the start: the first page
// made is expected to get handle 1.
class TexturePages : public ::testing::Test {
 protected:
  // Under these limits the pages made here are 128 texels wide and 128 or 256 high, so the index
  // sums below use a row pitch of 128.
  void SetUp() override { SetPageLimits(1, 1, 128, 256); }
  RecordingDevice device;
};

std::vector<uint16_t> Ramp(int32_t w, int32_t h) {
  // Bit 10 is set in every pixel, so no image texel can be mistaken for the zero fill around it.
  // Values repeat every 32 columns and rows: x = 99, y = 59 gives 27 << 5 | 3 | 0x400 = 0x763.
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(((y & 31) << 5) | (x & 31) | 0x400);
  return p;
}

TEST_F(TexturePages, PageGeometryAndScaling) {
  struct Row {
    int32_t w, h, pageW, pageH;
  };
  const Row rows[] = {{100, 60, 128, 128}, {300, 200, 128, 256}, {128, 129, 128, 256}, {1, 1, 128, 128}, {64, 512, 128, 256}};
  for (const Row& r : rows) {
    int32_t pw, ph;
    TexturePageSize(r.w, r.h, &pw, &ph);
    EXPECT_EQ(pw, r.pageW) << r.w << "x" << r.h;
    EXPECT_EQ(ph, r.pageH) << r.w << "x" << r.h;
  }
  // 100 x 60: the image in the top-left corner, zeros elsewhere.
  std::vector<uint16_t> small = Ramp(100, 60);
  const int32_t h = CreateTexturePage("small", small.data(), 100, 60, 0);
  ASSERT_EQ(h, 1);
  const TextureRecord& r = gTextures[0];
  EXPECT_EQ(r.pageWidth, 128);
  EXPECT_EQ(r.pageHeight, 128);
  EXPECT_EQ(r.surface[0], small[0]);
  // The source has a pitch of 100 and the page one of 128, so the last image pixel moves from
  // index 5999 to 7651. The two checks after it look just past the right and bottom edges.
  EXPECT_EQ(r.surface[59 * 128 + 99], small[59 * 100 + 99]);
  EXPECT_EQ(r.surface[59 * 128 + 100], 0);
  EXPECT_EQ(r.surface[60 * 128], 0);
  EXPECT_EQ(Gfx().textures[r.texture], std::vector<uint16_t>(r.surface, r.surface + 128 * 128)) << "uploaded";
  // 300 x 200 into 128 x 256: a step of 600 in 1/256 pixels across; the
  // rows fit, so they are copied one to one and the rest stays 0.
  std::vector<uint16_t> big = Ramp(300, 200);
  const int32_t h2 = CreateTexturePage("big", big.data(), 300, 200, 0);
  const TextureRecord& b = gTextures[h2 - 1];
  EXPECT_EQ(b.pageHeight, 256);
  // Row 127 tells copying from scaling, since squeezing 200 rows over 256 would read source row 99
  // there; row 255 lies below the image.
  for (int32_t row : {0, 1, 127, 255})
    for (int32_t col : {0, 5, 127}) {
      // The step is 300 x 256 / 128 = 600. Column 5 reads 3000 >> 8 = source column 11, and column
      // 127 reads 76200 >> 8 = 297.
      const int32_t sy = row, sx = col * 600 >> 8;
      const uint16_t want = row < 200 ? big[static_cast<size_t>(sy) * 300 + sx] : 0;
      EXPECT_EQ(b.surface[row * 128 + col], want) << row << "," << col;
    }
}

TEST_F(TexturePages, AlphaTexelRule) {
  struct Row {
    uint16_t colour, alpha, texel;
  };
  // Texels are 4-4-4-4 with alpha in the top nibble, and a 5-bit channel is halved to fit. The
  // transparent case needs an alpha word of exactly 0: 0x0001 still gives nibble 1.
  const Row rows[] = {
      {0x7FFF, 0, 0},                     // alpha 0: transparent
      {0x7FFF, 0x0001, 0x1FFF},           // grey 0 -> nibble 1
      {0x7FFF, 0x0C63, 0x1FFF},           // grey 3 -> nibble 1
      {0x0000, 0x7FFF, 0xF001},           // black under full alpha -> colour 1
      {0x0421, 0x7FFF, 0xF001},           // channels of 1 -> nibbles 0 -> 1
      {0x7C00, 0x4210, 0x8F00},           // grey 16 -> nibble 8, red 31 -> 15
  };
  for (const Row& r : rows) EXPECT_EQ(AlphaPageTexel(r.colour, r.alpha), r.texel) << std::hex << r.colour << " " << r.alpha;
  std::vector<uint16_t> colour(4, 0x7C00), alpha(4, 0x4210);
  // Pixel 3 of the 2 x 2 image is column 1 of row 1, which lands at surface[128 + 1].
  alpha[3] = 0;
  const int32_t h = CreateAlphaTexturePage(colour.data(), alpha.data(), 2, 2, 0);
  const TextureRecord& r = gTextures[h - 1];
  EXPECT_EQ(r.alpha, 1);
  EXPECT_EQ(Gfx().formats[r.texture], OS_GFX_FORMAT_4444);
  EXPECT_EQ(r.surface[0], 0x8F00);
  EXPECT_EQ(r.surface[128 + 1], 0);
}

TEST_F(TexturePages, OpaqueFormatsAndRecords) {
  // Full red and blue without green: the word differs between 5-5-5 and 5-6-5, so a missed
  // conversion shows.
  const uint16_t pixel[1] = {0x7C1F};
  gTextureFormat = 2;
  const int32_t a = CreateTexturePage("a", pixel, 1, 1, 0);
  EXPECT_EQ(gTextures[a - 1].surface[0], gRgb555To565[0x7C1F]);
  EXPECT_EQ(Gfx().formats[gTextures[a - 1].texture], OS_GFX_FORMAT_565);
  gTextureFormat = 0;
  const int32_t b = CreateTexturePage("b", pixel, 1, 1, 0);
  EXPECT_EQ(gTextures[b - 1].surface[0], gRgb555To565[0x7C1F]) << "any format but 1 is 5-6-5";
  gTextureFormat = 1;
  const int32_t c = CreateTexturePage("c", pixel, 1, 1, 0);
  EXPECT_EQ(gTextures[c - 1].surface[0], 0x7C1F);
  EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{1, 2, 3}));
  ReleaseTexture(b);
  ReleaseTexture(b);  // twice is harmless
  EXPECT_EQ(CreateTexturePage("d", pixel, 1, 1, 0), 2) << "the lowest free record";
  // Pages a, c and d are live. Each counts as its whole 128 x 128 page at two bytes a texel, not
  // as its 1 x 1 image.
  EXPECT_EQ(GetTextureMemoryInUse(), 3u * 128 * 128 * 2);
  // A refill keeps the handle and the texture.
  const uint32_t texture = gTextures[c - 1].texture;
  const uint16_t other[1] = {0x03E0};
  // A nonzero last argument names the page to refill; 0 asks for a new record.
  EXPECT_EQ(CreateTexturePage("c", other, 1, 1, c), c);
  EXPECT_EQ(gTextures[c - 1].texture, texture);
  EXPECT_EQ(Gfx().textures[texture][0], 0x03E0);
}

TEST_F(TexturePages, FindByKeyPrefersALiveRecord) {
  std::vector<uint16_t> p(4, 0x1234), q(4, 0x4321);
  // The key is the address of the caller's pixels. The lookup returns a record index from 0, one
  // less than the handle, and -1 when nothing matches.
  const uintptr_t key = reinterpret_cast<uintptr_t>(p.data());
  ASSERT_EQ(CreateTexturePage("q", q.data(), 2, 2, 0), 1);
  ASSERT_EQ(CreateTexturePage("p", p.data(), 2, 2, 0), 2);
  ReleaseTexture(2);
  EXPECT_EQ(FindTextureByKey(key), 1) << "a released record keeps its key";
  // The same address for a new image lands in the lower record.
  ReleaseTexture(1);
  ASSERT_EQ(CreateTexturePage("p again", p.data(), 2, 2, 0), 1);
  EXPECT_EQ(FindTextureByKey(key), 0) << "the live record before the released one above it";
  EXPECT_EQ(FindTextureByKey(12345), -1);
}

TEST_F(TexturePages, PagesSurviveADisplayChange) {
  std::vector<uint16_t> colour = Ramp(40, 30), alpha(40 * 30, 0x7FFF);
  const int32_t opaque = CreateTexturePage("o", colour.data(), 40, 30, 0);
  const int32_t see = CreateAlphaTexturePage(colour.data(), alpha.data(), 40, 30, 0);
  // Copied out now, because the surfaces are released before the comparison.
  const std::vector<uint16_t> before(gTextures[see - 1].surface, gTextures[see - 1].surface + 128 * 128);
  SaveAllTextures();
  EXPECT_EQ(gTexturesSaved, 1);
  SaveAllTextures();  // nothing while saved
  ReleaseAllTextureSurfaces();
  EXPECT_EQ(Gfx().textures.size(), 0u);
  EXPECT_EQ(CreateTexturePage("x", colour.data(), 1, 1, 0), 3) << "saved records are not free";
  // Leaves the two saved pages as the ones to bring back.
  ReleaseTexture(3);
  RecreateSavedTextures();
  EXPECT_EQ(gTexturesSaved, 0);
  ASSERT_NE(LiveTexture(opaque), nullptr);
  ASSERT_NE(LiveTexture(see), nullptr);
  EXPECT_EQ(Gfx().textures[gTextures[see - 1].texture], before) << "the same pixels on a new texture";
  EXPECT_EQ(gTextures[see - 1].savedPixels, nullptr);
  // With hardware 3D switched off during the change every page goes.
  SaveAllTextures();
  ReleaseAllTextureSurfaces();
  gHardware3D = 0;
  RecreateSavedTextures();
  EXPECT_EQ(CountLiveTexturePages(), 0);
  EXPECT_EQ(gTextures[opaque - 1].savedPixels, nullptr);
  // The switch is a global, so it is put back for the tests that follow.
  gHardware3D = 1;
}

// Null pixels, a zero width and a null alpha image each return 0 and leave no record in use.
TEST_F(TexturePages, BadImagesMakeNoPage) {
  EXPECT_EQ(CreateTexturePage("n", nullptr, 4, 4, 0), 0);
  const uint16_t p[1] = {1};
  EXPECT_EQ(CreateTexturePage("z", p, 0, 4, 0), 0);
  EXPECT_EQ(CreateAlphaTexturePage(p, nullptr, 1, 1, 0), 0);
  EXPECT_EQ(CountLiveTexturePages(), 0);
}

}  // namespace
