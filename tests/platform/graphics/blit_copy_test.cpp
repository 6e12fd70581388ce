/*
 * Draws small images of numbered pixels into a small 16-bit buffer and compares it with the exact
 * pixels expected, so a clipping or scaling error shows as a wrong number at a known column. The
 * fixture tests choose a target with UseTarget, may narrow the clip rectangle, and then blit.
 * Target and clip rectangle are globals shared by the blits, and the last test changes the back
 * buffer globals beneath them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/image_test_support.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"

namespace {

class BlitCopy : public TargetTest {};

TEST_F(BlitCopy, ANegativeXDrawsTheImageFromItsSixthColumn) {
  UseTarget(8, 2);
  TestImage img(8, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  // Columns 0 to 4 fall left of the target, so column 5, holding 6, lands in column 0. The image
  // records the requested -5, not the clipped position.
  BlitImage(img.get(), -5, 1);
  EXPECT_EQ(Row(0), std::vector<uint16_t>(8, 0));
  EXPECT_EQ(Row(1), (std::vector<uint16_t>{6, 7, 8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(img->lastX, -5);
  EXPECT_EQ(img->lastY, 1);
  BlitImage(img.get(), 6, -1);  // off the top: nothing; then right edge cut
  BlitImage(img.get(), 6, 0);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 1, 2}));
}

TEST_F(BlitCopy, SetClipRectKeepsToTheTarget) {
  UseTarget(64, 64);
  // The arguments are x, y, width and height, while the stored rectangle holds edges: -10 + 50
  // gives a right edge of 40, and below 20 + 100 is cut from 120 to 64.
  SetClipRect(-10, -10, 50, 50);
  EXPECT_EQ(gClipRect.left, 0);
  EXPECT_EQ(gClipRect.top, 0);
  EXPECT_EQ(gClipRect.right, 40);
  EXPECT_EQ(gClipRect.bottom, 40);
  SetClipRect(20, 10, 100, 100);
  EXPECT_EQ(gClipRect.left, 20);
  EXPECT_EQ(gClipRect.top, 10);
  EXPECT_EQ(gClipRect.right, 64);
  EXPECT_EQ(gClipRect.bottom, 64);
}

TEST_F(BlitCopy, TheClipRectangleExcludesItsRightAndBottom) {
  UseTarget(4, 4);
  SetClipRect(1, 1, 2, 2);
  TestImage img(4, 4, std::vector<uint16_t>(16, 9));
  BlitImageClipped(img.get(), 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, y), (x >= 1 && x < 3 && y >= 1 && y < 3) ? 9 : 0) << x << "," << y;
}

TEST_F(BlitCopy, AClipRectangleLargerThanTheTargetIsCutToIt) {
  UseTarget(4, 4);
  // Writing the global directly skips the cutting that SetClipRect does, so the blits themselves
  // must keep inside the 4 x 4 buffer.
  gClipRect = ClipRect{-3, -3, 100, 100};  // left over from a larger target
  TestImage img(8, 8, std::vector<uint16_t>(64, 5));
  BlitImageClipped(img.get(), -2, -2);
  BlitImageScaledClipped(img.get(), -2, -2, 20, 20);
  BlitImageKeyedClipped(img.get(), 1, 1);
  EXPECT_EQ(buffer, std::vector<uint16_t>(16, 5));
}

TEST_F(BlitCopy, KeyedBlitsLeaveOutTheKeyColour) {
  UseTarget(4, 1, 7);
  TestImage img(4, 1, {3, 1, 3, 2}, 3);
  BlitImageKeyed(img.get(), 0, 0);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{7, 1, 7, 2}));
  SetClipRect(0, 0, 3, 1);
  std::fill(buffer.begin(), buffer.end(), 7);
  BlitImageKeyedClipped(img.get(), 0, 0);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{7, 1, 7, 7}));
}

TEST_F(BlitCopy, DoublingTheWidthRepeatsEachColumnTwice) {
  UseTarget(24, 1);
  std::vector<uint16_t> px;
  for (uint16_t i = 1; i <= 10; ++i) px.push_back(i);
  TestImage img(10, 1, px, 99);
  BlitImageScaledKeyed(img.get(), 2, 0, 20, 1);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(2 + x, 0), x / 2 + 1) << x;
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(22, 0), 0);
}

TEST_F(BlitCopy, EightAndTwelveBitStepsPickDifferentColumns) {
  // 2 columns into 27: column 14 is source 0 with 8.8 steps, source 1 with 4.12.
  UseTarget(27, 2);
  TestImage img(2, 1, {1, 2}, 99);
  // The 8.8 step is 2 * 256 / 27 = 18, and 14 * 18 = 252 is still below 256, so column 14 reads
  // source 0. The 4.12 step is 2 * 4096 / 27 = 303, and 14 * 303 = 4242 has passed 4096, so it
  // reads source 1.
  BlitImageScaled(img.get(), 0, 0, 27, 1);
  BlitImageScaledClipped(img.get(), 0, 1, 27, 1);
  EXPECT_EQ(At(13, 0), 1);
  EXPECT_EQ(At(14, 0), 1);
  EXPECT_EQ(At(15, 0), 2);
  EXPECT_EQ(At(13, 1), 1);
  EXPECT_EQ(At(14, 1), 2);
  std::fill(buffer.begin(), buffer.end(), 0);
  BlitImageScaledKeyedClipped(img.get(), 0, 1, 27, 1);
  EXPECT_EQ(At(14, 1), 2);
}

TEST_F(BlitCopy, AScaledStartIsAdvancedPastTheClippedPart) {
  UseTarget(8, 1);
  TestImage img(4, 1, {1, 2, 3, 4});
  BlitImageScaled(img.get(), -3, 0, 8, 1);  // step 128: box columns 3..7 take source 1, 2, 2, 3, 3
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{2, 3, 3, 4, 4, 0, 0, 0}));
  std::fill(buffer.begin(), buffer.end(), 0);
  // The 4.12 step is 4 * 4096 / 8 = 2048, so the first visible column samples at 2 * 2048 = 4096,
  // which is source 1, value 2. Sampling from 0 at the clip edge would put a 1 there.
  SetClipRect(2, 0, 8, 1);
  BlitImageScaledClipped(img.get(), 0, 0, 8, 1);  // 4.12 steps, clipped at 2
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{0, 0, 2, 2, 3, 3, 4, 4}));
}

// At its own size a scaled blit (both step widths, keyed or not, clipped at
// every edge) draws exactly what the unscaled blit draws.
TEST_F(BlitCopy, UnitScaleDrawsAsTheUnscaledBlit) {
  const int32_t w = 37, h = 5;
  std::vector<uint16_t> px;
  // i * 3 + 1 never gives the key 9 or the background 5, so a key pixel wrongly drawn or skipped
  // always changes the comparison.
  for (int32_t i = 0; i < w * h; ++i) px.push_back(static_cast<uint16_t>(i % 7 == 3 ? 9 : i * 3 + 1));
  TestImage img(w, h, px, 9);
  const struct {
    void (*scaled)(ImageRecord*, int32_t, int32_t, int32_t, int32_t);
    void (*plain)(ImageRecord*, int32_t, int32_t);
  } pairs[] = {{BlitImageScaled, BlitImage},
               {BlitImageScaledClipped, BlitImageClipped},
               {BlitImageScaledKeyed, BlitImageKeyed},
               {BlitImageScaledKeyedClipped, BlitImageKeyedClipped}};
  for (const auto& p : pairs) {
    for (int32_t x : {-13, -1, 0, 4, 20}) {
      for (int32_t y : {-2, 0, 3}) {
        UseTarget(40, 8, 5);
        SetClipRect(0, 0, 40, 8);
        p.plain(img.get(), x, y);
        std::vector<uint16_t> want = buffer;
        // Without a fresh background, pixels left by the plain blit would hide any that the scaled
        // one misses.
        std::fill(buffer.begin(), buffer.end(), 5);
        p.scaled(img.get(), x, y, w, h);
        EXPECT_EQ(buffer, want) << x << "," << y;
      }
    }
  }
}

TEST_F(BlitCopy, NoSizeAndNoPixelsDrawNothing) {
  UseTarget(4, 4, 6);
  TestImage img(2, 2, {1, 2, 3, 4});
  for (auto blit : {BlitImageScaled, BlitImageScaledKeyed, BlitImageScaledKeyedClipped, BlitImageScaledClipped}) {
    blit(img.get(), 0, 0, 0, 4);
    blit(img.get(), 0, 0, 4, 0);
    blit(img.get(), 0, 0, -3, 4);
  }
  ImageRecord empty{};
  BlitImage(&empty, 0, 0);
  BlitImageScaled(&empty, 0, 0, 4, 4);
  EXPECT_EQ(buffer, std::vector<uint16_t>(16, 6));
}

TEST(RenderTarget, FollowsTheBackBufferUnlessRedirected) {
  // The globals are about to point at local vectors, so they are saved here and put back before
  // those vectors are destroyed.
  uint16_t* savedBuffer = gBackBuffer;
  int32_t savedW = gScreenWidth, savedH = gScreenHeight;
  std::vector<uint16_t> back(6 * 4, 0), other(8 * 2, 0);
  gBackBuffer = back.data();
  gScreenWidth = 6;
  gScreenHeight = 4;
  EXPECT_EQ(SyncRenderTarget().pixels, back.data());
  EXPECT_EQ(gRenderTarget.pitch, 6);
  EXPECT_EQ(gRenderTarget.height, 4);

  TestImage into(3, 2, {});
  TestImage dot(1, 1, {5});
  SaveRenderTarget();
  SetRenderTargetToImage(into.get());
  BlitImage(dot.get(), 2, 1);
  RestoreRenderTarget();
  EXPECT_EQ(into.px, (std::vector<uint16_t>{0, 0, 0, 0, 0, 5}));
  BlitImage(dot.get(), 5, 3);
  EXPECT_EQ(back[23], 5);

  gBackBuffer = other.data();  // a display change
  gScreenWidth = 8;
  gScreenHeight = 2;
  // Nothing syncs the target after the globals change, so the blit itself has to pick up the new
  // buffer; its pixel is 1 * 8 + 7 = 15.
  BlitImage(dot.get(), 7, 1);
  EXPECT_EQ(other[15], 5);
  gBackBuffer = savedBuffer;
  gScreenWidth = savedW;
  gScreenHeight = savedH;
  SyncRenderTarget();
}

}  // namespace
