#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image_test_support.h"
#include "formats/image_writers.h"
#include "platform/graphics/blitters.h"
#include "platform/memory.h"
#include "platform/angles.h"

namespace {

constexpr uint16_t P(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

class Primitives : public TargetTest {};

TEST_F(Primitives, RectanglesReachingOffTheTargetAreCutToIt) {
  UseTarget(4, 3, 1);
  FillRectColour(-5, -5, 100, 100, 7);
  EXPECT_EQ(buffer, std::vector<uint16_t>(12, 7));
  ClearRect(2, 1, 50, 50);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{7, 7, 7, 7}));
  EXPECT_EQ(Row(2), (std::vector<uint16_t>{7, 7, 0, 0}));
  ClearRect(-100, 0, 10, 3);  // wholly off
  FillRectColour(0, 0, 0, 3, 9);
  EXPECT_EQ(Row(1), (std::vector<uint16_t>{7, 7, 0, 0}));
}

TEST_F(Primitives, AdjustRectRgbClampsEachChannel) {
  UseTarget(3, 1, P(10, 20, 30));
  AdjustRectRGB(-1, 0, 3, 5, 40, -40, 1);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(31, 0, 31), P(31, 0, 31), P(10, 20, 30)}));
  SetClipRect(2, 0, 1, 1);
  AdjustRectRGBClipped(0, 0, 3, 1, -3, 3, -3);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(31, 0, 31), P(31, 0, 31), P(7, 23, 27)}));
}

TEST_F(Primitives, BrightAndTintedBlitsAddToTheRightPixels) {
  UseTarget(2, 1, P(10, 10, 10));
  TestImage img(2, 1, {P(1, 2, 3), P(5, 5, 5)}, P(5, 5, 5));
  BlitImageScaledBright(img.get(), 0, 0, 2, 1, 23);  // the target under the source brightens
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(31, 31, 31), P(10, 10, 10)}));
  BlitImageScaledBrightClipped(img.get(), 0, 0, 2, 1, -8);
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(23, 23, 23), P(10, 10, 10)}));
  BlitImageScaledTinted(img.get(), 0, 0, 2, 1, 3, -5, 0);  // the source, tinted
  EXPECT_EQ(Row(0), (std::vector<uint16_t>{P(4, 0, 3), P(10, 10, 10)}));
}

TEST_F(Primitives, FillRectCenteredPlacesItsTopLeftByHalfTheSizeRoundedUp) {
  UseTarget(8, 8);
  FillRectCentered(3, 2, 5, 5, 255, 0, 255);
  const uint16_t packed = static_cast<uint16_t>(255 * 1024 + 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(At(x, y), (x >= 3 && x < 6 && y >= 4 && y < 6) ? packed : 0) << x << "," << y;
  FillRectCentered(6, 6, 0, 0, 1, 2, 3);  // reaches off the top left
  EXPECT_EQ(At(0, 0), P(1, 2, 3));
  EXPECT_EQ(At(2, 2), P(1, 2, 3));
  EXPECT_EQ(At(3, 3), 0);
}

TEST_F(Primitives, GridLinesStayInsideTheOuterBorder) {
  UseTarget(8, 8);
  DrawGridLines(2, 3, 255, 0, 7);
  const uint16_t c = P(31, 0, 0);
  EXPECT_EQ(At(2, 0), 0);
  EXPECT_EQ(At(2, 1), c);
  EXPECT_EQ(At(2, 6), c);
  EXPECT_EQ(At(2, 7), 0);
  EXPECT_EQ(At(3, 1), 0);
  EXPECT_EQ(At(0, 3), 0);
  EXPECT_EQ(At(1, 3), c);
  EXPECT_EQ(At(7, 3), 0);
  EXPECT_EQ(At(6, 6), c);
  EXPECT_EQ(At(1, 4), 0);
  std::vector<uint16_t> before = buffer;
  DrawGridLines(0, -1, 255, 255, 255);  // no spacing: no lines rather than no end
  EXPECT_EQ(buffer, before);
}

TEST_F(Primitives, BracketsCarryShadowsAndKeepInsideTheClipLessOne) {
  UseTarget(24, 24);
  const uint16_t red = P(31, 0, 0), shadow = 4228;
  DrawBracketFrame(1, 1, 16, 16, 31, 0, 0);  // brackets w / 8 = h / 8 = 2 long
  EXPECT_EQ(At(1, 1), red);
  EXPECT_EQ(At(2, 1), red);
  EXPECT_EQ(At(3, 1), 0);
  EXPECT_EQ(At(15, 1), red);
  EXPECT_EQ(At(16, 1), red);
  EXPECT_EQ(At(17, 1), shadow);   // right of the right edge's first pixel
  EXPECT_EQ(At(1, 2), red);       // the left edge covers the top edge's shadow
  EXPECT_EQ(At(2, 2), shadow);
  EXPECT_EQ(At(3, 2), 0);
  EXPECT_EQ(At(1, 16), red);
  EXPECT_EQ(At(1, 17), shadow);
  EXPECT_EQ(At(16, 16), red);
  EXPECT_EQ(At(1, 3), 0);
  std::fill(buffer.begin(), buffer.end(), 0);
  SetClipRect(0, 0, 16, 16);
  DrawBracketFrame(1, 1, 16, 16, 31, 0, 0);
  EXPECT_EQ(At(14, 1), 0);   // only the first and last two along the top
  EXPECT_EQ(At(15, 1), 0);   // right of the clip less one
  EXPECT_EQ(At(1, 16), 0);
  EXPECT_EQ(At(1, 15), 0);
  EXPECT_EQ(At(1, 14), 0);
  EXPECT_EQ(At(1, 1), red);
}

// The frame from a border picture whose every pixel is its own value, so that
// each drawn pixel tells where in the picture it came from.
class BorderFrame : public TargetTest {};

uint16_t BorderValue(int x, int y) { return static_cast<uint16_t>(y * 32 + x + 1); }

TEST_F(BorderFrame, DrawsCornersThenEdgesWithTheTopEdgeRunningIntoTheCorner) {
  ScratchFolder f;
  std::vector<uint16_t> px;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) px.push_back(BorderValue(x, y));
  std::string error;
  ASSERT_TRUE(WriteFileBytes(f.Path("data/tgas/border.tga"), MakeTarga16(32, 32, px, true), &error)) << error;
  FreeBorderImage();
  UseTarget(80, 80);
  const int x = 20, y = 20, w = 40, h = 30;
  DrawBorderFrame(x, y, w, h);
  EXPECT_EQ(At(x - 8, y - 8), 0);                              // the key pixel
  EXPECT_EQ(At(x - 7, y - 8), BorderValue(1, 0));              // top-left quarter
  EXPECT_EQ(At(x + 7, y + 7), BorderValue(15, 15));
  EXPECT_EQ(At(x + 8, y - 5), BorderValue(16, 3));             // top edge: column 16
  EXPECT_EQ(At(x + w - 8, y - 5), BorderValue(16, 3));         // ... over the corner's first 8 columns
  EXPECT_EQ(At(x + w - 1, y - 5), BorderValue(16, 3));
  EXPECT_EQ(At(x + w, y - 5), BorderValue(24, 3));             // the corner from there on
  EXPECT_EQ(At(x - 8 + 4, y + 8), BorderValue(4, 16));         // left edge: row 16
  EXPECT_EQ(At(x - 8 + 4, y + h - 9), BorderValue(4, 16));
  EXPECT_EQ(At(x + w - 8 + 4, y + 10), BorderValue(20, 16));   // right edge
  EXPECT_EQ(At(x - 8 + 2, y + h - 8 + 1), BorderValue(2, 17)); // bottom-left quarter
  EXPECT_EQ(At(x + 10, y + h - 8 + 1), BorderValue(16, 17));   // bottom edge
  EXPECT_EQ(At(x + w + 7, y + h + 7), BorderValue(31, 31));
  EXPECT_EQ(At(x + w + 8, y + h + 7), 0);
  DrawBorderFrame(-30, -30, 200, 200);  // mostly off the target
  FreeBorderImage();
}

