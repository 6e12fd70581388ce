/*
 * Decodes hand-built streams of 16-bit words and checks both the pixels produced and that nothing
 * is written past them, then encodes a long picture and decodes it back. A word with the high bit
 * clear is a run count followed by one value; with it set, the low 15 bits count the literal words
 * that follow; 0xFFFF ends the stream.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/image_writers.h"
#include "platform/graphics/rle16.h"

namespace {

// Each word is stored low byte first, so 0x8002 becomes 02 80.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> b;
  for (uint16_t w : words) {
    b.push_back(static_cast<uint8_t>(w & 0xFF));
    b.push_back(static_cast<uint8_t>(w >> 8));
  }
  return b;
}

struct DecodeCase {
  const char* what;
  std::vector<uint8_t> stream;
  uint32_t limit;
  std::vector<uint16_t> expected;
};

TEST(DecodeRle16, FollowsTheRunAndLiteralWordsAndStopsAtEveryBound) {
  const DecodeCase cases[] = {
      {"run 3, literal 2, end", Words({3, 0x1111, 0x8002, 0x2222, 0x3333, 0xFFFF}), 16,
       {0x1111, 0x1111, 0x1111, 0x2222, 0x3333}},
      {"a run of 0 consumes its word", Words({0, 0x1111, 1, 0x2222, 0xFFFF}), 16, {0x2222}},
      {"an empty literal block", Words({0x8000, 2, 0x4444, 0xFFFF}), 16, {0x4444, 0x4444}},
      {"a run longer than the picture stops at the limit", Words({100, 0x5555, 2, 0x6666, 0xFFFF}), 4,
       {0x5555, 0x5555, 0x5555, 0x5555}},
      {"a literal block longer than the picture stops at the limit", Words({0x8005, 1, 2, 3, 4, 5, 0xFFFF}), 3,
       {1, 2, 3}},
      {"a literal block cut by the end of the input", Words({0x8004, 7, 8}), 16, {7, 8}},
      {"a run without its value", Words({5}), 16, {}},
      {"no end word: the input's end ends it", Words({2, 9}), 16, {9, 9}},
      {"the end word ends before the limit", Words({0xFFFF, 2, 9}), 16, {}},
  };
  for (const DecodeCase& c : cases) {
    // Four spare words past the limit, all 0xBEEF, reveal a write beyond the returned count or the
    // limit.
    std::vector<uint16_t> out(c.limit + 4, 0xBEEF);
    uint32_t n = DecodeRle16(c.stream.data(), static_cast<uint32_t>(c.stream.size()), out.data(), c.limit);
    ASSERT_EQ(n, c.expected.size()) << c.what;
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.what << " pixel " << i;
    for (uint32_t i = n; i < out.size(); ++i) ASSERT_EQ(out[i], 0xBEEF) << c.what << ": wrote past " << n;
  }
}

TEST(DecodeRle16, AnOddTrailingByteIsNotRead) {
  // The bytes 01 80 34 remain: a block announcing one literal, with only half of that literal
  // present, so no pixel comes out.
  std::vector<uint8_t> s = Words({0x8001, 0x1234});
  s.back() = 0;  // leaves one whole word and one odd byte
  s.pop_back();
  uint16_t out[4] = {};
  EXPECT_EQ(DecodeRle16(s.data(), static_cast<uint32_t>(s.size()), out, 4), 0u);
}

TEST(EncodeRle16, RoundTripsThroughTheDecoder) {
  std::vector<uint16_t> px;
  for (int i = 0; i < 40; ++i) px.push_back(7);           // a run
  for (int i = 0; i < 9; ++i) px.push_back(static_cast<uint16_t>(i));  // literals
  px.insert(px.end(), {5, 5, 6, 6, 6, 1});                // short runs inside literals
  for (int i = 0; i < 70000; ++i) px.push_back(0x7C00);   // longer than one run word
  // A run word holds at most 0x7FFF = 32767, so the 70000 equal pixels need at least three runs.
  // The 70055 pixels take 140110 bytes raw, against fewer than 120 encoded.
  std::vector<uint8_t> s = EncodeRle16(px.data(), static_cast<uint32_t>(px.size()));
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[s.size() - 2], 0xFF);
  EXPECT_EQ(s[s.size() - 1], 0xFF);
  std::vector<uint16_t> out(px.size());
  EXPECT_EQ(DecodeRle16(s.data(), static_cast<uint32_t>(s.size()), out.data(), static_cast<uint32_t>(out.size())),
            px.size());
  EXPECT_EQ(out, px);
  EXPECT_LT(s.size(), 120u);
}

}  // namespace
