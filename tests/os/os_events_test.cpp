#include <gtest/gtest.h>

#include "os/os_events.h"
#include "os/os_keys.h"

namespace {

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