TEST_F(BorderFrame, AMissingBorderPictureIsFatal) {
  ScratchFolder f;
  FreeBorderImage();
  UseTarget(8, 8);
  EXPECT_EXIT(DrawBorderFrame(0, 0, 4, 4), ::testing::ExitedWithCode(1), "Bad Targa Filename data.tgas.border\\.tga");
}

TEST_F(Primitives, TileImageIntoImageCoversTheImageAndRestoresTheTarget) {
  UseTarget(5, 5);
  const RenderTarget before = gRenderTarget;
  std::vector<uint16_t> destPx(4 * 3, P(20, 20, 20));
  destPx[5] = P(3, 3, 3);  // the destination's key: never written
  ImageRecord dest{destPx.data(), 4, 3, P(3, 3, 3), 0, 0, 0};
  // Two columns: a colour-table row (entry 1 = 0, no tint), then a 2 x 2 tile.
  TestImage tile(2, 3, {P(9, 9, 9), 0, P(10, 10, 10), P(10, 10, 10), P(10, 10, 10), P(10, 10, 10)}, P(1, 1, 1));
  TileImageIntoImage(&dest, nullptr, tile.get(), nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(destPx[i], i == 5 ? P(3, 3, 3) : P(10, 10, 10)) << i;
  EXPECT_EQ(gRenderTarget.pixels, before.pixels);
  EXPECT_EQ(gClipRect.right, 5);
  EXPECT_EQ(gClipRect.bottom, 5);
  EXPECT_EQ(buffer, std::vector<uint16_t>(25, 0));
  TestImage flat(2, 1, {1, 2});  // only a colour table: nothing to tile
  TileImageIntoImage(&dest, nullptr, flat.get(), nullptr);
  EXPECT_EQ(destPx[0], P(10, 10, 10));
}

TEST(RotateScaleImage, SamplesTheScaledSourceAndClampsIntoIt) {
  InitAngleMath();
  std::vector<uint16_t> src = {1, 2, 3, 4};
  ImageRecord s{src.data(), 4, 1, 0, 0, 0, 0};
  ImageRecord d{};
  RotateScaleImage(&s, &d, 0, 1.0f);
  ASSERT_NE(d.pixels, nullptr);
  EXPECT_EQ(d.width, 4u);
  EXPECT_EQ(d.height, 1u);
  EXPECT_EQ(std::vector<uint16_t>(d.pixels, d.pixels + 4), src);
  RotateScaleImage(&s, &d, 4096, 2.0f);  // a whole turn is no turn; twice the size
  EXPECT_EQ(std::vector<uint16_t>(d.pixels, d.pixels + 4), (std::vector<uint16_t>{2, 2, 3, 3}));
  RotateScaleImage(&s, &d, 0, 0.25f);  // four times smaller: clamped to the edges
  EXPECT_EQ(std::vector<uint16_t>(d.pixels, d.pixels + 4), (std::vector<uint16_t>{1, 1, 3, 4}));
  std::vector<uint16_t> kept(d.pixels, d.pixels + 4);
  RotateScaleImage(&s, &d, 100, 0.0f);  // a scale of 0 draws nothing
  EXPECT_EQ(std::vector<uint16_t>(d.pixels, d.pixels + 4), kept);
  FreeMemory(d.pixels);
}

}  // namespace
