/*
 * Tests a bounds-checked reader and writer for little-endian bytes. Both keep a position and a
 * failure flag: an access that does not fit moves nothing and sets the flag, and from then on the
 * object refuses further work, even after a seek. Callers can therefore run a series of reads or
 * writes and check the flag once at the end. The writer tests read their output back through the
 * cursor or compare it with fixed bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"

namespace {

// Fifteen bytes holding five fields in turn: 0x01, 0x1234, 0x12345678, -2 as four bytes, and 1.0f,
// whose bits are 0x3F800000. The short-read cases and the writer test use them too.
const uint8_t kBytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};

TEST(ByteCursor, ReadsLittleEndianFieldsInOrder) {
  ByteCursor c(kBytes, sizeof kBytes);
  EXPECT_EQ(c.U8(), 0x01);
  EXPECT_EQ(c.U16(), 0x1234);
  EXPECT_EQ(c.U32(), 0x12345678u);
  EXPECT_EQ(c.I32(), -2);
  EXPECT_EQ(c.F32(), 1.0f);
  EXPECT_FALSE(c.Failed());
  EXPECT_EQ(c.Tell(), sizeof kBytes);
  EXPECT_EQ(c.Remaining(), 0u);
  // The bytes FE FF at offset 7 are -2 and -1 when read singly, but -2 as one 16-bit number.
  ByteCursor s(kBytes + 7, 2);
  EXPECT_EQ(s.I8(), -2);
  EXPECT_EQ(s.I8(), -1);
  ByteCursor t(kBytes + 7, 2);
  EXPECT_EQ(t.I16(), -2);
}

// Each short read at the end: nothing is read, 0 comes back, the cursor stays
// where it was, and the flag holds for every read after it, even ones that
// would fit.
TEST(ByteCursor, AShortReadYieldsZeroAndTheFlagSticks) {
  struct Case {
    const char* what;
    size_t size;
    void (*read)(ByteCursor&);
  };
  const Case cases[] = {
      {"U8 of none", 0, [](ByteCursor& c) { EXPECT_EQ(c.U8(), 0); }},
      {"U16 of 1", 1, [](ByteCursor& c) { EXPECT_EQ(c.U16(), 0); }},
      {"U32 of 3", 3, [](ByteCursor& c) { EXPECT_EQ(c.U32(), 0u); }},
      {"I32 of 3", 3, [](ByteCursor& c) { EXPECT_EQ(c.I32(), 0); }},
      {"F32 of 2", 2, [](ByteCursor& c) { EXPECT_EQ(c.F32(), 0.0f); }},
      {"tag of 3", 3, [](ByteCursor& c) { EXPECT_FALSE(c.TagIs("\x01\x34\x12\x78")); }},
      {"take of 4 from 3", 3, [](ByteCursor& c) { EXPECT_EQ(c.Take(4), nullptr); }},
      {"skip of 4 from 3", 3, [](ByteCursor& c) { c.Skip(4); }},
      {"bytes of 5 from 4", 4,
       [](ByteCursor& c) {
         uint8_t out[5];
         // The fill shows that a failed read clears the whole output instead of leaving old bytes
         // in it.
         std::memset(out, 0xAA, sizeof out);
         c.Bytes(out, sizeof out);
         for (uint8_t b : out) EXPECT_EQ(b, 0);
       }},
      {"words of 3 from 5 bytes", 5,
       [](ByteCursor& c) {
         uint16_t out[3] = {7, 7, 7};
         c.U16s(out, 3);
         for (uint16_t w : out) EXPECT_EQ(w, 0);
       }},
      {"words too many for any buffer", 5,
       [](ByteCursor& c) {
         uint16_t out[1] = {7};
         // Twice this count wraps to 0 in size_t, so a check on the byte total would let it
         // through. The count itself must be checked, and here the output is not cleared, since no
         // buffer could be that long.
         c.U16s(out, SIZE_MAX / 2 + 1);
         EXPECT_EQ(out[0], 7);  // nothing written
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ByteCursor c(kBytes, k.size);
    k.read(c);
    EXPECT_TRUE(c.Failed());
    EXPECT_EQ(c.Tell(), 0u);
    // A failed cursor reports nothing remaining although its bytes are unread, so loops that run
    // while bytes remain come to an end.
    EXPECT_EQ(c.Remaining(), 0u);
    EXPECT_FALSE(c.Has(1));
    EXPECT_EQ(c.U8(), 0);  // would fit, refused: the flag sticks
    c.Seek(0);
    EXPECT_TRUE(c.Failed());
    EXPECT_EQ(c.U8(), 0);
  }
}

TEST(ByteCursor, SeeksWithinTheBytesAndFailsPastTheEnd) {
  ByteCursor c(kBytes, sizeof kBytes);
  c.Seek(3);
  EXPECT_EQ(c.U32(), 0x12345678u);
  c.Seek(1);
  EXPECT_EQ(c.U16(), 0x1234);
  c.Seek(sizeof kBytes);  // the end itself is a place to be
  EXPECT_FALSE(c.Failed());
  EXPECT_EQ(c.Remaining(), 0u);
  EXPECT_EQ(c.U8(), 0);
  EXPECT_TRUE(c.Failed());

  ByteCursor d(kBytes, sizeof kBytes);
  d.Seek(sizeof kBytes + 1);
  EXPECT_TRUE(d.Failed());
  // A refused seek leaves the position where it was.
  EXPECT_EQ(d.Tell(), 0u);
  ByteCursor e(kBytes, sizeof kBytes);
  e.Seek(SIZE_MAX);
  EXPECT_TRUE(e.Failed());
  // A skip as large as the address space does not wrap the position.
  ByteCursor f(kBytes, sizeof kBytes);
  // With the position at 1, adding SIZE_MAX would wrap to 0 and look valid, so the skip has to be
  // compared with what remains.
  f.U8();
  f.Skip(SIZE_MAX);
  EXPECT_TRUE(f.Failed());
  EXPECT_EQ(f.Tell(), 1u);
}

TEST(ByteCursor, TagsTakesAndLookingAheadStayInBounds) {
  const uint8_t bytes[] = {'R', 'I', 'F', 'F', 'W', 'A', 'V', 'E', 9, 8, 7};
  ByteCursor c(bytes, sizeof bytes);
  EXPECT_TRUE(c.TagIs("RIFF"));
  EXPECT_FALSE(c.TagIs("WAVX"));  // consumed all the same
  EXPECT_FALSE(c.Failed());
  // Ahead gives a separate cursor over the next bytes without moving this one, and a failure in
  // either does not reach the other. Asking for more than remains, as below with 4 of 3, gives an
  // empty cursor that has already failed.
  ByteCursor part = c.Ahead(2);
  EXPECT_EQ(c.Tell(), 8u);
  EXPECT_EQ(part.Size(), 2u);
  EXPECT_EQ(part.U16(), 0x0809);
  EXPECT_EQ(part.U8(), 0);
  EXPECT_TRUE(part.Failed());
  EXPECT_FALSE(c.Failed());
  ByteCursor tooMuch = c.Ahead(4);
  EXPECT_TRUE(tooMuch.Failed());
  EXPECT_EQ(tooMuch.Size(), 0u);
  EXPECT_FALSE(c.Failed());
  const uint8_t* p = c.Take(3);
  ASSERT_NE(p, nullptr);
  // Take returns a pointer into the caller's buffer, not a copy, so it is good only as long as
  // that buffer.
  EXPECT_EQ(p, bytes + 8);
  EXPECT_EQ(c.Remaining(), 0u);
}

// A null pointer overrides the given size. An empty cursor has not failed yet; only a read from it
// sets the flag.
TEST(ByteCursor, ANullBufferIsEmptyWhateverItsSize) {
  ByteCursor c(nullptr, 100);
  EXPECT_EQ(c.Size(), 0u);
  EXPECT_EQ(c.U8(), 0);
  EXPECT_TRUE(c.Failed());
  ByteCursor none;
  EXPECT_EQ(none.Remaining(), 0u);
  EXPECT_FALSE(none.Failed());
}

TEST(ByteWriter, WritesWhatTheCursorReadsBack) {
  std::vector<uint8_t> out = {0xEE};
  ByteWriter w(&out);  // appends after what is there
  EXPECT_EQ(w.Tell(), 1u);
  w.U8(0x01);
  w.U16(0x1234);
  w.U32(0x12345678u);
  w.I32(-2);
  w.F32(1.0f);
  w.I8(-1);
  w.I16(-3);
  w.Bytes("ab", 2);
  w.Zeros(3);
  EXPECT_FALSE(w.Failed());
  ASSERT_EQ(out.size(), 1u + 15 + 1 + 2 + 2 + 3);
  EXPECT_EQ(0, std::memcmp(out.data() + 1, kBytes, sizeof kBytes));
  // Offset 16 skips the initial byte and the 15 compared above. Eight bytes follow: 1 and 2 for
  // the numbers, 2 letters and 3 zeros, one too few for the last U32.
  ByteCursor c(out.data() + 16, out.size() - 16);
  EXPECT_EQ(c.I8(), -1);
  EXPECT_EQ(c.I16(), -3);
  EXPECT_EQ(c.U8(), 'a');
  EXPECT_EQ(c.U8(), 'b');
  EXPECT_EQ(c.U32(), 0u);  // only 3 zeros
  EXPECT_TRUE(c.Failed());
}

TEST(ByteWriter, AGrowingWriterFillsInALengthAfterSeekingBack) {
  std::vector<uint8_t> out;
  ByteWriter w(&out);
  w.U32(0);  // the length, not known yet
  for (uint16_t i = 0; i < 1000; ++i) w.U16(i);
  const size_t end = w.Tell();
  // Writing after a seek back replaces bytes instead of inserting them. The position was 2004, so
  // the stored length is 2000, and the second seek returns to the end for further appending.
  w.Seek(0);
  w.U32(static_cast<uint32_t>(end - 4));
  w.Seek(end);
  w.U8(0x5A);
  EXPECT_FALSE(w.Failed());
  ASSERT_EQ(out.size(), 4u + 2000 + 1);
  ByteCursor c(out.data(), out.size());
  EXPECT_EQ(c.U32(), 2000u);
  c.Seek(4 + 2 * 999);
  EXPECT_EQ(c.U16(), 999);
  EXPECT_EQ(c.U8(), 0x5A);
  // Past what is written is refused, and the vector is left as it was.
  w.Seek(out.size() + 1);
  EXPECT_TRUE(w.Failed());
  w.U8(1);
  EXPECT_EQ(out.size(), 4u + 2000 + 1);
}

TEST(ByteWriter, AFixedBufferRefusesWhatDoesNotFitAndTheFlagSticks) {
  uint8_t buffer[6];
  std::memset(buffer, 0xAA, sizeof buffer);
  // The writer is told of 5 bytes out of 6, so the last one is a guard that must keep its 0xAA.
  ByteWriter w(buffer, 5);
  w.U32(0x04030201u);
  EXPECT_FALSE(w.Failed());
  w.U16(0xBBBB);  // one byte of room: nothing is written
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(w.Tell(), 4u);
  w.U8(0xCC);  // would fit, refused
  w.Seek(0);
  w.U8(0xDD);
  const uint8_t expected[6] = {1, 2, 3, 4, 0xAA, 0xAA};
  EXPECT_EQ(0, std::memcmp(buffer, expected, sizeof buffer));

  uint8_t small[4] = {};
  ByteWriter s(small, sizeof small);
  // A fixed buffer can be entered anywhere within its size, even before anything is written there;
  // a growing one only up to what it already holds.
  s.Seek(2);
  s.U16(0x0201);
  s.Seek(5);
  EXPECT_TRUE(s.Failed());
  EXPECT_EQ(small[2], 1);
  EXPECT_EQ(small[3], 2);
  ByteWriter z(small, sizeof small);
  z.Zeros(SIZE_MAX);
  EXPECT_TRUE(z.Failed());
  EXPECT_EQ(small[3], 2);  // nothing written
  ByteWriter none(nullptr, 8);
  none.U8(1);
  EXPECT_TRUE(none.Failed());
}

}  // namespace
