// The progress clock's three drawings over a small picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/render_target.h"
#include "view/clock_gauges.h"

namespace {

constexpr int32_t kW = 64, kH = 48;
constexpr uint16_t kGround = 0x0421;
constexpr uint16_t kKey = 0x7C1F;

class ClockGaugesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture.assign(kW * kH, kGround);
    target = ImageRecord{picture.data(), kW, kH, 0, 0, 0, 0};
    SetRenderTargetToImage(&target);
    SetClipRect(0, 0, kW, kH);
    store.clear();
    store.reserve(CLOCK_IMAGES);
    // Frame f is 8 x 8 of red f + 1; the masks are full white; the cover a
    // keyed ring around a blue centre.
    gClockImages[CLOCK_MASK] = Flat(8, 8, 0x7FFF);
    gClockImages[CLOCK_ALT_MASK] = Flat(8, 8, MakePixel(15, 15, 15));
    for (int32_t f = 0; f < CLOCK_FRAMES; ++f) gClockImages[CLOCK_FIRST_FRAME + f] = Flat(8, 8, FrameColour(f));
    gClockImages[CLOCK_COVER] = Flat(4, 4, MakePixel(0, 0, 31));
    gClockImages[CLOCK_COVER].pixels[0] = kKey;
    gClockImages[CLOCK_COVER].keyColour = kKey;
  }
  void TearDown() override {
    for (ImageRecord& image : gClockImages) image = ImageRecord{};  // the pictures are the test's
    FollowBackBuffer();
  }
  static uint16_t FrameColour(int32_t f) { return MakePixel(f + 1, 0, 0); }
  ImageRecord Flat(uint32_t w, uint32_t h, uint16_t colour) {
    store.emplace_back(w * h, colour);
    return ImageRecord{store.back().data(), w, h, 0, 0, 0, 0};
  }
  uint16_t At(int32_t x, int32_t y) const { return picture[y * kW + x]; }
  int32_t Changed() const {
    int32_t n = 0;
    for (uint16_t p : picture) n += p != kGround;
    return n;
  }
  std::vector<uint16_t> picture;
  ImageRecord target{};
  std::vector<std::vector<uint16_t>> store;
};

TEST_F(ClockGaugesTest, TheFrameIsClampedToSixteenAndANegativeOneDrawsNothing) {
  struct Case {
    int32_t frame;
    int32_t shown;  // the frame whose colour appears, -1 none
  };
  const Case cases[] = {{0, 0}, {7, 7}, {16, 16}, {17, 16}, {20, 16}, {1000, 16}, {-1, -1}, {-50, -1}};
  for (const Case& c : cases) {
    picture.assign(kW * kH, kGround);
    DrawClockFrame(c.frame, 20, 20, 1.0f);
    if (c.shown < 0) {
      EXPECT_EQ(Changed(), 0) << c.frame;
      continue;
    }
    EXPECT_EQ(Changed(), 64) << c.frame;
    // Centred on (20, 20): 16..23 both ways; the full mask shows the frame.
    EXPECT_EQ(At(16, 16), FrameColour(c.shown)) << c.frame;
    EXPECT_EQ(At(23, 23), FrameColour(c.shown)) << c.frame;
    EXPECT_EQ(At(24, 24), kGround) << c.frame;
  }
}

TEST_F(ClockGaugesTest, TheScaleSizesTheDialAroundItsCentre) {
  DrawClockFrame(3, 30, 20, 2.0f);
  EXPECT_EQ(Changed(), 256);  // 16 x 16
  EXPECT_EQ(At(22, 12), FrameColour(3));
  EXPECT_EQ(At(37, 27), FrameColour(3));
  picture.assign(kW * kH, kGround);
  DrawClockFrame(3, 30, 20, 0.1f);  // below one pixel: nothing
  EXPECT_EQ(Changed(), 0);
}

TEST_F(ClockGaugesTest, TheAlternativeMaskBlendsTheFrameHalfWay) {
  DrawClockFrameAlt(30, 20, 20, 1.0f);  // frame 16, red 17, mask 15 of 32
  const uint16_t p = At(20, 20);
  EXPECT_EQ(Changed(), 64);
  EXPECT_GT(PixelRed(p), 1);
  EXPECT_LT(PixelRed(p), 17);
}

TEST_F(ClockGaugesTest, TheCoverTakesTheFramesSizeAndLeavesItsKeyOut) {
  DrawClockCover(0, 20, 20, 1.0f);  // 8 x 8 from a 4 x 4 cover
  EXPECT_EQ(Changed(), 64 - 4);     // the key pixel, stretched to 2 x 2
  EXPECT_EQ(At(16, 16), kGround);
  EXPECT_EQ(At(23, 23), MakePixel(0, 0, 31));
  picture.assign(kW * kH, kGround);
  DrawClockCover(-1, 20, 20, 1.0f);
  gClockImages[CLOCK_FIRST_FRAME].width = 0;  // a frame of no size
  DrawClockCover(0, 20, 20, 1.0f);
  DrawClockFrame(0, 20, 20, 1.0f);
  EXPECT_EQ(Changed(), 0);
}

}  // namespace
