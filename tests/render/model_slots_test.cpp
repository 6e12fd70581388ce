/*
 * Tests the model store: file names cut to their base, BSE files loaded into slots, textures read,
 * resampled to 128 wide and painted with a team pattern, and slots and texture keys given back.
 * The fixture empties the store and the pattern selection around its tests, since both are globals
 * that would otherwise pass from one test to the next. The tests write files into a scratch folder
 * and load them by relative names. Painting is checked against a reference that blits the pattern
 * copy by copy, and loads inside a file batch against one made before the batch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "formats/image_writers.h"
#include "platform/command_line.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cammo.h"
#include "platform/graphics/render_target.h"
#include "platform/random.h"
#include "render/model_lines.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "render/texture_keys.h"
#include "os/os_paths.h"
#include "platform/files/files.h"

namespace {

// Makes the parent folders, then writes the text as raw bytes. The default text holds no mesh, so
// such a file only matters by being there under its name; an empty text gives a file of length
// zero.
void Touch(const std::string& path, const char* text = "model") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// For tests that take slots or depend on the selected pattern. Tests that need neither, such as
// the name cutting and the resampling, use plain TEST.
class ModelSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelStoreForTest();
    gOptSourceModels = 1;
    gCurrentCammo = -1;
  }
  void TearDown() override {
    ResetModelStoreForTest();
    gOptSourceModels = 1;
    gCurrentCammo = -1;
    // A loaded slot takes this value over as its shadowBelowGround, and one test sets it to 0.75,
    // so it must go back to zero or models of later tests could start with it.
    gPendingShadowBelowGround = 0.0f;
  }
};

// Dots at positions 0 and 1 never cut, which keeps the leading ".." of a relative path: in
// ".x.bse" the dot at 0 stays and the one at 2 ends the name, while "a.b" keeps its only dot at 1.
// A space or the byte 0xA0 ends the name as well.
TEST(ModelBaseName, CutsAtTheFirstDotFromPositionTwoOrAControlByte) {
  struct Case {
    const char* file;
    const char* base;
  } cases[] = {
      {"tank.lwo", "tank"},
      {"..\\models\\jeep.bse", "..\\models\\jeep"},
      {"a.b", "a.b"},
      {".x.bse", ".x"},
      {"tank bse", "tank"},
      {"tank\xa0x", "tank"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[300];
    ModelBaseName(c.file, out, sizeof out);
    EXPECT_STREQ(out, c.base) << c.file;
  }
}

// The request names tank.lwo and a file of that base exists as LWO too, yet the BSE file is the
// one loaded. The factor 2.0 multiplies the stored scale 1.35 to 2.7, so the first vertex's z of
// -10 is read as -20.
TEST_F(ModelSlots, LoadsTheBseFileIntoTheFirstFreeSlot) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/tank.BSE"));
  Touch(folder.Path("data/models/tank.LWO"));
  gPendingShadowBelowGround = 0.75f;
  const int32_t slot = LoadModel("data/models/tank.lwo", 2.0f, 0, 0);
  ASSERT_EQ(slot, 0);
  const ModelSlot& m = gModelSlots[0];
  EXPECT_FLOAT_EQ(m.scale, 2.7f);
  EXPECT_STREQ(m.fileName, "data/models/tank.BSE");
  EXPECT_EQ(m.fromBse, 1u);
  EXPECT_EQ(m.mesh.polygonCount, 4);
  EXPECT_EQ(m.mesh.vertexCount, 4);
  EXPECT_FLOAT_EQ(m.mesh.vertices[2], -20.0f) << "stored at 1.35, read at 2.7";
  EXPECT_NE(m.mesh.faceNormals, nullptr);
  EXPECT_NE(m.mesh.vertexNormals, nullptr);
  EXPECT_EQ(m.dirty, 1u);
  EXPECT_EQ(m.cachedHeading, -1);
  EXPECT_FLOAT_EQ(m.cachedScale, -1.0f);
  EXPECT_FLOAT_EQ(m.shadowBelowGround, 0.75f);
  // A name without extension finds the same file, and loading it again takes a second slot instead
  // of sharing slot 0. Slot 1 stays taken below, so the reload into slot 0 shows that the search
  // starts from the front.
  EXPECT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), 1);
  ReleaseModelSlot(0);
  EXPECT_EQ(gModelSlots[0].inUse, 0u);
  EXPECT_EQ(gModelSlots[0].mesh.vertices, nullptr);
  // The two numbers just outside the table must be ignored; ResetModelStoreForTest and the loops
  // here stay within 0 to MODEL_SLOTS - 1.
  ReleaseModelSlot(-1);
  ReleaseModelSlot(MODEL_SLOTS);
  EXPECT_EQ(LoadModel("data/models/tank.bse", 1.0f, 0, 0), 0) << "the first free slot, taken again";
  // A reused slot starts dirty with its cached angles at -1, so no transform worked out for the
  // previous model is taken for the new one.
  EXPECT_EQ(gModelSlots[0].dirty, 1u);
  EXPECT_EQ(gModelSlots[0].cachedTilt1, -1);
}

// The names that load show that case, slash direction and a left-out extension do not matter. The
// refused ones cover a missing file, an empty one, a damaged one and a name cut short at its
// space, although "two words.BSE" exists on disk.
TEST_F(ModelSlots, ProbesAndRefusals) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/jeep.BSE"));
  WriteTestModel(folder.Path("data/models/two words.BSE"));
  Touch(folder.Path("data/models/empty.BSE"), "");
  Touch(folder.Path("data/models/bad.BSE"), "BSE1 is not enough");
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {
      {"data/models/jeep.bse", true},
      {"data\\models\\JEEP", true},
      {"data/models/none.bse", false},
      {"data/models/empty.bse", false},
      {"data/models/bad.bse", false},
      {"data/models/two words.bse", false},  // the name stops at the space
  };
  for (const Case& c : cases) {
    const int32_t slot = LoadModel(c.name, 1.0f, 0, 0);
    EXPECT_EQ(slot >= 0, c.loads) << c.name;
    if (slot >= 0) ReleaseModelSlot(slot);
  }
  EXPECT_EQ(LoadModel(nullptr, 1.0f, 0, 0), -1);
  // Loaded once more so that the message read next belongs to this file and not to the null name
  // tried just before. The message gives the name that was probed, ending in .BSE, not the .bse
  // that was asked for.
  LoadModel("data/models/bad.bse", 1.0f, 0, 0);
  EXPECT_NE(std::strstr(gModelLoadError, "data/models/bad.BSE"), nullptr) << gModelLoadError;
  for (const ModelSlot& m : gModelSlots) EXPECT_EQ(m.inUse, 0u) << "a refused model leaves no slot taken";
}

TEST_F(ModelSlots, NoFreeSlotAndReleaseAll) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/tank.BSE"));
  for (int32_t i = 0; i < MODEL_SLOTS; ++i) ASSERT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), i);
  EXPECT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), -1);
  // Any value other than -1 will do: it lets the check below see that ReleaseAllModels also clears
  // the pattern selection.
  gCurrentCammo = 2;
  ReleaseAllModels();
  EXPECT_EQ(gCurrentCammo, -1);
  for (const ModelSlot& m : gModelSlots) EXPECT_EQ(m.inUse, 0u);
}

// The stored image is 256 wide, so the width of 128 in the slot shows that loading resamples. The
// mesh points at the slot's own pixel block and holds no copy, so the two must be released
// together.
TEST_F(ModelSlots, TextureLoadsWithItsKeyAndTheKeyDiesWithTheSlot) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/tank.BSE"));
  std::string error;
  ASSERT_TRUE(WriteFileBytes(folder.Path("data/models/tank.TGA"),
                             MakeTarga16(256, 2, std::vector<uint16_t>(512, 0x1234), true), &error));
  const int32_t slot = LoadModel("data/models/tank", 1.0f, 0, 0);
  ASSERT_GE(slot, 0);
  const ModelSlot& m = gModelSlots[slot];
  EXPECT_EQ(m.textures[0].width, 128u);
  EXPECT_EQ(m.mesh.texturePixels, m.textures[0].pixels);
  EXPECT_EQ(m.mesh.textureWidth, 128);
  // Copied by value because m refers to the slot itself, which the release and the reload below
  // change. The old key must stay dead even when the same slot holds a texture again, so a key
  // cannot be derived from the slot number alone.
  const uint32_t key = m.textureKeys[0];
  ASSERT_NE(LookUpTextureKey(key), nullptr);
  EXPECT_EQ(LookUpTextureKey(key)->pixels, m.textures[0].pixels);
  ReleaseModelSlot(slot);
  EXPECT_EQ(LookUpTextureKey(key), nullptr) << "a released texture is never found by its key";
  ASSERT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), slot);
  EXPECT_EQ(LookUpTextureKey(key), nullptr) << "nor is the slot's next texture";
}

// Wider images are sampled down by truncation: from 200 wide, column 2 reads 2 x 200 / 128 =
// 3.125, so 3, and column 127 reads 198. Narrower images are not stretched; their columns stay in
// place and the rest of the row is 0.
TEST(ModelTextures, ResampleTo128Wide) {
  struct Case {
    uint32_t width;
    std::vector<uint32_t> sourceColumns;  // of output columns 0, 1, 2, 127; ~0u: padded with 0
  } cases[] = {
      {256, {0, 2, 4, 254}},
      {200, {0, 1, 3, 198}},
      {100, {0, 1, 2, ~0u}},
      {128, {0, 1, 2, 127}},
  };
  for (const Case& c : cases) {
    ImageRecord image{};
    image.width = c.width;
    image.height = 2;
    // Two rows of 16-bit pixels. From 100 wide the result needs 256 pixels where this block holds
    // 200, so image.pixels may be another block after the call; it is therefore freed through the
    // record.
    image.pixels = static_cast<uint16_t*>(AllocateMemory(c.width * 2 * 2));
    // Each pixel holds its column plus one, so 0 can only mean padding. The checks read row 1,
    // which also catches a wrong row length in the result.
    for (uint32_t i = 0; i < c.width * 2; ++i) image.pixels[i] = static_cast<uint16_t>(i % c.width + 1);
    ResampleImageTo128Wide(&image);
    ASSERT_EQ(image.width, 128u);
    const uint32_t outColumns[] = {0, 1, 2, 127};
    for (size_t k = 0; k < 4; ++k) {
      const uint16_t want = c.sourceColumns[k] == ~0u ? 0 : static_cast<uint16_t>(c.sourceColumns[k] + 1);
      EXPECT_EQ(image.pixels[128 + outColumns[k]], want) << c.width << " column " << outColumns[k];
    }
    FreeMemory(image.pixels);
  }
}

// An 8-bit bitmap: 54-byte header, 256 BGRX entries, rows bottom first.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t bits, int32_t cut = 0) {
  // A height of -3 wraps in this unsigned sum and leaves 1078 - 384 = 694 bytes for a width of
  // 128, still enough for the header and the palette entries set below; the row loop then writes
  // nothing.
  std::vector<uint8_t> b(54 + 1024 + static_cast<size_t>(width > 0 ? width : 0) * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int32_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(10, 54 + 1024);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[28] = static_cast<uint8_t>(bits);
  // Entry 0 white (still transparent), 1 black (kept opaque), 2 pure red.
  b[54] = b[55] = b[56] = 0xFF;
  // Entry 2 starts 8 bytes into the palette and red is the third byte of an entry. Entry 1 needs
  // no write, since the buffer starts as zeros, which is black.
  b[54 + 8 + 2] = 0xFF;
  // The bottom row is all index 2; the rows above alternate index 0 in even columns and 1 in odd
  // ones. The test finds these at pixels[0] and pixels[1] of the top row after the flip.
  for (int32_t r = 0; r < height; ++r)
    for (int32_t x = 0; x < width; ++x) b[54 + 1024 + static_cast<size_t>(r) * width + x] = static_cast<uint8_t>(r == 0 ? 2 : x % 2);
  // Takes bytes off the end while the header keeps the full height, which makes a truncated file.
  b.resize(b.size() - static_cast<size_t>(cut));
  return b;
}

// Each refused case differs from the good one in a single point: the width, the bit depth, the
// sign of the height, or ten bytes missing at the end.
TEST_F(ModelSlots, BitmapTextures) {
  ScratchFolder folder;
  std::string error;
  struct Case {
    std::vector<uint8_t> bytes;
    bool loads;
  } cases[] = {
      {Bitmap(128, 3, 8), true},
      {Bitmap(127, 3, 8), false},
      {Bitmap(128, 3, 24), false},
      {Bitmap(128, -3, 8), false},
      {Bitmap(128, 3, 8, 10), false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileBytes(folder.Path("data/t.BMP"), c.bytes, &error));
    ImageRecord image{};
    uint16_t* pixels = LoadModelTexture("data/t.bmp", &image);
    EXPECT_EQ(pixels != nullptr, c.loads);
    if (pixels == nullptr) continue;
    EXPECT_EQ(image.width, 128u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(pixels[2 * 128 + 0], 0x7C00) << "file row 0 is the bottom row";
    EXPECT_EQ(pixels[0], 0) << "index 0 is transparent whatever its colour";
    EXPECT_EQ(pixels[1], 1) << "black stays opaque";
    FreeMemory(image.pixels);
  }
}

TEST_F(ModelSlots, TeamPatternPaintsOnlyUnderTheMask) {
  // An 8 x 8 texture of one grey; a 4 x 5 pattern (row 0 its colour table,
  // entry 1 pure blue) of grey; the mask weights only column 0 of row 0.
  ImageRecord texture{};
  texture.width = texture.height = 8;
  texture.pixels = static_cast<uint16_t*>(AllocateMemory(128));
  for (int32_t i = 0; i < 64; ++i) texture.pixels[i] = MakePixel(16, 16, 16);
  std::vector<uint16_t> maskPixels(64, 0);
  maskPixels[0] = MakePixel(31, 0, 1);
  ImageRecord mask{maskPixels.data(), 8, 8, 0, 0, 0, 0};
  std::vector<uint16_t> patternPixels(20, MakePixel(16, 16, 16));
  // With the tint (1, 1, 32) a level of 16 becomes 16 x 1 / 32, cut to 0, in red and green, and 16
  // x 32 / 32 = 16 in blue. The other entries are grey, so a wrong table entry would show in the
  // result.
  patternPixels[1] = MakePixel(0, 0, 31);
  ImageRecord pattern{patternPixels.data(), 4, 5, 0, 0, 0, 0};
  PaintCammoPattern(&texture, &mask, &pattern, nullptr);
  EXPECT_EQ(texture.pixels[1], MakePixel(16, 16, 16)) << "no weight, untouched";
  // Tinted by (1, 1, 32): red and green go dark, blue keeps its level.
  EXPECT_EQ(texture.pixels[0], MakePixel(0, 0, 16));
  FreeMemory(texture.pixels);
}

// The pattern as the painting first drew it: one scaled blit of the tile per
// copy, at every multiple of the pattern's size, through the mask as the light.
void PaintCopyByCopy(ImageRecord* texture, const ImageRecord* mask, const ImageRecord* pattern,
                     const ImageRecord* companion) {
  uint16_t table[32] = {};
  // The table takes the pattern's first 32 pixels, running past row 0 when the pattern is narrow.
  // A 4 x 5 pattern has only 20, and the entries after them stay 0.
  const uint32_t n = pattern->width * pattern->height;
  std::memcpy(table, pattern->pixels, sizeof(uint16_t) * (n < 32 ? n : 32));
  SaveRenderTarget();
  gRenderTarget = {texture->pixels, static_cast<int32_t>(texture->width), static_cast<int32_t>(texture->height)};
  const uint16_t* savedLight = gBlendMask;
  gBlendMask = mask ? mask->pixels : nullptr;
  const int32_t w = static_cast<int32_t>(texture->width), h = static_cast<int32_t>(texture->height);
  SetClipRect(0, 0, w, h);
  // Row 0 is the colour table and is not drawn, so the tile starts one row down and is one row
  // shorter. The blit still gets the full height: the 32 rows of a 32 x 33 pattern are stretched
  // over 33.
  ImageRecord tile = *pattern, companionTile{};
  tile.pixels += pattern->width;
  tile.height -= 1;
  if (companion) {
    companionTile = *companion;
    companionTile.pixels += companion->width;
    companionTile.height -= 1;
  }
  const int32_t pw = static_cast<int32_t>(pattern->width), ph = static_cast<int32_t>(pattern->height);
  // The bounds are inclusive, so a copy may start right at the edge, such as x = 128 on a texture
  // 128 wide; the clip rectangle set above cuts it off.
  for (int32_t y = 0; y <= h; y += ph)
    for (int32_t x = 0; x <= w; x += pw)
      BlitImageScaledPaletteBlend(&tile, companion ? &companionTile : nullptr, x, y, pw, ph, table, 0);
  gBlendMask = savedLight;
  RestoreRenderTarget();
}

// Painting blends each texel once with the copy of the tile over it; it must
// give the pixels of one blit per copy for patterns that divide the texture
// and patterns that do not, patterns wider than it, with and without mask and
// companion, painted again with the same pattern and with its pixels changed.
TEST_F(ModelSlots, TeamPatternPaintsAsOneBlitPerCopyOfTheTile) {
  // A fixed seed gives the same pixels in each run, so a mismatch can be repeated.
  SeedRandom(11);
  const uint16_t specials[] = {0, MakePixel(31, 0, 31), MakePixel(29, 3, 30), MakePixel(31, 31, 31), 1};
  // One pixel in eight comes from the special values, which would hardly turn up among 65536
  // random ones.
  auto pixel = [&] {
    const uint32_t r = static_cast<uint32_t>(Random()) << 15 | static_cast<uint32_t>(Random());
    if ((r & 7) == 0) return specials[(r >> 3) % 5];
    return static_cast<uint16_t>(r & 0xFFFF);
  };
  struct Case {
    uint32_t w, h, pw, ph;
    bool mask, companion;
  } cases[] = {{128, 128, 32, 33, true, false}, {128, 128, 32, 33, true, true}, {128, 64, 32, 33, false, false},
               {128, 37, 7, 5, true, true},     {128, 20, 50, 3, true, false},   {128, 10, 200, 40, true, true},
               {8, 8, 4, 5, true, false},       {128, 16, 1, 2, true, false},    {61, 23, 16, 9, true, true},
               {61, 23, 16, 9, false, true}};
  for (const Case& c : cases) {
    std::vector<uint16_t> texels(c.w * c.h), light(c.w * c.h), patternPixels(c.pw * c.ph), companionPixels(c.pw * c.ph);
    // At least about a quarter of the mask is zero, so painted and untouched texels lie side by
    // side.
    for (uint16_t& p : light) p = (Random() & 3) == 0 ? 0 : pixel();
    for (uint16_t& p : patternPixels) p = pixel();
    for (uint16_t& p : companionPixels) p = pixel();
    ImageRecord mask{light.data(), c.w, c.h, 0, 0, 0, 0};
    ImageRecord pattern{patternPixels.data(), c.pw, c.ph, patternPixels[0], 0, 0, 0};
    ImageRecord companion{companionPixels.data(), c.pw, c.ph, 0, 0, 0, 0};
    // Twice with the same pattern, then once more after one of its pixels changed.
    for (int32_t round = 0; round < 3; ++round) {
      // The pattern keeps its address and size while its last pixel changes, so anything kept from
      // the earlier rounds by address alone would give wrong pixels. For the 4 x 5 and 1 x 2
      // patterns this pixel is in the colour table as well.
      if (round == 2) patternPixels[patternPixels.size() - 1] ^= 0x3DEF;
      for (uint16_t& p : texels) p = pixel();
      // Both painters work in place, so each gets its own copy of the same texels.
      std::vector<uint16_t> painted = texels, expected = texels;
      ImageRecord texture{painted.data(), c.w, c.h, 0, 0, 0, 0};
      ImageRecord reference{expected.data(), c.w, c.h, 0, 0, 0, 0};
      PaintCammoPattern(&texture, c.mask ? &mask : nullptr, &pattern, c.companion ? &companion : nullptr);
      PaintCopyByCopy(&reference, c.mask ? &mask : nullptr, &pattern, c.companion ? &companion : nullptr);
      EXPECT_EQ(painted, expected) << c.w << "x" << c.h << " pattern " << c.pw << "x" << c.ph << " mask " << c.mask
                                   << " companion " << c.companion << " round " << round;
      // Two painters that both did nothing would agree, so a masked case must also change
      // something.
      if (c.mask) {
        EXPECT_NE(painted, texels) << c.w << "x" << c.h << " pattern " << c.pw << "x" << c.ph;
      }
    }
  }
}

// Inside one file batch a texture loaded again is copied from the first
// load; it must be what a fresh load gives, and a changed pattern or a file
// written in the batch must be painted anew.
TEST_F(ModelSlots, TextureLoadedAgainInABatchIsAFreshLoad) {
  ScratchFolder folder;
  std::string error;
  std::filesystem::create_directories(folder.Path("data/models"));
  std::vector<uint16_t> texels(128 * 4), weights(128 * 4, 0);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint16_t>(0x0421 * (i % 29) + i / 128);
  // Every third texel gets a weight and the others stay as stored. The weights are saved as
  // tanka.TGA, beside the texture they belong to.
  for (size_t i = 0; i < weights.size(); i += 3) weights[i] = MakePixel(20, 0, 1);
  ASSERT_TRUE(WriteFileBytes(folder.Path("data/models/tank.TGA"), MakeTarga16(128, 4, texels, true), &error));
  ASSERT_TRUE(WriteFileBytes(folder.Path("data/models/tanka.TGA"), MakeTarga16(128, 4, weights, true), &error));
  std::vector<uint16_t> patternPixels(4 * 5);
  for (size_t i = 0; i < patternPixels.size(); ++i) patternPixels[i] = static_cast<uint16_t>(0x1CE7 + 0x0843 * i);
  gCammoImages[0] = ImageRecord{patternPixels.data(), 4, 5, 0, 0, 0, 0};
  gCurrentCammo = 0;
  // Returns a copy and frees the loaded block at once. A later load in the batch must therefore
  // bring a block of its own, not the one an earlier load handed out.
  auto load = [] {
    ImageRecord image{};
    EXPECT_NE(LoadModelTexture("data\\models\\tank.TGA", &image), nullptr);
    std::vector<uint16_t> pixels(image.pixels, image.pixels + image.width * image.height);
    FreeMemory(image.pixels);
    return pixels;
  };
  // Loaded before the batch exists, so this is the reference for what a load without reuse gives.
  const std::vector<uint16_t> fresh = load();
  ASSERT_EQ(fresh.size(), 128u * 4);
  ASSERT_NE(fresh, texels) << "the pattern is painted";
  {
    OsFileBatch batch;
    EXPECT_EQ(load(), fresh);
    EXPECT_EQ(load(), fresh);
    // Pixel 6 of a pattern 4 wide is in row 1, the first row of the tile. The image record is
    // untouched, so only a look at the pixels can tell that the painting is out of date.
    patternPixels[6] ^= 0x7FFF;  // the same pattern image, other pixels
    const std::vector<uint16_t> repainted = load();
    EXPECT_NE(repainted, fresh);
    EXPECT_EQ(load(), repainted);
    // The selection decides the result too: texels painted earlier in the batch must not come back
    // once no pattern is selected.
    gCurrentCammo = -1;
    EXPECT_EQ(load(), texels) << "no pattern selected: the texture as stored";
    gCurrentCammo = 0;
    // Texel 5 has no mask weight, as 5 is not a multiple of 3, so its new value comes through the
    // painting unchanged. The pattern is the one that gave repainted, which leaves the file as the
    // only difference.
    texels[5] ^= 0x7FFF;
    const std::vector<uint8_t> bytes = MakeTarga16(128, 4, texels, true);
    ASSERT_EQ(WriteWholeFile("data\\models\\tank.TGA", bytes.data(), static_cast<uint32_t>(bytes.size())),
              bytes.size());
    EXPECT_NE(load(), repainted) << "a file written in the batch is read again";
  }
  // The global record points into a local vector, so it is cleared before the vector goes away.
  gCammoImages[0] = ImageRecord{};
}

}  // namespace
