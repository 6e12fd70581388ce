/*
 * These tests build sprite animation blocks in memory or as files, run them through checking,
 * loading, converting and drawing, and compare single pixels, frame counts or error texts. A block
 * starts with a count word that also carries the storage flags, then one offset per frame, and
 * each offset leads to a width, a height and the frame's data. Block() copies writer bytes into
 * allocated memory that the test must free, and a conversion's result takes the place of the
 * pointer passed in. Drawing reads global settings such as the anchor and the current camouflage,
 * so the fixture resets them after each test. The refusal tests at the end damage one field at a
 * time and look for the reason in the message.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_test_support.h"
#include "formats/image_writers.h"
#include "platform/graphics/colour_tables.h"
#include "platform/memory.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/sprite_block.h"
#include "platform/graphics/cammo.h"
#include "repro_inputs.h"
#include "formats/sprite_writers.h"

namespace {

// Frame k of a test animation is w x h of colour 0x0100 + k.
std::vector<SpriteFrameSpec> NumberedFrames(int32_t n, uint32_t w, uint32_t h) {
  // The colour identifies the frame: a pixel of 0x0102 on the target can only have come from frame
  // 2.
  std::vector<SpriteFrameSpec> frames;
  for (int32_t k = 0; k < n; ++k) {
    SpriteFrameSpec f;
    f.width = w, f.height = h;
    f.pixels.assign(w * h, static_cast<uint16_t>(0x0100 + k));
    frames.push_back(f);
  }
  return frames;
}

// A block the program owns, copied from writer bytes and checked.
uint8_t* Block(const std::vector<uint8_t>& bytes) {
  // The caller owns the result and releases it with FreeMemory. The check uses EXPECT because
  // gtest's ASSERT macros work only in functions that return void, so a refused block is still
  // returned after the failure is recorded.
  auto* b = static_cast<uint8_t*>(AllocateMemory(static_cast<uint32_t>(bytes.size())));
  std::memcpy(b, bytes.data(), bytes.size());
  char error[160] = "";
  EXPECT_EQ(CheckAnimationBlock(b, static_cast<uint32_t>(bytes.size()), error, sizeof error), 1) << error;
  return b;
}

class SpriteTest : public TargetTest {
 protected:
  // The drawing and loading settings are globals that outlive a test. A camouflage index left at
  // 1, for example, would tint the palettes of sprites loaded by later tests. The base class's own
  // cleanup runs last.
  void TearDown() override {
    gSpriteKeyed = 0;
    gSpriteAnchorX = gSpriteAnchorY = 0;
    gCurrentCammo = -1;
    TargetTest::TearDown();
  }
};

// Frame 7 of five is 7 - 5 = 2, hence colour 0x0102. The 2 x 2 frame is centred on (4, 4), so it
// covers columns and rows 3 to 4 and leaves (2, 2) untouched. The result is 1 when the frame drawn
// is the last one, which -1 also reaches by wrapping to frame 4.
TEST_F(SpriteTest, FramesPastTheCountWrapAndTheLastFrameIsReported) {
  uint8_t* block = Block(MakeSpriteAnimation(NumberedFrames(5, 2, 2), SpriteStorage::Plain));
  UseTarget(8, 8, 0);
  EXPECT_EQ(DrawSpriteFrame2D(block, 4, 4, 7, 1.0f, 0), 0);
  EXPECT_EQ(At(3, 3), 0x0102);
  EXPECT_EQ(At(4, 4), 0x0102);
  EXPECT_EQ(At(2, 2), 0);
  EXPECT_EQ(DrawSpriteFrame2D(block, 4, 4, 4, 1.0f, 0), 1);
  EXPECT_EQ(At(3, 3), 0x0104);
  EXPECT_EQ(DrawSpriteFrame2D(block, 4, 4, -1, 1.0f, 0), 1);  // a negative frame counts back from the end
  FreeMemory(block);
}

// Half of 3 is 1.5 and becomes 1, so exactly one pixel is drawn.
TEST_F(SpriteTest, TheSizeIsScaledAndTruncated) {
  uint8_t* block = Block(MakeSpriteAnimation(NumberedFrames(1, 3, 3), SpriteStorage::Plain));
  UseTarget(8, 8, 0);
  DrawSpriteFrame2D(block, 4, 4, 0, 0.5f, 0);
  EXPECT_EQ(gSpriteDrawnWidth, 1);
  EXPECT_EQ(gSpriteDrawnHeight, 1);
  int32_t drawn = 0;
  for (uint16_t p : buffer) drawn += p != 0;
  EXPECT_EQ(drawn, 1);
  // 3 x 0.3 is 0.9, which truncates to a width of 0 and not to a minimum of one pixel.
  DrawSpriteFrame2D(block, 4, 4, 0, 0.3f, 0);
  EXPECT_EQ(gSpriteDrawnWidth, 0);
  gSpriteAnchorX = 2, gSpriteAnchorY = 0;  // the anchor scaled: top-left at (4 - 4, 4)
  // At twice the size the frame is 6 wide and spans columns 0 to 5. Centred on 4 it would begin at
  // column 1, so the pixel in column 0 shows that the anchor has replaced the centring.
  DrawSpriteFrame2D(block, 4, 4, 0, 2.0f, 0);
  EXPECT_EQ(At(0, 4), 0x0100);
  EXPECT_EQ(At(5, 4), 0x0100);
  EXPECT_EQ(At(6, 4), 0);
  FreeMemory(block);
}

// Each frame specification carries both direct pixels and a palette with indexes, so one set of
// frames serves all three storage kinds. The different colours expected below tell which of the
// two was stored.
TEST_F(SpriteTest, EachStorageKindLoadsAndDraws) {
  ScratchFolder folder;
  std::vector<SpriteFrameSpec> frames = NumberedFrames(3, 4, 2);
  for (auto& f : frames) {
    f.palette = {0x7C00, 0x03E0};
    f.indexes = {0, 1, 0, 1, 1, 1, 1, 1};
    f.alpha.assign(8, 31);
  }
  const SpriteStorage kinds[] = {SpriteStorage::Plain, SpriteStorage::RunLength, SpriteStorage::Paletted};
  for (SpriteStorage kind : kinds) {
    std::string error;
    ASSERT_TRUE(WriteFileBytes("data/tgas/anim.spt", MakeSpriteAnimation(frames, kind), &error));
    ImageRecord image{};
    LoadAnimationPlain("data\\tgas\\anim.spt", &image);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(AnimationFrameCount(image.pixels), 3u);
    UseTarget(8, 8, 0);
    // A 4 x 2 frame centred on (4, 4) has its top-left at (2, 3). Its first index row is 0, 1, 0,
    // 1 and its second is all 1, so (2, 3) takes the first palette colour while (3, 3) and (3, 4)
    // take the second.
    DrawSpriteFrame2D(image.pixels, 4, 4, 1, 1.0f, 0);
    if (kind == SpriteStorage::Paletted) {
      EXPECT_EQ(At(2, 3), 0x7C00);
      EXPECT_EQ(At(3, 3), 0x03E0);
      EXPECT_EQ(At(3, 4), 0x03E0);
    } else {
      EXPECT_EQ(At(2, 3), 0x0101);
      EXPECT_EQ(At(5, 4), 0x0101);
    }
    EXPECT_EQ(At(1, 3), 0);
    FreeMemory(image.pixels);
    // The base cleanup runs after each kind, before the next UseTarget. It runs once more through
    // the fixture after the last kind, so it has to tolerate two calls in a row.
    TargetTest::TearDown();
  }
}

// The two files differ only in their frame count, two against four, so the count tells which of
// them was loaded.
TEST_F(SpriteTest, AnS16BesideTheFileWinsUnlessATextureIsWanted) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/tgas/ship.spt", MakeSpriteAnimation(NumberedFrames(2, 2, 2), SpriteStorage::Plain), &error));
  ASSERT_TRUE(WriteFileBytes("data/tgas/ship.S16", MakeSpriteAnimation(NumberedFrames(4, 2, 2), SpriteStorage::Plain), &error));
  ImageRecord image{};
  LoadAnimation("data\\tgas\\ship.spt", &image, 0, 0);
  EXPECT_EQ(AnimationFrameCount(image.pixels), 4u);
  FreeMemory(image.pixels);
  // Without hardware 3D a texture request still takes the .S16.
  LoadAnimation("data\\tgas\\ship.spt", &image, 1, 0);
  EXPECT_EQ(AnimationFrameCount(image.pixels), 4u);
  FreeMemory(image.pixels);
}

// From six frames, mode 2 makes three picture and mask pairs, and mode 3 pairs frame 0 with each
// of the five later frames. Modes 1 and 0 keep all six.
TEST_F(SpriteTest, VariantsPairFramesOrShareFrameZero) {
  const std::pair<int32_t, uint32_t> cases[] = {{2, 3}, {3, 5}, {1, 6}, {0, 6}};
  for (auto [mode, count] : cases) {
    uint8_t* block = Block(MakeSpriteAnimation(NumberedFrames(6, 2, 2), SpriteStorage::RunLength));
    // The returned pointer replaces the old one, and only the returned one is freed. Keep this
    // assignment form, since the block passed in must not be used afterwards.
    block = BuildAnimationVariants(block, mode);
    EXPECT_EQ(AnimationFrameCount(block), count) << mode;
    FreeMemory(block);
  }
  uint8_t* one = Block(MakeSpriteAnimation(NumberedFrames(1, 2, 2), SpriteStorage::Plain));
  one = BuildAnimationVariants(one, 2);  // too few frames for a pair: kept
  EXPECT_EQ(AnimationFrameCount(one), 1u);
  FreeMemory(one);
}

// Mode 2 makes frame 1 the mask of frame 0. A white mask lets the red picture replace the blue
// background completely, while (3, 3) lies outside the 2 x 2 area around (2, 2) and stays blue.
// The comparison drops bit 15 so that only the colour counts.
TEST_F(SpriteTest, AnAlphaFrameBlendsByItsMask) {
  std::vector<SpriteFrameSpec> frames = NumberedFrames(2, 2, 2);
  frames[0].pixels.assign(4, MakePixel(31, 0, 0));
  frames[1].pixels.assign(4, MakePixel(31, 31, 31));  // an opaque mask
  uint8_t* block = BuildAnimationVariants(Block(MakeSpriteAnimation(frames, SpriteStorage::Plain)), 2);
  UseTarget(4, 4, MakePixel(0, 0, 31));
  DrawSpriteFrame2D(block, 2, 2, 0, 1.0f, 2);
  EXPECT_EQ(At(1, 1) & 0x7FFF, MakePixel(31, 0, 0));
  EXPECT_EQ(At(3, 3), MakePixel(0, 0, 31));
  FreeMemory(block);
}

TEST_F(SpriteTest, APalettedAlphaPixelMixesThroughTheMultiplyTable) {
  SpriteFrameSpec f;
  f.width = 1, f.height = 1;
  f.palette = {MakePixel(31, 0, 10)};
  f.indexes = {0};
  f.alpha = {16};
  uint8_t* block = Block(MakeSpriteAnimation({f}, SpriteStorage::Paletted));
  UseTarget(2, 2, MakePixel(0, 31, 20));
  DrawSpriteFrame2D(block, 0, 0, 0, 1.0f, 1);
  BuildMultiplyTable();
  // An alpha of 16 out of 31 weighs the sprite by 16 and the background by 31 - 16 = 15. Each
  // product is looked up and rounded separately before the sum, so computing the mix in one step
  // could give a slightly different value.
  auto mix = [](int32_t d, int32_t s) { return gMultiplyTable[15][d] + gMultiplyTable[16][s]; };
  EXPECT_EQ(At(0, 0), MakePixel(mix(0, 31), mix(31, 0), mix(20, 10)));
  FreeMemory(block);
}

TEST_F(SpriteTest, AKeyedPalettedFrameLeavesOutTheColourEqualToItsCount) {
  // The writer never makes such a palette: it pads it until no colour equals its count.
  SpriteFrameSpec f;
  f.width = 2, f.height = 1;
  f.palette = {7, 2};
  f.indexes = {0, 1};
  std::vector<uint8_t> bytes = MakeSpriteAnimation({f}, SpriteStorage::Paletted);
  // The word after the frame's width and height is its colour count. With two colours the count
  // would equal the colour 2, so the writer stores three, and the pixel of colour 2 is drawn
  // below.
  EXPECT_EQ(BlockU16(bytes.data(), BlockU32(bytes.data(), 4) + 8), 3);
  uint8_t* block = Block(bytes);
  UseTarget(2, 1, 0x1111);
  DrawSpriteFrame2D(block, 1, 0, 0, 1.0f, 0);
  EXPECT_EQ(At(0, 0), 7);
  EXPECT_EQ(At(1, 0), 2);
  FreeMemory(block);
}

TEST_F(SpriteTest, CamouflageIsPaintedIntoEveryStepthFrameOfAnyFrameSize) {
  std::vector<SpriteFrameSpec> frames = NumberedFrames(3, 2, 2);
  frames[1] = NumberedFrames(1, 8, 8)[0];  // larger than the first
  frames[2] = NumberedFrames(1, 6, 6)[0];
  for (auto& f : frames) f.pixels.assign(f.width * f.height, MakePixel(9, 9, 9));
  std::vector<uint16_t> cammoPixels = {0, MakePixel(8, 16, 0)};
  // This record borrows the vector's memory, so the vector must live through the conversion and
  // the record's pixels must not be passed to FreeMemory.
  ImageRecord cammo{cammoPixels.data(), 2, 1, 0, 0, 0, 0};
  uint8_t* block = Block(MakeSpriteAnimation(frames, SpriteStorage::RunLength));
  // A step of 2 paints frames 0 and 2 and leaves frame 1 grey. All three come back as plain
  // pixels, although they went in run-length coded.
  block = ConvertAnimationFrames(block, &cammo, nullptr, 2);
  ASSERT_EQ(AnimationFrameCount(block), 3u);
  // grey 9: 9 + (9 x 8 >> 5), 9 + (9 x 16 >> 5), 9 + 0
  const uint16_t tinted = MakePixel(11, 13, 9);
  const uint16_t expected[] = {tinted, MakePixel(9, 9, 9), tinted};
  for (uint32_t i = 0; i < 3; ++i) {
    SpriteFrameView v = GetSpriteFrame(block, i);
    EXPECT_FALSE(v.rle);
    const uint16_t* px = SpriteFramePixels(v);
    EXPECT_EQ(px[0], expected[i]) << i;
    // The last pixel is checked as well as the first, because a conversion that used frame 0's 2 x
    // 2 size for the larger frames would stop short of it.
    EXPECT_EQ(px[v.width * v.height - 1], expected[i]) << i;
  }
  FreeMemory(block);
}

TEST_F(SpriteTest, ThePaletteTintFollowsTheCurrentCamouflage) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/tgas/pat.tga", MakeTarga16(2, 1, {0, MakePixel(0, 0, 32 - 1)}, true), &error));
  SetCammoTextureNames("data\\tgas\\pat.tga", "data\\tgas\\none.tga", 1);
  LoadCammoTexture(1);
  ASSERT_NE(gCammoImages[1].pixels, nullptr);
  EXPECT_EQ(gCammoAlphaImages[1].pixels, nullptr);  // a missing companion stays empty
  SpriteFrameSpec f;
  f.width = f.height = 1;
  f.palette = {MakePixel(6, 6, 6)};
  f.indexes = {0};
  // The same sprite is written under both extensions, so the expected colour doesn't depend on
  // which file the loader picks.
  ASSERT_TRUE(WriteFileBytes("data/tgas/flag.S16", MakeSpriteAnimation({f}, SpriteStorage::Paletted), &error));
  ASSERT_TRUE(WriteFileBytes("data/tgas/flag.spt", MakeSpriteAnimation({f}, SpriteStorage::Paletted), &error));
  // The tint goes into the palette during loading, so the camouflage has to be chosen before the
  // load.
  gCurrentCammo = 1;
  ImageRecord image{};
  LoadAnimationPlain("data\\tgas\\flag.spt", &image);
  PalettedFrame p = GetPalettedFrame(GetSpriteFrame(reinterpret_cast<uint8_t*>(image.pixels), 0));
  // The pattern's blue of 31 adds 6 x 31 >> 5 = 5, giving blue 11. Its red and green are 0 and add
  // nothing.
  EXPECT_EQ(BlockU16(p.colours, 0), MakePixel(6, 6, 6 + (6 * 31 >> 5)));
  FreeMemory(image.pixels);
  FreeMemory(gCammoImages[1].pixels);
}

// Writer bytes with one field overwritten.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, uint32_t at, uint32_t value) {
  // Four bytes are overwritten. Offset 0 is the count with its flags, 4 + 4k is frame k's offset,
  // and a frame's own offset leads to its width. The vector is taken by value, so the caller's
  // bytes stay intact for the next case.
  PutU32(bytes.data(), at, value);
  return bytes;
}

TEST(SpriteBlockCheck, HostileBlocksAreRefusedWithTheReason) {
  const std::vector<uint8_t> plain = MakeSpriteAnimation(NumberedFrames(2, 2, 2), SpriteStorage::Plain);
  const std::vector<uint8_t> rle = MakeSpriteAnimation(NumberedFrames(2, 2, 2), SpriteStorage::RunLength);
  SpriteFrameSpec pf;
  pf.width = pf.height = 2;
  pf.palette = {1, 2};
  pf.indexes = {0, 1, 1, 0};
  const std::vector<uint8_t> paletted = MakeSpriteAnimation({pf}, SpriteStorage::Paletted);
  const uint32_t f0 = BlockU32(plain.data(), 4), p0 = BlockU32(paletted.data(), 4);
  std::vector<uint8_t> badIndex = paletted;
  // Past the frame's start lie 8 bytes of size, 2 of colour count and 3 colours of 2 bytes, and
  // then the first index. The palette of two was padded to three, because its colour 2 equals a
  // count of 2, so the valid indexes are 0 to 2.
  badIndex[p0 + 8 + 2 + 2 * 3] = 3;  // one past the three colours
  std::vector<uint8_t> cutStream(rle.begin(), rle.end() - 4);  // the run colour and end word gone
  std::vector<uint8_t> cutPlain(plain.begin(), plain.end() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each case breaks one rule. 0xC0000002 sets both storage flags over a count of 2, and
  // 0x3FFFFFFF is the largest count that leaves them clear. A width of 65536 is refused as a bad
  // size before any pixels are looked for.
  const Case cases[] = {
      {"no header", {1, 0}, "header"},
      {"count 0", With(plain, 0, 0), "frame count 0"},
      {"count too large", With(plain, 0, 0x3FFFFFFF), "frames pass the end"},
      {"both kinds", With(plain, 0, 0xC0000002), "paletted and run-length"},
      {"offset past the end", With(plain, 8, 100000), "frame 1: offset 100000"},
      {"huge frame", With(plain, f0, 0x10000), "frame 0: bad size"},
      {"zero width", With(plain, f0, 0), "frame 0: bad size"},
      {"pixels past the end", cutPlain, "frame 1: 4 pixels pass the end"},
      {"stream past the end", cutStream, "run stream"},
      {"palette index", badIndex, "colour index 3 past the palette of 3"},
      {"colours past the end", With(paletted, p0 + 8, 0xFFFF), "colours pass the end"},
  };
  for (const Case& c : cases) {
    // The buffer starts empty for each case, so a message from the case before can't satisfy the
    // search for this one's reason.
    char error[160] = "";
    EXPECT_EQ(CheckAnimationBlock(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), error, sizeof error), 0)
        << c.what;
    EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SpriteLoadDeath, AMissingOrDamagedFileIsFatal) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteFileBytes("data/tgas/bad.spt", With(MakeSpriteAnimation(NumberedFrames(2, 2, 2), SpriteStorage::Plain), 8, 9999), &error));
  ImageRecord image{};
  // A death test runs its statement in a child process, so the fatal exit doesn't end the test run
  // and the record here stays unchanged.
  EXPECT_DEATH(LoadAnimationPlain("data\\tgas\\gone.spt", &image), "Bad Anim Filename");
  EXPECT_DEATH(LoadAnimationPlain("data\\tgas\\bad.spt", &image), "frame 1: offset 9999");
}

// A run-length file of one frame per size, each a stream of full runs that
// yields every pixel of its frame.
std::vector<uint8_t> RunFrames(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  const uint32_t n = static_cast<uint32_t>(sizes.size());
  // The count and offset table come first at their full size, and frames are then appended. Each
  // frame's offset is the vector's size just before it is added. Appending may move the storage,
  // so data() is fetched anew for each write.
  std::vector<uint8_t> b(4 + 4 * n, 0);
  PutU32(b.data(), 0, n | SPRITE_RLE);
  for (uint32_t i = 0; i < n; ++i) {
    PutU32(b.data(), 4 + 4 * i, static_cast<uint32_t>(b.size()));
    uint8_t words[8];
    PutU32(words, 0, sizes[i].first);
    PutU32(words, 4, sizes[i].second);
    b.insert(b.end(), words, words + 8);
    for (uint64_t left = uint64_t{sizes[i].first} * sizes[i].second; left > 0;) {
      // A run holds at most 0x7FFF pixels, which keeps it distinct from the end word 0xFFFF. A
      // frame of 4096 x 2048 takes 256 full runs and one of 256 pixels, so about a kilobyte
      // describes eight million pixels.
      const uint16_t run = static_cast<uint16_t>(left < 0x7FFF ? left : 0x7FFF);
      left -= run;
      b.insert(b.end(), {static_cast<uint8_t>(run), static_cast<uint8_t>(run >> 8), 0x34, 0x12});
    }
    b.insert(b.end(), {0xFF, 0xFF, 0, 0});
  }
  return b;
}

// Frames of 16384 x 16384 whose streams end at once: the sizes they claim
// passed the check, and the camouflage copy summed them past 32 bits.
TEST(SpriteBlockCheck, FramesLargerThanTheirStreamsOrTheLimitAreRefusedNamingTheFrame) {
  std::vector<uint8_t> cammo = ReproBytes("sprite/cammo-8-rle-frames-16384x16384");
  std::vector<uint8_t> mode3 = ReproBytes("sprite/mode3-8-rle-frames-16384x16384-oom");
  // The sizes are asserted before the cases below skip the first byte, since stepping past the
  // start of an empty vector is undefined.
  ASSERT_EQ(cammo.size(), 133u);
  ASSERT_EQ(mode3.size(), 133u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      // The fuzzer's first byte chose the load mode; the file follows it.
      {"camouflage input", std::vector<uint8_t>(cammo.begin() + 1, cammo.end()), "frame 0: 16384 x 16384 pixels cannot come"},
      {"mode 3 input", std::vector<uint8_t>(mode3.begin() + 1, mode3.end()), "frame 0: 16384 x 16384 pixels cannot come"},
      {"mission input", ReproBytes("mission/evil.spt"), "frame 0: 16384 x 16384 pixels cannot come"},
      {"past the pixel limit", RunFrames({{4096, 2048}, {4096, 2048}, {1, 1}}), "frame 2: the frames hold 16777217 pixels"},
  };
  for (const Case& c : cases) {
    char error[160] = "";
    EXPECT_EQ(CheckAnimationBlock(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), error, sizeof error), 0)
        << c.what;
    EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Two frames of 4096 x 2048 hold exactly 16777216 pixels and are accepted. The case above adds a
  // single pixel and is refused, so the limit itself is still allowed.
  const std::vector<uint8_t> atLimit = RunFrames({{4096, 2048}, {4096, 2048}});
  char error[160] = "";
  EXPECT_EQ(CheckAnimationBlock(atLimit.data(), static_cast<uint32_t>(atLimit.size()), error, sizeof error), 1) << error;
}

TEST(SpriteBlockCheck, AlphaVariantsPastTheLimitAreFoundBeforeTheyAreMade) {
  // Mode 3 gives every later frame frame 0's size: three of 8 M pixels pass the limit.
  const std::vector<uint8_t> bytes = RunFrames({{4096, 2048}, {1, 1}, {1, 1}, {1, 1}});
  // The starting values differ from the expected ones, so the checks prove that the call filled
  // both in.
  uint32_t frame = 99;
  uint64_t pixels = 0;
  EXPECT_EQ(CheckAnimationVariants(bytes.data(), 3, &frame, &pixels), 0);
  EXPECT_EQ(frame, 3u);
  EXPECT_EQ(pixels, 3ull * 4096 * 2048);
  // Mode 2 makes only two pairs from the same bytes, sized by frames 0 and 2, so the total is
  // 8388608 + 1 pixels and stays within the limit.
  EXPECT_EQ(CheckAnimationVariants(bytes.data(), 2, &frame, &pixels), 1);
  const std::vector<uint8_t> two = RunFrames({{4096, 2048}, {1, 1}, {1, 1}});
  // With two later frames the total lands exactly on the limit and passes. The pixel total is
  // reported on success too.
  EXPECT_EQ(CheckAnimationVariants(two.data(), 3, &frame, &pixels), 1);
  EXPECT_EQ(pixels, 2ull * 4096 * 2048);
}

TEST(SpriteLoadDeath, AFileWhoseFramesPassTheLimitIsFatalNamingTheFrame) {
  ScratchFolder folder;
  std::string error;
  std::vector<uint8_t> evil = ReproBytes("mission/evil.spt");
  ASSERT_TRUE(WriteFileBytes("data/tgas/evil.spt", evil, &error));
  // This file passes the block check, as its own frames hold only 8388611 pixels. It fails later,
  // when mode 3 would give three frames the size of frame 0. The other file is already refused by
  // the block check.
  ASSERT_TRUE(WriteFileBytes("data/tgas/wide.spt", RunFrames({{4096, 2048}, {1, 1}, {1, 1}, {1, 1}}), &error));
  ImageRecord image{};
  EXPECT_EXIT(LoadAnimation("data\\tgas\\evil.spt", &image, 0, 3), ::testing::ExitedWithCode(1),
              "evil.spt: frame 0: 16384 x 16384 pixels cannot come");
  EXPECT_EXIT(LoadAnimation("data\\tgas\\wide.spt", &image, 0, 3), ::testing::ExitedWithCode(1),
              "wide.spt: frame 3: alpha frames of 25165824 pixels pass the limit");
}

}  // namespace
