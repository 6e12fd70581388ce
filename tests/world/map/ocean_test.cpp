#include <string>
#include <vector>

#include "platform/image_test_support.h"
#include "formats/image_writers.h"
#include "world/map/ocean.h"
#include "render/view_transform.h"
#include "formats/sprite_writers.h"
#include "world/map/tile_store.h"

namespace {

// Tile set 0: a 4 x 4 picture of numbered pixels and an animation whose one
// visible pixel (frame k: pixel k of the first row) lands on the picture's
// top-left corner. Tile set 1: a picture without an animation.
class OceanTest : public TargetTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("data/ambient");
    std::vector<uint16_t> px(16), other(16, 0x0300);
    for (int32_t i = 0; i < 16; ++i) px[i] = static_cast<uint16_t>(i + 1);
    std::string error;
    ASSERT_TRUE(WriteFileBytes("data/ambient/oceano.tga", MakeTarga16(4, 4, px, true), &error));
    ASSERT_TRUE(WriteFileBytes("data/ambient/oceand.tga", MakeTarga16(4, 4, other, true), &error));
    std::vector<SpriteFrameSpec> frames;
    for (int32_t k = 0; k < 2; ++k) {
      SpriteFrameSpec f = MakeFlatFrame(3, 1, 0x7C1F, 0x7C1F);
      f.pixels[1 + k] = 0x7FFF;
      frames.push_back(f);
    }
    ASSERT_TRUE(WriteFileBytes("data/ambient/ocean.spt", MakeSpriteAnimation(frames, SpriteStorage::Plain), &error));
    gTileSet = 0;
    gCameraX = gCameraY = 0;
    gCameraZoom = 1.0f;
  }
  void TearDown() override {
    FreeOceanImages();
    gTileSet = 0;
    gCameraX = gCameraY = 0;
    gCameraZoom = 1.0f;
    TargetTest::TearDown();
  }
  ScratchFolder folder;
};

TEST_F(OceanTest, NothingIsDrawnBeforeThePictureLoads) {
  UseTarget(4, 4, 0x1111);
  EXPECT_EQ(DrawOceanBackground(), 0);
  EXPECT_EQ(At(0, 0), 0x1111);
}

TEST_F(OceanTest, TheAnimationFrameIsComposedAtThePictureTopLeft) {
  UpdateOceanAnimation();
  const ImageRecord* copy = GetOceanCopy();
  ASSERT_NE(copy->pixels, nullptr);
  const int32_t counter = GetOceanFrameCounter();
  // Frame counter % 2 is drawn keyed: its white pixel at x = 1 + frame.
  EXPECT_EQ(copy->pixels[1 + counter % 2], 0x7FFF);
  EXPECT_EQ(copy->pixels[4], 5);
  UseTarget(8, 4, 0);
  ASSERT_NE(DrawOceanBackground(), 0);
  EXPECT_EQ(At(4 + 1 + counter % 2, 0), 0x7FFF);  // tiled
  EXPECT_EQ(At(5, 1), 6);
  EXPECT_EQ(gClipRect.right, 8);
}

TEST_F(OceanTest, ATileSetWithoutAnAnimationShowsTheStillPictureAndLoadsOnce) {
  UpdateOceanAnimation();
  const int32_t loads = GetOceanLoadCount();
  gTileSet = 1;
  for (int32_t i = 0; i < 3; ++i) UpdateOceanAnimation();
  EXPECT_EQ(GetOceanLoadCount(), loads + 1);
  const ImageRecord* copy = GetOceanCopy();
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(copy->pixels[i], 0x0300);
}

TEST_F(OceanTest, ANegativeCameraWrapsAndAZoomOfHalfShrinksThePattern) {
  gTileSet = 1;
  UpdateOceanAnimation();  // the still picture of tile set 1 first, then tile set 0 without changing it
  gTileSet = 0;
  std::filesystem::remove("data/ambient/ocean.spt");
  UpdateOceanAnimation();
  UseTarget(4, 4, 0);
  gCameraX = -1, gCameraY = -6;
  DrawOceanBackground();
  // x offset 3, y offset 2: target (0, 0) is picture (3, 2) = 12.
  EXPECT_EQ(At(0, 0), 12);
  EXPECT_EQ(At(1, 0), 9);
  EXPECT_EQ(At(0, 2), 4);
  gCameraX = gCameraY = 0;
  gCameraZoom = 0.5f;
  DrawOceanBackground();
  EXPECT_EQ(At(1, 1), 11);  // picture (2, 2)
  EXPECT_EQ(At(2, 0), 1);   // picture (4 mod 4, 0)
  gCameraZoom = 0.0f;       // no endless step: drawn 1:1
  DrawOceanBackground();
  EXPECT_EQ(At(1, 1), 6);
}

}  // namespace
