// The golden picture: the sample tank with its turret, team pattern 0, face
// lighting and its shadow, drawn by the software rasterizer with the depth
// buffer at a fixed pose into a 160 x 120 target, against the stored 16-bit
// picture tests/render/golden/tank.tga.
//
// Tolerance: a pixel matches when each 5-bit channel is within 1 of the
// stored one; at most 0.5 % of the pixels (96) may miss. The picture drawn is
// written as model-golden-tank.tga in the folder the tests run in (the build
// folder under ctest), for a person to look at; DOVRAK_UPDATE_GOLDEN=1
// rewrites the stored picture from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa_writer.h"
#include "platform/graphics/cammo.h"
#include "render/depth_layers.h"
#include "render/model_draw.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "render/soft_target.h"
#include "render/view_transform.h"
#include "sample/sample_models.h"

namespace {

constexpr int32_t kWidth = 160, kHeight = 120;
constexpr int32_t kTolerance = 1;
constexpr int32_t kMaxMisses = kWidth * kHeight / 200;

std::string GoldenPath() { return std::string(DOVRAK_REPRO_DIR) + "/../render/golden/tank.tga"; }

int32_t ChannelGap(uint16_t a, uint16_t b) {
  int32_t gap = 0;
  for (int32_t shift : {0, 5, 10}) {
    const int32_t d = std::abs(((a >> shift) & 31) - ((b >> shift) & 31));
    if (d > gap) gap = d;
  }
  return gap;
}

TEST(ModelGolden, TheTankDrawnAtAFixedPoseMatchesTheStoredPicture) {
  const std::filesystem::path runFolder = std::filesystem::current_path();
  std::vector<uint16_t> picture(kWidth * kHeight, MakePixel(9, 12, 6));
  {
    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
    InitAngleMath();
    ResetModelStoreForTest();
    LoadTeamPattern0();
    gCurrentCammo = 0;
    const int32_t hull = LoadModel("data\\models\\tank.BSE", 2.0f, 0, 0);
    const int32_t turret = LoadModel("data\\models\\tankturret.BSE", 2.0f, 0, 0);
    gCurrentCammo = -1;
    ASSERT_GE(hull, 0) << gModelLoadError;
    ASSERT_GE(turret, 0) << gModelLoadError;
    for (int32_t slot : {hull, turret}) {
      gModelSlots[slot].lightType = LIGHT_FACE;
      gModelSlots[slot].shadowImage = 0;
      gModelSlots[slot].shadowTolerance = 50.0f;
    }
    gModelSlots[turret].shadowImage = -1;
    {
      SoftwareModelCanvas canvas(picture.data(), kWidth, kHeight);
      gShadowCaster = 1;
      DrawModel(hull, 80, 62, 0, 700, 0, 2.5f, 0, 0);
      gShadowCaster = 0;
      DrawModel(turret, 80, 62, 0, 850, 0, 2.5f, 0, 0);
    }
    ResetModelStoreForTest();
    UnloadTeamPattern();
  }
  const std::string drawn = (runFolder / "model-golden-tank.tga").string();
  ASSERT_EQ(WriteTarga16File(drawn.c_str(), picture.data(), kWidth, kHeight), 1);
  const char* update = std::getenv("DOVRAK_UPDATE_GOLDEN");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(std::filesystem::path(GoldenPath()).parent_path());
    std::filesystem::copy_file(drawn, GoldenPath(), std::filesystem::copy_options::overwrite_existing);
  }
  const std::vector<uint8_t> golden = ReadTestFile(GoldenPath());
  ASSERT_EQ(golden.size(), 18u + kWidth * kHeight * 2) << "stored picture " << GoldenPath();
  int32_t misses = 0, drawnPixels = 0;
  const uint16_t ground = MakePixel(9, 12, 6);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) {
    const uint16_t want = static_cast<uint16_t>(golden[18 + i * 2] | golden[19 + i * 2] << 8);
    if (ChannelGap(picture[i], want) > kTolerance) ++misses;
    if (picture[i] != ground) ++drawnPixels;
  }
  EXPECT_LE(misses, kMaxMisses) << "see " << drawn;
  EXPECT_GT(drawnPixels, 1500) << "the tank covers a good part of the picture";
}

}  // namespace
