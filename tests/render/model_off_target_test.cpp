// A model whose faces cannot reach the clip skips its faces' set-up and
// rasterizing: the pixels, the depth buffer and the model's screen extent
// must be exactly those of drawing every face. Wrapping the program's own
// rasterizers turns the skip off, so each pose is drawn both ways and the
// results compared, at points that step across each edge of the clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/angles.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/cammo.h"
#include "platform/image_test_support.h"
#include "render/depth_layers.h"
#include "render/model_draw.h"
#include "render/model_slots.h"
#include "render/view_transform.h"
#include "render/model_test_support.h"
#include "sample/sample_models.h"

namespace {

constexpr int32_t kWidth = 96, kHeight = 72;
const ClipRect kClip = {20, 14, 76, 58};

// The program's rasterizers behind other addresses: the same drawing,
// without the skip.
const ModelRasterizer kWrapped = {
    [](const PolygonRecord* p, int32_t s) { MODEL_RASTERIZER.texturedZ(p, s); },
    [](const PolygonRecord* p, int32_t s) { MODEL_RASTERIZER.shadedZ(p, s); },
    [](const PolygonRecord* p, int32_t s) { MODEL_RASTERIZER.textured(p, s); },
    [](const PolygonRecord* p, int32_t s) { MODEL_RASTERIZER.shaded(p, s); },
    MODEL_RASTERIZER.zbufferEnabled,
};

struct Drawn {
  std::vector<uint16_t> pixels;
  std::vector<int16_t> depth;
  int32_t extentX, extentY;
};

Drawn DrawAt(int32_t slot, int32_t x, int32_t y, int32_t heading, bool zbuffer, const ModelRasterizer& r) {
  Drawn d{std::vector<uint16_t>(kWidth * kHeight, 0x1234), {}, 0, 0};
  gModelRasterizer = r;
  {
    SoftwareModelCanvas canvas(d.pixels.data(), kWidth, kHeight);
    gClipRect = kClip;
    if (!zbuffer) SetZBufferEnabled(0);
    DrawModel(slot, x, y, 0, heading, 0, 1.5f, 0, 0);
    d.extentX = gModelExtentX;
    d.extentY = gModelExtentY;
    if (zbuffer && gSoftwareZBuffer != nullptr) d.depth.assign(gSoftwareZBuffer, gSoftwareZBuffer + kWidth * kHeight);
  }
  gModelRasterizer = MODEL_RASTERIZER;
  return d;
}

TEST(ModelOffTarget, SkippingAModelOutsideTheClipChangesNoPixel) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  InitAngleMath();
  ResetModelStoreForTest();
  LoadTeamPattern0();
  gCurrentCammo = 0;
  const int32_t slot = LoadModel("data\\models\\tank.BSE", 2.0f, 0, 0);
  gCurrentCammo = -1;
  ASSERT_GE(slot, 0) << gModelLoadError;
  gModelSlots[slot].lightType = LIGHT_FACE;
  int32_t compared = 0, blank = 0;
  for (bool zbuffer : {true, false})
    for (int32_t heading : {0, 700, 1900})
      // Across the left and right edges on the middle row, across the top
      // and bottom edges on the middle column, and the far corners.
      for (int32_t step = -60; step <= 60; step += 3) {
        const int32_t points[4][2] = {{kClip.left + step, 36},
                                      {kClip.right + step, 36},
                                      {48, kClip.top + step},
                                      {48, kClip.bottom + step}};
        for (const auto& p : points) {
          const Drawn skipped = DrawAt(slot, p[0], p[1], heading, zbuffer, MODEL_RASTERIZER);
          const Drawn full = DrawAt(slot, p[0], p[1], heading, zbuffer, kWrapped);
          ASSERT_EQ(skipped.pixels, full.pixels) << p[0] << "," << p[1] << " heading " << heading;
          ASSERT_EQ(skipped.depth, full.depth) << p[0] << "," << p[1] << " heading " << heading;
          EXPECT_EQ(skipped.extentX, full.extentX);
          EXPECT_EQ(skipped.extentY, full.extentY);
          ++compared;
          bool any = false;
          for (uint16_t px : full.pixels) any = any || px != 0x1234;
          blank += any ? 0 : 1;
        }
      }
  // The sweep holds both kinds: models drawn into the clip and models left out.
  EXPECT_GT(blank, compared / 10);
  EXPECT_LT(blank, compared * 9 / 10);
  ResetModelStoreForTest();
  UnloadTeamPattern();
}

}  // namespace
