// The z-mask's stamping blits (target and mask together), the bracket, and
// the depth layers of a frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "platform/graphics/targa_writer.h"
#include "render/depth_layers.h"
#include "render/soft_target.h"
#include "render/z_mask.h"

namespace {

// The tests draw small images through the z-mask blits onto a 16 x 12 target and compare target
// and mask pixel by pixel, then follow the depth base through its layers. Stamps come in two
// kinds: interface blits write a fixed value, while scaled world blits write the current depth
// base times 65535. At this size every pixel can be checked, including those that must stay
// untouched.
constexpr int32_t kW = 16, kH = 12;
constexpr uint16_t kKey = 0x7C1F;

// The mask must match the target's size, so the target is set up first. TearDown resets the
// globals before the base class drops the target.
class ZMask : public TargetTest {
 protected:
  void SetUp() override {
    UseTarget(kW, kH, 0);
    gHardware3D = 1;
    AllocateZMask(kW, kH);
  }
  void TearDown() override {
    FreeZMask();
    gHardware3D = 0;
    SetDepthBase(HARDWARE_DEPTH_BASE);
    TargetTest::TearDown();
  }
  // Indexes with the pitch kW, so it holds just for a mask of the fixture's size; the border box
  // test, on an 80-wide target, indexes gZMask itself.
  uint16_t MaskAt(int32_t x, int32_t y) const { return gZMask[y * kW + x]; }
  int32_t Stamped(uint16_t value) const {
    int32_t n = 0;
    for (int32_t i = 0; i < kW * kH; ++i) n += gZMask[i] == value;
    return n;
  }
};

// A 4 x 3 image: its key colour at (1, 0) and (2, 2); the other pixels 1..12.
TestImage Picture() {
  std::vector<uint16_t> px(12);
  for (int32_t i = 0; i < 12; ++i) px[i] = static_cast<uint16_t>(i + 1);
  px[1] = kKey;
  px[10] = kKey;
  return TestImage(4, 3, px, kKey);
}

TEST_F(ZMask, StampingBlitsDrawAndStampTheSamePixels) {
  struct Case {
    const char* what;
    void (*blit)(ImageRecord*, int32_t, int32_t, int32_t, int32_t);
    int32_t x, y, w, h;
    // Worked from the picture: cut by 2 columns and 1 row, a 2 x 2 block remains with the key at
    // (2, 2), leaving 3. At twice the size each key pixel covers 4, so 48 - 8 = 40; with four
    // target columns cut, 24 - 4 = 20.
    int32_t drawn;  // pixels drawn and stamped
    // 0 marks the cases whose stamp follows the depth base.
    uint16_t stamp;
  } cases[] = {
      {"opaque", [](ImageRecord* i, int32_t x, int32_t y, int32_t, int32_t) { BlitImageWithZMask(i, x, y); },
       3, 2, 4, 3, 12, ZMASK_INTERFACE},
      {"keyed", [](ImageRecord* i, int32_t x, int32_t y, int32_t, int32_t) { BlitImageKeyedWithZMask(i, x, y); },
       3, 2, 4, 3, 10, ZMASK_INTERFACE},
      {"keyed, cut at the left and top", [](ImageRecord* i, int32_t x, int32_t y, int32_t, int32_t) {
         BlitImageKeyedWithZMask(i, x, y);
       }, -2, -1, 4, 3, 3, ZMASK_INTERFACE},
      {"keyed, cut at the right and bottom", [](ImageRecord* i, int32_t x, int32_t y, int32_t, int32_t) {
         BlitImageKeyedWithZMask(i, x, y);
       }, 14, 10, 4, 3, 3, ZMASK_INTERFACE},
      {"scaled with depth, twice the size", BlitImageScaledWithDepth, 2, 2, 8, 6, 40, 0},
      {"scaled with depth, cut at the left", BlitImageScaledWithDepth, -4, 0, 8, 6, 20, 0},
  };
  for (const Case& c : cases) {
    // A fresh target and mask for each case, so that leftovers of the previous blit are not
    // counted.
    UseTarget(kW, kH, 0);
    ClearZMask();
    SetDepthBase(0.5f);
    TestImage img = Picture();
    c.blit(img.get(), c.x, c.y, c.w, c.h);
    // 0.5 x 65535 = 32767.5, truncated to 32767.
    uint16_t stamp = c.stamp ? c.stamp : static_cast<uint16_t>(0.5f * 65535.0f);
    int32_t drawn = 0;
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        // The target starts at 0 and no pixel of the picture is 0, so nonzero means drawn. The
        // opaque blit draws the key colour too.
        bool d = At(x, y) != 0;
        drawn += d;
        EXPECT_EQ(MaskAt(x, y), d ? stamp : ZMASK_CLEAR) << c.what << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

TEST_F(ZMask, ACutScaledBlitStartsTheSourceThatManyStepsIn) {
  TestImage img = Picture();
  BlitImageScaledWithDepth(img.get(), -2, 0, 8, 6);  // 2x: the cut of 2 skips source column 0
  EXPECT_EQ(At(0, 0), 0);  // source column 1 of row 0 is the key: not drawn
  EXPECT_EQ(At(1, 0), 0);
  EXPECT_EQ(At(2, 0), 3);
  // Target row 2 is source row 1, and column 0 shows source column 1: 1 x 4 + 1 + 1 = 6.
  EXPECT_EQ(At(0, 2), 6);
  // The image remembers the position asked for, not the clipped one.
  EXPECT_EQ(img->lastX, -2);
}

TEST_F(ZMask, TheTopBitIsClearedBeforeTheKeyTest) {
  // With bit 15 dropped, the first pixel equals the key and is skipped, and 0x8005 is drawn as 5.
  TestImage img(2, 1, {static_cast<uint16_t>(kKey | 0x8000), 0x8005}, kKey);
  BlitImageScaledWithDepth(img.get(), 0, 0, 2, 1);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(1, 0), 5);
}

TEST_F(ZMask, TintedWorldSpritesMoveEachChannel) {
  TestImage img(1, 1, {static_cast<uint16_t>((30 << 10) | (2 << 5) | 10)}, kKey);
  SetDepthBase(0.0f);
  BlitImageScaledTintedWithDepth(img.get(), 1, 1, 2, 2, 4, -4, -4);
  // Each channel is held to 0..31 by itself: 30 + 4 gives 31, 2 - 4 gives 0 and 10 - 4 gives 6,
  // with no carry into a neighbour.
  EXPECT_EQ(At(1, 1), (31 << 10) | (0 << 5) | 6);
  EXPECT_EQ(At(2, 2), (31 << 10) | (0 << 5) | 6);
  EXPECT_EQ(MaskAt(2, 2), 1);  // depth 0 is held at the nearest stamp, not wrapped
}

TEST_F(ZMask, WithoutHardware3DTheBlitsAreTheirPlainBlits) {
  gHardware3D = 0;
  TestImage img = Picture();
  BlitImageKeyedWithZMask(img.get(), 0, 0);
  ReserveZMaskRect(0, 0, kW, kH);
  EXPECT_EQ(At(0, 0), 1);
  // The sprite was drawn, yet neither it nor the reserve call touched the mask.
  EXPECT_EQ(Stamped(ZMASK_CLEAR), kW * kH);
  gHardware3D = 1;
  FreeZMask();
  BlitImageKeyedWithZMask(img.get(), 0, 0);  // no mask: no harm
  ClearZMask();
  UploadZMask();
}

// Begin sets the row cursor to the start of the mask only when no bracket is open. Blits inside an
// open bracket leave the cursor alone.
TEST_F(ZMask, ANestedBlitKeepsTheCallersBracket) {
  BeginZMaskDrawing();
  uint16_t* cursor = gZMaskRow + 5;
  gZMaskRow = cursor;  // a caller moving its row cursor
  TestImage img = Picture();
  BlitImageWithZMask(img.get(), 0, 0);
  EXPECT_EQ(gZMaskRow, cursor);
  BeginZMaskDrawing();
  EXPECT_EQ(gZMaskRow, cursor);
  // Begins are not counted: this single End closes the bracket after two of them, so the next
  // Begin starts at the top again.
  EndZMaskDrawing();
  BeginZMaskDrawing();
  EXPECT_EQ(gZMaskRow, gZMask);
  EndZMaskDrawing();
}

TEST_F(ZMask, ReservedRectanglesAreClippedToTheTarget) {
  ReserveZMaskRect(-3, 10, 5, 9);
  // Columns -3..1 and rows 10..18 leave columns 0..1 and rows 10..11. Reserving stamps the mask
  // and draws nothing.
  EXPECT_EQ(Stamped(ZMASK_INTERFACE), 2 * 2);
  EXPECT_EQ(MaskAt(1, 11), ZMASK_INTERFACE);
  EXPECT_EQ(At(1, 11), 0);
}

TEST_F(ZMask, BorderBoxTopEdgeCoversXPlus8ToTheEnd) {
  ScratchFolder folder;
  std::vector<uint16_t> border(32 * 32, 0x0001);
  border[0] = kKey;
  // Gives the edges a value apart from the corners' 1, so overlaps can be told apart.
  for (int32_t r = 0; r < 32; ++r) border[r * 32 + 16] = 0x0002;  // column 16: the edges
  border[1] = kKey;  // keyed pixels stay out of both
  ASSERT_EQ(WriteTarga16File(folder.Path("data/tgas/border.tga").c_str(), border.data(), 32, 32), 1);
  UseTarget(80, 60, 0);
  AllocateZMask(80, 60);
  DrawBorderBoxWithZMask(10, 10, 40, 30);
  // Top edge rows 2..17 over x 18..49 (w - 8 columns from x + 8).
  EXPECT_EQ(At(17, 9), 1);   // top-left corner
  EXPECT_EQ(At(18, 9), 2);
  EXPECT_EQ(At(49, 9), 2);   // over the right corner's first eight columns
  EXPECT_EQ(At(50, 9), 1);
  EXPECT_EQ(At(2, 2), 0);    // the key
  EXPECT_EQ(gZMask[2 * 80 + 2], ZMASK_CLEAR);
  EXPECT_EQ(gZMask[9 * 80 + 49], ZMASK_INTERFACE);
  EXPECT_EQ(gZMask[9 * 80 + 50], ZMASK_INTERFACE);
  // The side edges, rows y + 8 .. y + h - 9, from image row 16.
  EXPECT_EQ(At(17, 18), 1);
  EXPECT_EQ(At(5, 31), 1);
  EXPECT_EQ(At(42, 20), 2);  // the right edge's first column is image column 16
  EXPECT_EQ(At(18, 18), 0);  // inside the frame: nothing
  EXPECT_EQ(gZMask[18 * 80 + 18], ZMASK_CLEAR);
  FreeZMask();
}

TEST(DepthLayers, HardwareLayersStopAtTheLastInsteadOfPassingZero) {
  gHardware3D = 1;
  SetZBufferEnabled(1);
  ResetFrameDepth();
  EXPECT_FLOAT_EQ(gDepthBase, 0.95f);
  for (int32_t i = 0; i < DEPTH_LAYER_LIMIT; ++i) NextDepthLayer();
  float last = gDepthBase;
  // The last layer stays above 0, and later requests reuse it; each of those is counted as shared.
  EXPECT_GT(last, 0.004f);
  EXPECT_LT(last, 0.006f);
  for (int32_t i = 0; i < 50; ++i) NextDepthLayer();
  EXPECT_EQ(gDepthBase, last);
  EXPECT_EQ(gDepthLayersShared, 50);
  ResetFrameDepth();
  EXPECT_FLOAT_EQ(gDepthBase, 0.95f);
  EXPECT_EQ(gDepthLayersShared, 0);
  gHardware3D = 0;
  SetZBufferEnabled(0);
}

// The integer depth falls by exactly 82 a layer: 32685, 32603, 32521, 32439.
TEST(DepthLayers, SoftwareIntegerCopyDropsItsFractionEachLayer) {
  std::vector<uint16_t> pixels(8 * 4);
  SetSoftwareRenderTarget(pixels.data(), 8, 4);
  gHardware3D = 0;
  SetZBufferEnabled(1);
  ResetFrameDepth();
  ASSERT_NE(gSoftwareZBuffer, nullptr);
  EXPECT_EQ(gSoftwareZBufferWidth, 8);
  // Index 31 is the last cell of the 8 x 4 buffer, so the far fill reached the end.
  EXPECT_EQ(gSoftwareZBuffer[31], SOFTWARE_DEPTH_FAR);
  const int32_t expected[] = {32685, 32603, 32521, 32439};
  for (int32_t e : expected) {
    EXPECT_EQ(gDepthBaseInt, e);
    NextDepthLayer();
  }
  // Four layers are already taken. The ten requests past the limit must not lower the value
  // further.
  for (int32_t i = 4; i < DEPTH_LAYER_LIMIT + 10; ++i) NextDepthLayer();
  EXPECT_EQ(gDepthBaseInt, 32685 - 82 * DEPTH_LAYER_LIMIT);
  EXPECT_GE(gDepthBaseInt, 0);
  EXPECT_GT(gDepthBase, 0.0f);
  // A new target size makes the buffer anew; layering off frees it.
  std::vector<uint16_t> bigger(10 * 6);
  SetSoftwareRenderTarget(bigger.data(), 10, 6);
  ResetFrameDepth();
  EXPECT_EQ(gSoftwareZBufferWidth, 10);
  EXPECT_EQ(gSoftwareZBuffer[59], SOFTWARE_DEPTH_FAR);
  SetZBufferEnabled(0);
  ResetFrameDepth();
  EXPECT_EQ(gSoftwareZBuffer, nullptr);
  // The target points into local vectors, so it is dropped before they are destroyed.
  SetSoftwareRenderTarget(nullptr, 0, 0);
}

}  // namespace
