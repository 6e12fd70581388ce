// The OpenGL device drawing real pixels (Mesa's llvmpipe on SDL's offscreen
// driver; ctest runs these as gl.device with that driver): the z-mask hides
// queued 3D behind the interface but not the cursor, a quad wound clockwise
// on the screen is culled, and texels land 1:1. Skipped where no OpenGL 3.3
// context can be made (the dummy driver of every other test run).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/os_gfx3d.h"
#include "os/os_window.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "render/device3d_state.h"
#include "render/depth_layers.h"
#include "render/gfx_backend.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"
#include "render/z_mask.h"

namespace {

constexpr int32_t kW = 64, kH = 48;

// Each test draws a background picture, queues triangles over it, flushes and reads the real
// pixels back. Screen size, hardware flag and backend are globals and have to be set before the
// device is made.
class GlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved ahead of the first skip, because GoogleTest runs TearDown after a skipped SetUp too,
    // and TearDown writes these values back.
    savedW = gScreenWidth, savedH = gScreenHeight, savedHardware = gHardware3D;
    if (!OsHasMainWindow() && !OsCreateMainWindow("gl", false, kW, kH, 0, 0))
      GTEST_SKIP() << "no window: " << OsMainWindowError();
    gScreenWidth = kW, gScreenHeight = kH;
    gHardware3D = 1;
    gGfx3dBackend = &gOpenGlBackend;
    if (!CreateDirect3DDevice()) {
      opened = false;
      GTEST_SKIP() << "no OpenGL 3.3 context here: " << OsGfxError();
    }
    opened = true;
    gClipRect = {0, 0, kW, kH};
    gDepthBase = 0.95f;
    ResetTriangleQueue();
  }
  void TearDown() override {
    if (opened) {
      ShutdownDirect3D();
      OsGfxDropContext();
    }
    ResetTriangleQueue();
    gScreenWidth = savedW, gScreenHeight = savedH, gHardware3D = savedHardware;
  }
  std::vector<uint16_t> Frame() {
    // Pixel (x, y) is at y * kW + x, with five bits a channel: red 0x7C00, green 0x03E0, blue
    // 0x001F.
    std::vector<uint16_t> out(kW * kH);
    EXPECT_TRUE(OsGfxReadPicture(out.data(), kW, kH));
    return out;
  }
  void Flush() {
    // The mask has to reach the device before the queue is drawn, or it could not hide what lies
    // under it. It is cleared last so that the next frame starts without it.
    UploadZMask();
    const int32_t n = gFrameTriangleCount;
    gFrameTriangleCount = 0;
    FlushTriangleQueue(n);
    ClearZMask();
  }
  bool opened = false;
  int32_t savedW = 0, savedH = 0, savedHardware = 0;
};

TEST_F(GlDevice, TheZMaskHidesQueued3DButNotTheCursor) {
  std::vector<uint16_t> picture(kW * kH, 0x001F);
  OsGfxDrawPicture(picture.data(), kW, kH);
  ASSERT_NE(gZMask, nullptr);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW / 2; ++x) gZMask[y * kW + x] = ZMASK_INTERFACE;
  QueueScreenQuad(0, 0, 0, kW, kH, 0, 0, 0, 0);  // white, at 0.95
  std::vector<uint16_t> red(8 * 8, 0x7C00);
  const int32_t cursor = CreateTexturePage("cursor", red.data(), 8, 8, 0);
  // A quad takes its depth when it is queued, so the base is lowered for the cursor alone and put
  // back before the flush.
  gDepthBase = 0.00001f;
  QueueScreenQuad(cursor, 4, 4, 8, 8, 0, 0, 8, 8);
  gDepthBase = 0.95f;
  // Clockwise on the screen: top-left, top-right, bottom-right.
  QueueVertex cw[3] = {};
  const float corners[3][2] = {{40, 30}, {60, 30}, {60, 46}};
  // Depth 0.5 is in front of the white quad's 0.95, so the triangle would show if it were not
  // culled.
  for (int32_t k = 0; k < 3; ++k) cw[k] = QueueVertex{corners[k][0], corners[k][1], 0.5f, 1.0f, 0, 0, 0, 0};
  const int32_t zero[3] = {0, 0, 0}, full[3] = {280, 280, 280};
  SetQueueVertexColours(0, 1.0f, zero, full, zero);
  QueueTriangle(cw, -1, QUEUE_MODE_OPAQUE);
  Flush();
  const std::vector<uint16_t> f = Frame();
  // (20, 30) is in the masked left half and outside the cursor, (50, 10) in the open right half
  // above the triangle, (6, 6) inside the cursor's 4 to 11. At x = 58 the triangle's slanted edge
  // is at y = 30 + 18 * 16 / 20 = 44.4, so (58, 40) lies inside it.
  EXPECT_EQ(f[30 * kW + 20], 0x001F) << "behind the interface";
  EXPECT_EQ(f[10 * kW + 50], 0x7FFF) << "the white quad";
  EXPECT_EQ(f[6 * kW + 6], 0x7C00) << "the cursor in front of the interface";
  EXPECT_EQ(f[40 * kW + 58], 0x7FFF) << "the clockwise triangle is culled";
  ReleaseTexture(cursor);
}

