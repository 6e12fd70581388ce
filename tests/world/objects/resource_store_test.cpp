/*
 * Checks how CreateResource turns picture, animation and model files into table entries and how
 * FreeAllResources gives the memory back. The tests write small input files into a scratch folder,
 * create a main graphic, and may then attach more graphics to it by passing a link word. The
 * resource table, model slots, texture pages and the gHardware3D switch are all global. SetUp and
 * TearDown reset the table and the switch, but texture pages are released by the tests that make
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "platform/device3d.h"
#include "render/texture_pages.h"
#include "render/model_test_support.h"
#include "formats/sprite_writers.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "render/model_slots.h"
#include "world/objects/graphic_word.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"

namespace {

// Colours are 16-bit words with five bits per channel: 0x03E0 is 31 shifted by 5, full green, and
// 0x7C00 is 31 shifted by 10, full red. kKey marks an empty pixel in a main image.
constexpr uint16_t kKey = 0x0001;
constexpr uint16_t kGreen = 0x03E0;
constexpr uint16_t kRed = 0x7C00;

void WriteTga(const std::string& path, uint16_t w, uint16_t h, const std::vector<uint16_t>& pixels) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  ASSERT_TRUE(WriteFileBytes(path, MakeTarga16(w, h, pixels, true), &error)) << error;
}

// A sound two-frame animation: animation files are checked whole when they load.
void TouchAnimation(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<SpriteFrameSpec> frames(2, MakeFlatFrame(2, 2, 0x7C1F, 0x7FFF));
  std::string error;
  ASSERT_TRUE(WriteFileBytes(path, MakeSpriteAnimation(frames, SpriteStorage::Plain), &error)) << error;
}

class ResourceStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResourceTable();
    std::memset(gModelSlots, 0, sizeof gModelSlots);
    gHardware3D = 0;
    // Taken once the table and slots are empty, so a later reading equal to it means nothing
    // allocated since is still held.
    baseline = GetMemoryInUse();
  }
  void TearDown() override {
    FreeAllResources();
    gHardware3D = 0;
  }
  uint32_t baseline = 0;
};

// The companion takes over a colour only where it has no pixel of its own, and the source pixel
// then becomes the key. A key or magenta source empties the companion pixel as well. Magenta is
// matched loosely: 0x7C9F has red and blue at 31 and green at 4, and still counts.
TEST(CompanionSplit, PixelByPixel) {
  struct Case {
    const char* what;
    uint16_t image, companion, wantImage, wantCompanion;
  } cases[] = {
      {"key colour", kKey, 0, kKey, COMPANION_KEY},
      {"key colour over a companion pixel", kKey, 0x1234, kKey, COMPANION_KEY},
      {"magenta", 0x7C1F, 0, kKey, COMPANION_KEY},
      {"near magenta", 0x7C9F, 0x3333, kKey, COMPANION_KEY},
      {"colour over an empty companion moves", kGreen, 0, kKey, kGreen},
      {"colour over a companion pixel stays", kGreen, 0x0010, kGreen, COMPANION_KEY},
  };
  // Cases sit at even pixels, so the six use indexes 0 to 10 of a 4 by 4 image and the pixels
  // between them stay empty.
  std::vector<uint16_t> image(16, kKey), companion(16, 0);
  int32_t n = 0;
  for (const Case& c : cases) {
    image[n * 2] = c.image;
    companion[n * 2] = c.companion;
    ++n;
  }
  TestImage img(4, 4, image, kKey);
  TestImage comp(4, 4, companion, COMPANION_KEY);
  SplitCompanionImage(img.get(), comp.get());
  n = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(img.px[n * 2], c.wantImage) << c.what;
    EXPECT_EQ(comp.px[n * 2], c.wantCompanion) << c.what;
    ++n;
  }
}

// The search for the dot starts after the last separator, so the one in tgas.v2 is passed over and
// tank.x.tga is cut to tank. The letter and .TGA are then added, also when the name had no
// extension.
TEST(CompanionName, CutsAtTheFirstDotOfTheFileName) {
  char out[300];
  MakeCompanionName("data\\tgas.v2\\tank.x.tga", 'c', out, sizeof out);
  EXPECT_STREQ(out, "data\\tgas.v2\\tankc.TGA");
  MakeCompanionName("data/tgas/jeep", 'm', out, sizeof out);
  EXPECT_STREQ(out, "data/tgas/jeepm.TGA");
}

TEST_F(ResourceStore, AStillImageWithItsCompanionsAndDefaults) {
  ScratchFolder folder;
  std::vector<uint16_t> image(16, kRed), companion(16, 0), marks(16, 0);
  // Three pixels tell the outcomes apart: 1 has nothing in the companion and moves, 5 has a
  // companion pixel and stays, 6 moves and also gets the mark bit because the mark image is
  // non-zero there.
  image[0] = kKey;
  companion[5] = 0x0010;
  marks[6] = 0x0001;
  WriteTga(folder.Path("data/tgas/tank.tga"), 4, 4, image);
  WriteTga(folder.Path("data/tgas/tankc.TGA"), 4, 4, companion);
  WriteTga(folder.Path("data/tgas/tankm.TGA"), 4, 4, marks);
  GraphicLoadContext player2;
  player2.side = 1;
  int32_t r = CreateResource("data/tgas/tank.tga", GRAPHIC_KIND_FILE, 0, "Tank", 1, 1.0f, player2);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(gResourceCount, 1);
  const ResourceRecord& rec = gResources[r];
  EXPECT_EQ(rec.graphicWord, GRAPHIC_2DFILE);
  EXPECT_STREQ(rec.name, "Tank");
  EXPECT_EQ(rec.ownerPlayer, 1);
  EXPECT_EQ(rec.visualRange, 128);
  EXPECT_EQ(rec.shotCount[4], 1);
  EXPECT_FLOAT_EQ(rec.terrainFactors[TERRAIN_STREAM], 0.16f);
  ASSERT_NE(rec.companionImage.pixels, nullptr);
  EXPECT_EQ(rec.companionImage.keyColour, COMPANION_KEY);
  EXPECT_EQ(rec.image.pixels[1], kKey) << "moved into the companion";
  EXPECT_EQ(rec.companionImage.pixels[1], kRed);
  EXPECT_EQ(rec.image.pixels[5], kRed) << "stays where the companion has a pixel";
  EXPECT_EQ(rec.companionImage.pixels[5], COMPANION_KEY);
  EXPECT_EQ(rec.companionImage.pixels[6], kRed | COMPANION_MARK_BIT) << "marked";
}

TEST_F(ResourceStore, ACompanionOfAnotherSizeIsDiscarded) {
  ScratchFolder folder;
  WriteTga(folder.Path("data/tgas/jeep.tga"), 4, 4, std::vector<uint16_t>(16, kRed));
  WriteTga(folder.Path("data/tgas/jeepc.TGA"), 2, 2, std::vector<uint16_t>(4, 0));
  int32_t r = CreateResource("data/tgas/jeep.tga", GRAPHIC_KIND_FILE, 0, "Jeep", 1, 1.0f);
  EXPECT_EQ(gResources[r].companionImage.pixels, nullptr);
  EXPECT_EQ(gResources[r].image.pixels[3], kRed);
}

TEST_F(ResourceStore, ATransImageWithoutAMaskIsItsOwnAlpha) {
  ScratchFolder folder;
  std::vector<uint16_t> pixels(16, 0x7FFF);
  pixels[0] = 0;
  WriteTga(folder.Path("data/tgas/glow.tga"), 4, 4, pixels);
  int32_t r = CreateResource("data/tgas/glow.tga", GRAPHIC_KIND_TRANS_FILE, 0, "Glow", 1, 1.0f);
  EXPECT_EQ(gResources[r].graphicWord, 0x48000000u);
  // Bit 15 carries the opacity, taken from the pixel's own colour: white gets the bit, black does
  // not.
  EXPECT_EQ(gResources[r].image.pixels[1] & 0x8000, 0x8000) << "a white pixel is opaque";
  EXPECT_EQ(gResources[r].image.pixels[0] & 0x8000, 0);

  gHardware3D = 1;
  ReleaseAllTexturesNow();
  // The buffer has to be writable: the load empties the name through the context, even though no
  // such file exists.
  char maskFile[RESOURCE_FILE_NAME_LIMIT + 1] = "data/tgas/missing.tga";
  GraphicLoadContext withMask;
  withMask.maskFile = maskFile;
  CreateResource("data/tgas/glow.tga", GRAPHIC_KIND_TRANS_FILE, 0, "Glow3D", 1, 1.0f, withMask);
  EXPECT_EQ(CountLiveTexturePages(), 1);
  EXPECT_EQ(maskFile[0], '\0') << "the mask name is used once";
  ReleaseAllTexturesNow();
}

TEST_F(ResourceStore, LinksModelsAndDirectionSets) {
  ScratchFolder folder;
  WriteTga(folder.Path("data/tgas/hull.tga"), 4, 4, std::vector<uint16_t>(16, kRed));
  TouchAnimation(folder.Path("data/anims/rotor.spt"));
  WriteTestModel(folder.Path("data/models/turret.BSE"));
  int32_t r = CreateResource("data/tgas/hull.tga", GRAPHIC_KIND_FILE, 0, "Heli", 1, 1.0f);
  // A link word is the flag combined with the parent's index. A call with it attaches the graphic
  // to the parent and returns the parent's index.
  uint32_t link = RESOURCE_LINK_FLAG | static_cast<uint32_t>(r);
  EXPECT_EQ(CreateResource("data/anims/rotor.spt", GRAPHIC_KIND_TRANS_ANIM, link, "", 0, 1.0f), r);
  // The extension asked for does not matter: .3ds finds the .BSE file written above.
  EXPECT_EQ(CreateResource("data/models/turret.3ds", GRAPHIC_KIND_MODEL, link, "", 0, 1.0f), r);
  EXPECT_EQ(CreateResource("data/models/absent.bse", GRAPHIC_KIND_MODEL, link, "", 0, 1.0f), r);
  const ResourceRecord& rec = gResources[r];
  ASSERT_EQ(rec.linkCount, 3);
  EXPECT_EQ(rec.linkGraphics[0], 0x28000000u);
  EXPECT_NE(rec.linkAnimations[0].pixels, nullptr);
  EXPECT_EQ(rec.linkGraphics[1], GRAPHIC_3D + 0);
  EXPECT_EQ(rec.linkGraphics[2], GRAPHIC_3D | GRAPHIC_SLOT_MASK) << "a missing model draws nothing";
  EXPECT_EQ(gModelSlots[0].inUse, 1u);
  // A direction set given through a link word fills directionImages at the position passed, here
  // 3, and brings linkCount from 3 back to 0.
  EXPECT_EQ(CreateResource("data/anims/rotor.spt", GRAPHIC_KIND_DIRECTION_SET, link, "", 3, 1.0f), r);
  EXPECT_EQ(rec.linkCount, 0) << "direction sets are no links";
  EXPECT_EQ(rec.frameMode, 1);
  EXPECT_NE(rec.directionImages[3].pixels, nullptr);
  // Index 7 is beyond the one record in the table, so the link is refused with the same value as a
  // full table.
  EXPECT_EQ(CreateResource("x", GRAPHIC_KIND_FILE, RESOURCE_LINK_FLAG | 7u, "", 0, 1.0f), RESOURCE_SLOTS);
}

// GROUNDTRAILONLY reaches the readers through their context: with 3D hardware
// the animations of such a block (main graphic and links) stay plain pictures.
TEST_F(ResourceStore, PlainAnimationsOfTheContextMakeNoSpriteSheets) {
  ScratchFolder folder;
  TouchAnimation(folder.Path("data/anims/trail.spt"));
  gHardware3D = 1;
  ReleaseAllTexturesNow();
  GraphicLoadContext plain;
  plain.plainAnimations = true;
  int32_t r = CreateResource("data/anims/trail.spt", GRAPHIC_KIND_TRANS_ANIM, 0, "Trail", 1, 1.0f, plain);
  ASSERT_EQ(r, 0);
  uint32_t link = RESOURCE_LINK_FLAG | static_cast<uint32_t>(r);
  EXPECT_EQ(CreateResource("data/anims/trail.spt", GRAPHIC_KIND_TRANS_ANIM, link, "", 0, 1.0f, plain), r);
  EXPECT_EQ(CountLiveTexturePages(), 0);
  // The same call with a default context does make a page, which shows that the zero above came
  // from plainAnimations.
  CreateResource("data/anims/trail.spt", GRAPHIC_KIND_TRANS_ANIM, link, "", 0, 1.0f, GraphicLoadContext{});
  EXPECT_GE(CountLiveTexturePages(), 1) << "a sprite sheet";
  ReleaseAllTexturesNow();
}

TEST_F(ResourceStore, AFifthLinkIsFatal) {
  ScratchFolder folder;
  TouchAnimation(folder.Path("data/anims/wheel.spt"));
  int32_t r = CreateResource("data/anims/wheel.spt", GRAPHIC_KIND_ANIM, 0, "Truck", 1, 1.0f);
  uint32_t link = RESOURCE_LINK_FLAG | static_cast<uint32_t>(r);
  for (int32_t i = 0; i < 4; ++i) CreateResource("data/anims/wheel.spt", GRAPHIC_KIND_ANIM, link, "", 0, 1.0f);
  // Four links fit beside the main graphic. EXPECT_EXIT runs the fifth in a child process, so the
  // exit does not end the test run.
  EXPECT_EXIT(CreateResource("data/anims/wheel.spt", GRAPHIC_KIND_ANIM, link, "", 0, 1.0f),
              ::testing::ExitedWithCode(1), "Too Many Links");
}

TEST_F(ResourceStore, AFullTableCreatesNothing) {
  // Setting the count is enough to make the table look full. It goes back to 0 before TearDown,
  // since the records it covers were not made.
  gResourceCount = RESOURCE_SLOTS;
  EXPECT_EQ(CreateResource("data/tgas/none.tga", GRAPHIC_KIND_FILE, 0, "X", 1, 1.0f), RESOURCE_SLOTS);
  EXPECT_EQ(gResourceCount, RESOURCE_SLOTS);
  gResourceCount = 0;
}

TEST_F(ResourceStore, FreeingSharedPicturesFreesEachBlockOnce) {
  ScratchFolder folder;
  TouchAnimation(folder.Path("data/anims/men.spt"));
  WriteTestModel(folder.Path("data/models/ship.BSE"));
  int32_t set = CreateResource("data/anims/men.spt", GRAPHIC_KIND_DIRECTION_SET, 0, "Men", 0, 1.0f);
  EXPECT_EQ(gResources[set].graphicWord, GRAPHIC_2DSPTANIM);
  // The main image and direction 0 point at the same pixels, so freeing has to release that block
  // once, not once per pointer.
  EXPECT_EQ(gResources[set].image.pixels, gResources[set].directionImages[0].pixels);
  CreateResource("data/models/ship.bse", GRAPHIC_KIND_MODEL, 0, "Ship", 1, 2.0f);
  int32_t copy = CopyLinkedResource("Men", "MenCopy", true);
  ASSERT_GT(copy, 0);
  EXPECT_GT(GetMemoryInUse(), baseline);
  EXPECT_EQ(HasSpriteAnimation("Men"), 0);
  EXPECT_EQ(HasSpriteAnimation("Ship"), 1);
  FreeAllResources();
  EXPECT_EQ(GetMemoryInUse(), baseline);
  EXPECT_EQ(gResourceCount, 0);
  EXPECT_EQ(gModelSlots[0].inUse, 0u);
}

}  // namespace
