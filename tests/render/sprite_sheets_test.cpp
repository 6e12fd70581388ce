// Sprite-sheet atlases on the recording device, from animations made by the
// project's own sprite writer: layouts, the builder choice, pairing of colour
// and alpha frames, the key rule, and how frames are queued.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device3d.h"
#include "platform/graphics/sprite_animation.h"
#include "render/device3d_state.h"
#include "render/gfx_recorder.h"
#include "render/sprite_sheets.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"
#include "formats/sprite_writers.h"

namespace {

// Each test gets its own recording device and builds animation blocks in memory. Plain one-colour
// frames make it possible to tell from a single texel which frame landed in a cell.
class SpriteSheets : public ::testing::Test {
 protected:
  // count frames of w x h; frame k is all colour(k).
  std::vector<uint8_t> Animation(int32_t count, uint32_t w, uint32_t h, SpriteStorage storage = SpriteStorage::Plain) {
    std::vector<SpriteFrameSpec> frames;
    for (int32_t k = 0; k < count; ++k) {
      SpriteFrameSpec f;
      f.width = w, f.height = h;
      f.pixels.assign(static_cast<size_t>(w) * h, Colour(k));
      frames.push_back(f);
    }
    std::vector<uint8_t> block = MakeSpriteAnimation(frames, storage);
    char error[160];
    // Checks the block before any atlas is built, so a writer fault shows up here and not as a
    // wrong texel later.
    EXPECT_TRUE(CheckAnimationBlock(block.data(), static_cast<uint32_t>(block.size()), error, sizeof error)) << error;
    return block;
  }
  // Adding 33 raises the two lowest five-bit channels by one each, so neighbouring frames differ:
  // frame 0 is 0x0407 and frame 1 is 0x0428. None of the colours used is 0, which the atlas keeps
  // for transparent.
  static uint16_t Colour(int32_t k) { return static_cast<uint16_t>(0x0400 + k * 33 + 7); }
  RecordingDevice device;
};

TEST_F(SpriteSheets, Layouts) {
  // 20 frames of 30 x 30: cells 32, 3 rows, a 256 x 128 sheet of 2 x 1 pages.
  AtlasLayout a = TiledLayout(30, 30, 20);
  EXPECT_EQ(a.cellWidthF, 32.0f);
  EXPECT_EQ(a.sheetWidth, 256);
  EXPECT_EQ(a.sheetHeight, 128);
  EXPECT_EQ(a.tilesAcross, 2);
  EXPECT_EQ(a.tilesDown, 1);
  int32_t x, y;
  // A 256-pixel sheet has 8 columns of 32, so frame 13 is column 5, row 1, at (160, 32).
  TiledFramePosition(a, 13, &x, &y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 32);
  // 40-pixel frames: cells of 42.67, column 3 starts on the second page.
  AtlasLayout b = TiledLayout(40, 40, 8);
  // Three cells share a 128-pixel page, each 42.67 wide. Column 2 starts near 85 and its 40 pixels
  // end near 125, inside the page; column 3 starts exactly at 128.
  TiledFramePosition(b, 3, &x, &y);
  EXPECT_EQ(x, 128);
  TiledFramePosition(b, 2, &x, &y);
  EXPECT_LE(x + 40, 128) << "no frame crosses a page edge";
  EXPECT_EQ(b.sheetHeight, 128) << "8 frames: 2 rows, the second empty";
  // Tier 0, 12 frames of 80 x 80: 640 x 256 lowered to 256 x 256.
  AtlasLayout c = SinglePageLayout(80, 80, 12, 256);
  EXPECT_EQ(c.pageWidth, 256);
  EXPECT_EQ(c.pageHeight, 256);
  // Eight columns of 80 make 640, squeezed into 256, which leaves 32 texels per cell. Two rows
  // share the 256 height, 128 each.
  EXPECT_EQ(c.cellWidth, 32);
  EXPECT_EQ(c.cellHeight, 128);
  // Steps are source pixels per cell texel in hundredths: 80 / 32 is 2.5, stored as 250, and 80 /
  // 128 is 0.625, cut to 62.
  EXPECT_EQ(c.stepX, 250);
  EXPECT_EQ(c.stepY, 62);
  // Frames too wide for a 128-pixel page have no tiled layout.
  EXPECT_EQ(TiledLayout(129, 10, 4).tilesAcross, 0);
}

TEST_F(SpriteSheets, BuilderChoice) {
  struct Row {
    int32_t tier, w, h, maxW, maxH, frames, limit;
  };
  // The last column is the expected result: 0 means the tiled layout, any other value the page
  // size limit for a single page. The largest frame counts as well as the nominal size: on tier 1,
  // 30 x 30 frames with one 130 wide cannot be tiled. With 2000 frames, 30 x 30 goes to a single
  // page while 4 x 4 stays tiled.
  const Row rows[] = {
      {1, 80, 80, 80, 80, 12, 0},    {0, 80, 80, 80, 80, 12, 256},  {0, 63, 63, 63, 63, 4, 0},
      {0, 30, 30, 70, 30, 4, 256},   {2, 10, 10, 10, 10, 4, 128},   {1, 200, 20, 200, 20, 4, 256},
      {1, 30, 30, 130, 30, 4, 256},  {1, 30, 30, 30, 30, 2000, 256}, {1, 4, 4, 4, 4, 2000, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ChooseAtlasBuilder(r.tier, r.w, r.h, r.maxW, r.maxH, r.frames), r.limit)
        << "tier " << r.tier << " " << r.w << "x" << r.h << " max " << r.maxW << " frames " << r.frames;
}

TEST_F(SpriteSheets, TiledAtlasPagesAndFrames) {
  for (SpriteStorage storage : {SpriteStorage::Plain, SpriteStorage::RunLength}) {
    // Clears what the previous storage pass left, so the live page counts below start from zero.
    ReleaseAllTexturesNow();
    std::vector<uint8_t> block = Animation(20, 30, 30, storage);
    const int32_t h = CreateSpriteSheetTexture(block.data(), 1);
    ASSERT_GT(h, 0);
    // A handle is the table index plus one, which leaves 0 free to mean failure. The entries in
    // tiles are plain indices and take no minus one.
    const TextureRecord& m = gTextures[h - 1];
    EXPECT_EQ(m.tilesAcross, 2);
    EXPECT_EQ(m.tilesDown, 1);
    EXPECT_EQ(GetSpriteFrameCount(h), 20);
    EXPECT_EQ(GetSpriteFrameWidth(h), 30);
    EXPECT_EQ(CountLiveTexturePages(), 2);
    // Frame 13: page 1 at (32, 32); its first pixel is the key, so its colour is only inside.
    const TextureRecord& p1 = gTextures[m.tiles[1]];
    // A page of the atlas is not tiled itself: it has no tile counts, and its first tile entry is
    // its own index.
    EXPECT_EQ(p1.tilesAcross, 0);
    EXPECT_EQ(p1.tiles[0], m.tiles[1]);
    // Frame 13 is at x 160 on the sheet, 32 into the second page, so its first texel is row 32
    // times 128 plus 32.
    EXPECT_EQ(p1.surface[32 * 128 + 32], 0) << "every pixel of the key colour is transparent";
    EXPECT_EQ(gTextures[m.tiles[0]].surface[0], 0);
    ReleaseTexture(h);
    EXPECT_EQ(CountLiveTexturePages(), 0) << "the atlas's other pages go with it";
  }
}

TEST_F(SpriteSheets, OpaqueKeyAndZeroPixels) {
  std::vector<SpriteFrameSpec> frames(1);
  frames[0].width = 3, frames[0].height = 1;
  frames[0].pixels = {0x1234, 0x0000, 0x1234};
  // The second frame starts as a copy to get the same 3 x 1 size; only its pixels are replaced.
  frames.push_back(frames[0]);
  // The key is taken from each frame's own first pixel. Here it is 0x0042, so 0x1234, transparent
  // in frame 0, must come out opaque.
  frames[1].pixels = {0x0042, 0x1234, 0x7FFF};
  std::vector<uint8_t> block = MakeSpriteAnimation(frames, SpriteStorage::Plain);
  const int32_t h = CreateSpriteSheetTexture(block.data(), 1);
  const TextureRecord& m = gTextures[h - 1];
  const uint16_t* s = m.surface;
  EXPECT_EQ(s[0], 0);
  // Texel 0 means transparent, so an opaque black pixel is stored as 1, the nearest visible value.
  EXPECT_EQ(s[1], 1) << "a black pixel stays visible";
  EXPECT_EQ(s[2], 0);
  const int32_t cell = static_cast<int32_t>(m.cellWidth);
  EXPECT_EQ(s[cell], 0);
  EXPECT_EQ(s[cell + 1], 0x1234);
}

TEST_F(SpriteSheets, ColourAndAlphaPairs) {
  // Kind 2: frames (2k, 2k + 1); kind 3: frame 0's colour under each later frame's alpha.
  std::vector<uint8_t> block = Animation(5, 8, 8);
  const int32_t pairs = CreateSpriteSheetTexture(block.data(), 2);
  // Five frames make two whole pairs; the fifth has no partner and is dropped.
  EXPECT_EQ(GetSpriteFrameCount(pairs), 2);
  const TextureRecord& a = gTextures[pairs - 1];
  EXPECT_EQ(a.alpha, 1);
  EXPECT_EQ(Gfx().formats[a.texture], OS_GFX_FORMAT_4444);
  const int32_t cell = static_cast<int32_t>(a.cellWidth);
  EXPECT_EQ(a.surface[0], AtlasAlphaTexel(Colour(0), Colour(1)));
  EXPECT_EQ(a.surface[cell], AtlasAlphaTexel(Colour(2), Colour(3)));
  // Kind 3 spends frame 0 on colour alone, so five frames give four. The cell width measured above
  // still applies, because both atlases come from the same 8 x 8 frames.
  const int32_t shared = CreateSpriteSheetTexture(block.data(), 3);
  EXPECT_EQ(GetSpriteFrameCount(shared), 4);
  const TextureRecord& b = gTextures[shared - 1];
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(b.surface[k * cell], AtlasAlphaTexel(Colour(0), Colour(k + 1))) << k;
  std::vector<uint8_t> one = Animation(1, 8, 8);
  EXPECT_EQ(CreateSpriteSheetTexture(one.data(), 3), 0) << "kind 3 of one frame has none";
}

TEST_F(SpriteSheets, AtlasAlphaRule) {
  // Alpha 0 clears the whole texel, even under white. The smallest alpha, on the next line, still
  // gives nibble 1.
  EXPECT_EQ(AtlasAlphaTexel(0x7FFF, 0), 0);
  EXPECT_EQ(AtlasAlphaTexel(0x7FFF, 0x0001), 0x1FFF);
  // 0x5294 is 20 in each five-bit channel, and halving gives nibble 10. From 21 up, 4 is added
  // first: 21 becomes 25 and then 12. Black colour is stored as 001, so it stays distinct from
  // transparent.
  EXPECT_EQ(AtlasAlphaTexel(0x0000, 0x5294), 0xA001) << "grey 20 stays: nibble 10";
  EXPECT_EQ(AtlasAlphaTexel(0x0000, 0x56B5), 0xC001) << "grey 21 gains 4: nibble 12";
  EXPECT_EQ(AtlasAlphaTexel(0x0000, 0x7FFF), 0xF001) << "grey 31 held at 31";
  EXPECT_EQ(AtlasAlphaTexel(0x5294, 0x7FFF), 0xFAAA) << "channels of 20 stay";
  EXPECT_EQ(AtlasAlphaTexel(0x56B5, 0x7FFF), 0xFCCC) << "channels of 21 gain 4";
  // Low channels are darkened before halving: 4 less 2 is 2, which gives nibble 1.
  EXPECT_EQ(AtlasAlphaTexel(0x1084, 0x7FFF), 0xF111) << "channels of 4 lose 2";
  EXPECT_EQ(AtlasAlphaTexel(0x0421, 0x7FFF), 0xF001) << "channels of 1 become 0: colour 1";
}

TEST_F(SpriteSheets, SinglePageAtlasOnTierZero) {
  // The tier must be set before the sheet is created, because it decides the builder: these 12
  // frames of 80 x 80 would be tiled on tier 1. It is global, so it is put back at the end.
  gTextureMemoryTier = 0;
  std::vector<uint8_t> block = Animation(12, 80, 80);
  const int32_t h = CreateSpriteSheetTexture(block.data(), 1);
  const TextureRecord& r = gTextures[h - 1];
  EXPECT_EQ(r.pageWidth, 256);
  EXPECT_EQ(r.pageHeight, 256);
  EXPECT_EQ(r.tilesAcross, 0);
  EXPECT_EQ(r.cellWidth, 32.0f);
  EXPECT_EQ(r.cellHeight, 128.0f);
  EXPECT_EQ(CountLiveTexturePages(), 1);
  // Frame 9 (column 1, row 1) is drawn bilinear at 70 % from its cell.
  ASSERT_EQ(QueueSpriteFrame(h, 5, 6, 80, 80, 9), 1);
  EXPECT_EQ(gQueueFlags[0], 0u);
  // 70 % of 255 is 178.5, cut to 178.
  EXPECT_EQ(gQueueVertices[0].diffuse >> 24, 178u);
  // Coordinates are divided by the page size less one. Column 1 starts at texel 32, and its far
  // edge is the cell's last texel, 63, not the next cell's first.
  EXPECT_FLOAT_EQ(gQueueVertices[0].u, 32.0f / 255.0f);
  EXPECT_FLOAT_EQ(gQueueVertices[0].v, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(gQueueVertices[2].u, 63.0f / 255.0f);
  EXPECT_EQ(gQueueTextures[0], h - 1);
  gTextureMemoryTier = 1;
}

TEST_F(SpriteSheets, TiledFramesArePointSampledFromTheirPage) {
  std::vector<uint8_t> block = Animation(20, 30, 30);
  const int32_t h = CreateSpriteSheetTexture(block.data(), 1);
  const TextureRecord& m = gTextures[h - 1];
  ASSERT_EQ(QueueSpriteFrame(h, 0, 0, 30, 30, 13), 1);
  // The queue gets the page that holds the frame, not the atlas record, and the coordinates below
  // are relative to that page.
  EXPECT_EQ(gQueueTextures[0], m.tiles[1]);
  EXPECT_EQ(gQueueFlags[0], QUEUE_POINT_SAMPLED);
  EXPECT_EQ(gQueueVertices[0].diffuse >> 24, 255u);
  EXPECT_FLOAT_EQ(gQueueVertices[0].u, 32.0f / 127.0f);
  // The far edge is the frame's last pixel, 32 + 29 = 61, so the unused rest of the 32-pixel cell
  // is not sampled.
  EXPECT_FLOAT_EQ(gQueueVertices[2].u, 61.0f / 127.0f);
  gTranslucentQuadRequest = 1;
  QueueSpriteFrame(h, 0, 0, 30, 30, 0);
  // The first sprite took triangles 0 and 1, so the second starts at triangle 2 and vertex 6. Its
  // alpha of 38 is 15 % of 255, cut down.
  EXPECT_EQ(gQueueFlags[2], QUEUE_POINT_SAMPLED | QUEUE_MODE_TRANSLUCENT);
  EXPECT_EQ(gQueueVertices[6].diffuse >> 24, 38u);
  EXPECT_EQ(QueueSpriteFrame(0, 0, 0, 1, 1, 0), 0) << "no atlas";
  // Leaves room for one triangle, so the quad must be refused whole and not half queued.
  gFrameTriangleCount = QUEUE_TRIANGLES - 1;
  EXPECT_EQ(QueueSpriteFrame(h, 0, 0, 30, 30, 0), 0) << "two triangles needed";
}

}  // namespace