TEST_F(GlDevice, TexelsLandOneToOneAndKeyTexelsAreTransparent) {
  std::vector<uint16_t> picture(kW * kH, 0x0000);
  OsGfxDrawPicture(picture.data(), kW, kH);
  const std::vector<uint16_t> texels = {0x7C00, 0x03E0, 0x001F, 0x0000, 0x7FFF, 0x4210};
  const int32_t page = CreateTexturePage("strip", texels.data(), 6, 1, 0);
  // Six texels on six pixels: texel i belongs at x = 10 + i in row 20.
  QueueScreenQuad(page, 10, 20, 6, 1, 0, 0, 6, 1);
  Flush();
  const std::vector<uint16_t> f = Frame();
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(f[20 * kW + 10 + i], texels[i]) << "texel " << i;
  ReleaseTexture(page);
}

TEST_F(GlDevice, PagesComeThroughADeviceOfAnotherSize) {
  std::vector<uint16_t> green(4 * 4, 0x03E0);
  const int32_t page = CreateTexturePage("green", green.data(), 4, 4, 0);
  // The pages must be saved while the old device still exists and made again once the new one is
  // open. The page number from before the change is then used to draw, so it has to survive both
  // steps.
  SaveAllTextures();
  ShutdownDirect3D();
  gScreenWidth = kW / 2, gScreenHeight = kH / 2;
  ASSERT_EQ(CreateDirect3DDevice(), 1);
  RecreateSavedTextures();
  std::vector<uint16_t> picture(kW * kH / 4, 0);
  OsGfxDrawPicture(picture.data(), kW / 2, kH / 2);
  gClipRect = {0, 0, kW / 2, kH / 2};
  QueueScreenQuad(page, 2, 2, 4, 4, 0, 0, 4, 4);
  Flush();
  std::vector<uint16_t> out(kW * kH / 4);
  ASSERT_TRUE(OsGfxReadPicture(out.data(), kW / 2, kH / 2));
  EXPECT_EQ(out[3 * (kW / 2) + 3], 0x03E0);
  ReleaseTexture(page);
}

}  // namespace

