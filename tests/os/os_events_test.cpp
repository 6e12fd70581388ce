#include <gtest/gtest.h>

#include "os/os_events.h"
#include "os/os_keys.h"

namespace {

TEST(PointerMapping, WindowPixelsBecomeBackBufferPixels) {
  struct Case {
    int32_t wx, wy, ww, wh, bw, bh, bx, by;
  };
  const Case cases[] = {
      {0, 0, 800, 600, 800, 600, 0, 0},
      {799, 599, 800, 600, 800, 600, 799, 599},
      {800, 300, 1600, 1200, 800, 600, 400, 150},      // twice the size
      {240, 0, 1920, 1080, 800, 600, 0, 0},            // pillar-boxed: the picture starts at 240
      {239, 500, 1920, 1080, 800, 600, 0, 277},        // left of it: held at the edge
      {1679, 1079, 1920, 1080, 800, 600, 799, 599},
      {1900, -5, 1920, 1080, 800, 600, 799, 0},
      {512, 84, 1024, 768, 640, 480, 320, 52},         // same shape, other mode
      {400, 0, 800, 1000, 800, 600, 400, 0},           // letter-boxed: the picture starts at 200
      {400, 799, 800, 1000, 800, 600, 400, 599},
  };
  for (const Case& c : cases) {
    int32_t bx = -1, by = -1;
    MapWindowToBuffer(c.wx, c.wy, c.ww, c.wh, c.bw, c.bh, &bx, &by);
    EXPECT_EQ(bx, c.bx) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
    EXPECT_EQ(by, c.by) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
  }
}

TEST(PointerMapping, BufferPositionsRoundTrip) {
  // Windows at least the size of the buffer: a smaller one cannot reach every pixel.
  const int32_t windows[][2] = {{800, 600}, {1920, 1080}, {1366, 768}, {1280, 1024}, {1024, 768}, {801, 601}};
  for (const auto& w : windows) {
    for (int32_t x = 0; x < 800; x += 7) {
      int32_t wx, wy, bx, by;
      MapBufferToWindow(x, x * 3 / 4, w[0], w[1], 800, 600, &wx, &wy);
      MapWindowToBuffer(wx, wy, w[0], w[1], 800, 600, &bx, &by);
      ASSERT_EQ(bx, x) << w[0] << "x" << w[1];
      ASSERT_EQ(by, x * 3 / 4) << w[0] << "x" << w[1];
    }
  }
}

TEST(VirtualKeys, SdlKeysMapToWindowsCodes) {
  // SDL's key codes: printable keys are their lower-case characters, the
  // others their scan code with bit 30 set.
  constexpr int32_t kScan = 1 << 30;
  struct Case {
    int32_t sdl, vk;
  };
  const Case cases[] = {
      {'a', 'A'},          {'z', 'Z'},          {'0', '0'},          {'9', '9'},
      {'\r', 0x0D},        {27, 0x1B},          {'\b', 0x08},        {'\t', 0x09},
      {' ', 0x20},         {127, 0x2E},         {',', 0xBC},         {'/', 0xBF},
      {kScan | 58, 0x70},  {kScan | 69, 0x7B},  {kScan | 61, 0x73},  // F1, F12, F4
      {kScan | 80, 0x25},  {kScan | 82, 0x26},  {kScan | 79, 0x27},  {kScan | 81, 0x28},
      {kScan | 89, 0x61},  {kScan | 98, 0x60},  {kScan | 88, 0x0D},  // keypad 1, 0, Enter
      {kScan | 225, 0x10}, {kScan | 229, 0x10}, {kScan | 224, 0x11}, {kScan | 228, 0x11},
      {kScan | 226, 0x12}, {kScan | 230, 0x12},
      {kScan | 75, 0x21},  {kScan | 78, 0x22},  {kScan | 74, 0x24},  {kScan | 77, 0x23},
      {kScan | 127, 0},    {'A', 0},                                  // no code for these
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOfSdlKey(c.sdl), c.vk) << std::hex << c.sdl;
}

}  // namespace
