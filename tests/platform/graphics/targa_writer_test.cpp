/*
 * Checks the 16-bit Targa encoder byte by byte on a small picture, then the sizes and buffers it
 * must refuse with 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/targa_writer.h"

namespace {

TEST(TargaWriter, WritesTheHeaderAndLittleEndianRowsTopFirst) {
  const uint16_t pixels[] = {0x7FFF, 0x0001, 0x1234, 0x8000, 0x7C00, 0x001F};
  std::vector<uint8_t> out(Targa16Size(3, 2));
  ASSERT_EQ(out.size(), 18u + 12u);
  ASSERT_EQ(EncodeTarga16(pixels, 3, 2, out.data(), static_cast<uint32_t>(out.size())), out.size());
  // Width and height sit at bytes 12 to 15, low byte first: 3, 0, 2, 0. Then come 16 bits per
  // pixel and 0x20, which marks the first row as the top one.
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 0x20};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(out[i], header[i]) << i;
  const uint8_t body[12] = {0xFF, 0x7F, 0x01, 0x00, 0x34, 0x12, 0x00, 0x80, 0x00, 0x7C, 0x1F, 0x00};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[18 + i], body[i]) << i;
}

TEST(TargaWriter, RefusesBadSizesAndShortBuffers) {
  const uint16_t pixel = 0;
  uint8_t out[64];
  const int32_t sizes[][2] = {{0, 1}, {1, 0}, {-1, 5}, {65536, 1}, {1, 65536}};
  for (const auto& s : sizes) {
    EXPECT_EQ(Targa16Size(s[0], s[1]), 0u);
    EXPECT_EQ(EncodeTarga16(&pixel, s[0], s[1], out, sizeof out), 0u);
  }
  EXPECT_EQ(Targa16Size(65535, 65535), 0u);  // past 2 GB
  EXPECT_EQ(EncodeTarga16(&pixel, 1, 1, out, 19), 0u);
  // One pixel needs 18 + 2 = 20 bytes, so 19 is refused and 20 fits exactly.
  EXPECT_EQ(EncodeTarga16(&pixel, 1, 1, out, 20), 20u);
  EXPECT_EQ(WriteTarga16File("/nonexistent-folder/x.tga", &pixel, 1, 1), 0);
}

}  // namespace