// Model faces filled with the software spans cover the pixels the software
// rasterizer covers and read the texels it reads: thin slivers, edges through
// pixel centres, steep and shallow edges, a face cut by the clip's right edge.
TEST_F(GlDevice, SoftwareSpansMatchTheRasterizerPixelForPixel) {
  std::vector<uint16_t> texels(16 * 16);
  // No texel is 0: the values run from 0x0422 to at most 0x1EC8. A pixel of 0 in the software
  // picture therefore means that nothing was drawn there.
  for (int32_t i = 0; i < 16 * 16; ++i) texels[i] = static_cast<uint16_t>(0x0421 * (1 + i % 7) + (i / 16) * 0x20 + 1);
  const int32_t page = CreateTexturePage("spans", texels.data(), 16, 16, 0);
  const TextureRecord* record = LiveTexture(page);
  ASSERT_NE(record, nullptr);
  const float du = static_cast<float>(record->pageWidth - 1), dv = static_cast<float>(record->pageHeight - 1);
  const uint32_t key = RegisterTextureKey(texels.data(), 16, 16);
  struct Case {
    int32_t x[3], y[3], u[3], v[3];
    int32_t clipRight;
  };
  // Counter-clockwise on the screen, so the device keeps them.
  const Case cases[] = {
      {{3, 5, 60}, {2, 45, 20}, {0, 2, 15}, {0, 15, 5}, kW},
      {{10, 11, 50}, {4, 44, 40}, {1, 1, 14}, {0, 15, 15}, kW},
      {{2, 2, 62}, {1, 47, 1}, {0, 0, 15}, {0, 15, 0}, kW},
      {{30, 0, 63}, {0, 47, 30}, {7, 0, 15}, {0, 15, 9}, 40},
      {{5, 6, 58}, {20, 27, 22}, {15, 0, 3}, {2, 9, 14}, kW},
  };
  std::vector<uint16_t> soft(kW * kH), depth(kW * kH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x[2]);
    std::vector<uint16_t> black(kW * kH, 0);
    OsGfxDrawPicture(black.data(), kW, kH);
    gClipRect = {0, 0, c.clipRight, kH};
    QueueVertex corners[3] = {};
    PolygonRecord p{};
    p.countAndStep = 3;
    p.textured = POLY_TEXTURED;
    p.textureKey = key;
    p.textureWidth = p.textureRowLength = p.textureHeight = 16;
    for (int32_t k = 0; k < 3; ++k) {
      corners[k] = QueueVertex{static_cast<float>(c.x[k]), static_cast<float>(c.y[k]), 0.95f, 1.0f, 0, 0,
                               (static_cast<float>(c.u[k]) + 0.5f) / du, (static_cast<float>(c.v[k]) + 0.5f) / dv};
      // The rasterizer's corners are measured from the middle of the screen, the queue's from its
      // top left: (60, 20) becomes (28, -4).
      p.screenX[k] = static_cast<float>(c.x[k] - kW / 2);
      p.screenY[k] = static_cast<float>(c.y[k] - kH / 2);
      p.u[k] = c.u[k];
      p.v[k] = c.v[k];
      p.red[k] = p.green[k] = p.blue[k] = 255;
    }
    const int32_t full[3] = {280, 280, 280};
    SetQueueVertexColours(0, 1.0f, full, full, full);
    // The queue counts textures from 0 and takes -1 for none, hence page - 1.
    QueueTriangle(corners, page - 1, QUEUE_MODE_OPAQUE | QUEUE_SOFTWARE_SPANS);
    Flush();
    const std::vector<uint16_t> gl = Frame();
    std::fill(soft.begin(), soft.end(), 0);
    std::fill(depth.begin(), depth.end(), 0x7FFF);
    SetSoftwareRenderTarget(soft.data(), kW, kH);
    gSoftwareZBuffer = reinterpret_cast<int16_t*>(depth.data());
    gSoftwareZBufferWidth = kW, gSoftwareZBufferHeight = kH;
    gDepthBaseInt = 100;
    RasterTexturedZ(&p, 0);
    // soft and depth are local to this test, so the globals must not keep pointing at them.
    gSoftwareZBuffer = nullptr;
    gSoftwareZBufferWidth = gSoftwareZBufferHeight = 0;
    SetSoftwareRenderTarget(nullptr, 0, 0);
    int32_t drawn = 0, differ = 0;
    for (int32_t i = 0; i < kW * kH; ++i) {
      drawn += soft[i] != 0;
      // Only the three colour channels count, so the top bit is masked off on both sides.
      if ((gl[i] & 0x7FFF) != (soft[i] & 0x7FFF)) {
        // Five pixels a case are reported at most, but differ goes on counting.
        if (differ++ < 5) ADD_FAILURE() << "pixel " << i % kW << ", " << i / kW << ": " << gl[i] << " != " << soft[i];
      }
    }
    // Without this, two empty pictures would pass as equal.
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(differ, 0);
  }
  gClipRect = {0, 0, kW, kH};
  ReleaseTextureKey(key);
  ReleaseTexture(page);
}
