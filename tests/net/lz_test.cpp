/*
 * Pins the byte format of LzCompress and LzDecompress: expected streams are built by hand from
 * literal runs, copies and an end mark, then compared with what the packer gives. Generated inputs
 * go through Pack and back through Unpack, or are packed a second way by ReferencePack, a plain
 * scan that spells out how a match is chosen. As these expectations are exact, a change to the
 * packer's match rules needs the same change in ReferencePack and in the hand-built cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lz_inputs.h"
#include "net/lz.h"
#include "platform/random.h"

namespace {

using Bytes = std::vector<uint8_t>;

// LzCompress is given no capacity, so the buffer must hold the worst case before the call; packed
// data can be longer than its source, as with an empty one, which still yields the end mark.
Bytes Pack(const Bytes& in) {
  Bytes out(static_cast<size_t>(LzWorstCase(static_cast<int32_t>(in.size()))));
  int32_t n = LzCompress(in.data(), out.data(), static_cast<int32_t>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

Bytes Unpack(const Bytes& packed, int32_t cap, int32_t* written) {
  // A cap of 0, as for an empty source, still gets one byte of storage so that data() has
  // something to point at; LzDecompress is told the real cap.
  Bytes out(static_cast<size_t>(cap > 0 ? cap : 1));
  *written = LzDecompress(packed.data(), static_cast<int32_t>(packed.size()), out.data(), cap);
  // A refused stream (-1) comes back as an empty vector, so callers need written to tell it from a
  // stream that unpacks to nothing.
  out.resize(static_cast<size_t>(*written > 0 ? *written : 0));
  return out;
}

// Bytes in which no five consecutive bytes occur twice: pairs (j, j >> 8).
Bytes Distinct(int32_t n) {
  Bytes b;
  // The low byte of j steps at each pair: 0 0 1 0 2 0 and so on, with the high byte becoming 1
  // from i = 513 on.
  for (int32_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i % 2 == 0 ? (i / 2) & 0xFF : (i / 2) >> 8));
  return b;
}

// A copy is four bytes: a 23-bit offset, high byte first, then the length. The offset counts from
// the start of the output, not back from the current position, so Copy(4, 9) is 00 00 04 09.
Bytes Copy(int32_t offset, int32_t length) {
  return Bytes{static_cast<uint8_t>(offset >> 16 & 0x7F), static_cast<uint8_t>(offset >> 8),
               static_cast<uint8_t>(offset), static_cast<uint8_t>(length)};
}

// The count is a single byte, so n must stay within 1 to 255; a count of 0 would read as the end
// mark.
Bytes Literals(const Bytes& source, int32_t from, int32_t n) {
  Bytes b{0x80, static_cast<uint8_t>(n)};
  b.insert(b.end(), source.begin() + from, source.begin() + from + n);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The end mark is a literal run of length zero, which is why a packer must not write out an empty
// run.
const Bytes kEnd{0x80, 0x00};

// A queue of game-like messages: 48-byte headers of small words, payloads
// of ids and coordinates, as a bundle gathers them.
Bytes GameLikeBundle(int32_t messages, uint32_t seed) {
  Bytes b;
  uint32_t x = seed;
  auto next = [&x] {
    x = x * 214013u + 2531011u;
    return (x >> 16) & 0x7FFF;
  };
  for (int32_t m = 0; m < messages; ++m) {
    // All three sizes are multiples of four, so the word-by-word payload loop below fills each
    // message to its last byte.
    int32_t size = (m % 3 == 0) ? 84 : (m % 3 == 1) ? 128 : 56;
    Bytes msg(static_cast<size_t>(size), 0);
    uint32_t words[] = {static_cast<uint32_t>(1200 + m / 4), static_cast<uint32_t>(size == 84 ? 13 : size == 128 ? 10 : 8),
                        2, 1, static_cast<uint32_t>(size - 48), 0, 0, 0, (1u << 25) | static_cast<uint32_t>(m + 1),
                        3600000u + static_cast<uint32_t>(m), static_cast<uint32_t>(size), 0};
    for (int32_t k = 0; k < 12; ++k)
      for (int32_t i = 0; i < 4; ++i) msg[static_cast<size_t>(4 * k + i)] = static_cast<uint8_t>(words[k] >> (8 * i));
    for (int32_t at = 48; at + 4 <= size; at += 4) {
      // About three words in four after the first are zero, which gives the packer long repeats
      // between messages.
      uint32_t v = (at == 48) ? (0x02000000u | (next() & 0xFF)) : (next() % 4 == 0 ? next() % 2000 : 0);
      for (int32_t i = 0; i < 4; ++i) msg[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    }
    b.insert(b.end(), msg.begin(), msg.end());
  }
  return b;
}

// A copy's source must end at least five bytes before the position being packed, and a match needs
// five bytes. With equal bytes the first copy is thus possible at 10, and 14 bytes leave just four
// there. For a hundred, the copies reach 5, 10, 20 and 40 as the output grows, and the last takes
// the 15 that remain.
TEST(LzTest, PacksTheKnownCasesToTheirExactBytes) {
  Bytes fifteen(15, 0x41), hundred(100, 0x41);
  Bytes distinct = Distinct(300);
  Bytes fourteen = Distinct(14);
  struct Case {
    const char* name;
    Bytes source;
    Bytes packed;
  } cases[] = {
      {"empty", {}, kEnd},
      {"one byte", {9}, Cat({Literals({9}, 0, 1), kEnd})},
      {"fourteen bytes are one run", fourteen, Cat({Literals(fourteen, 0, 14), kEnd})},
      {"fourteen equal bytes still one run", Bytes(14, 0x41), Cat({Literals(Bytes(14, 0x41), 0, 14), kEnd})},
      {"fifteen equal bytes", fifteen, Cat({Literals(fifteen, 0, 10), Copy(0, 5), kEnd})},
      {"a hundred equal bytes", hundred,
       Cat({Literals(hundred, 0, 10), Copy(0, 5), Copy(0, 10), Copy(0, 20), Copy(0, 40), Copy(0, 15), kEnd})},
      {"three hundred distinct bytes", distinct, Cat({Literals(distinct, 0, 255), Literals(distinct, 255, 45), kEnd})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pack(c.source), c.packed);
  }
  EXPECT_EQ(Pack(fourteen).size(), 18u);
  EXPECT_EQ(Pack(fifteen).size(), 18u);
  EXPECT_EQ(Pack(hundred).size(), 34u);
  EXPECT_EQ(Pack(distinct).size(), 306u);
}

// Only offsets on a multiple of four are candidates: a repeat of 12 bytes
// whose first copy starts at 1 is found from offset 4 on, 9 bytes long.
TEST(LzTest, ARepeatOffTheFourByteGridIsFoundFromTheNextMultipleOfFour) {
  Bytes head = Distinct(40);
  Bytes s;
  s.push_back(0xEE);
  s.insert(s.end(), head.begin(), head.begin() + 12);  // bytes 1..12
  s.insert(s.end(), head.begin() + 20, head.end());    // filler 13..32
  // p is 1 + 12 + 20 = 33. The leading 0xEE shifts head by one, so head[3] sits at offset 4, on
  // the grid.
  size_t p = s.size();
  s.insert(s.end(), head.begin() + 3, head.begin() + 12);  // source bytes 4..12 again
  Bytes packed = Pack(s);
  Bytes expect = Cat({Literals(s, 0, static_cast<int32_t>(p)), Copy(4, 9), kEnd});
  EXPECT_EQ(packed, expect);
}

TEST(LzTest, RoundTripsGameBundlesAndRandomBytes) {
  SeedRandom(1234);
  for (int32_t trial = 0; trial < 60; ++trial) {
    Bytes source;
    if (trial % 2 == 0) {
      source = GameLikeBundle(1 + trial, static_cast<uint32_t>(trial));
      if (source.size() > 5120) source.resize(5120);
    } else {
      int32_t n = Random() % 5121;
      // Odd trials alternate between full random bytes, which hardly pack, and values 0 to 3,
      // which repeat often.
      for (int32_t i = 0; i < n; ++i) source.push_back(static_cast<uint8_t>(Random() & (trial % 4 == 1 ? 0xFF : 0x03)));
    }
    Bytes packed = Pack(source);
    ASSERT_LE(packed.size(), static_cast<size_t>(LzWorstCase(static_cast<int32_t>(source.size()))));
    int32_t written = 0;
    Bytes back = Unpack(packed, static_cast<int32_t>(source.size()), &written);
    ASSERT_EQ(written, static_cast<int32_t>(source.size())) << trial;
    EXPECT_EQ(back, source) << trial;
    EXPECT_EQ(Pack(source), packed) << "packing is deterministic";
  }
  Bytes bundle = GameLikeBundle(30, 7);
  EXPECT_LT(Pack(bundle).size(), bundle.size() * 3 / 4) << "bundles of game messages pack well";
}

// A literal between copies of five costs 7 bytes for 6: more than the
// all-literal size, and still inside the packer's buffer.
TEST(LzTest, TheWorstCaseHoldsLiteralsBetweenShortCopies) {
  Bytes s = Distinct(200);
  for (int32_t k = 0; k < 800; ++k) {
    // These values start at 100, above every byte of the 200-byte head (0 to 99), so a literal
    // can't extend the match before it. The cycles of 151 and 40 don't realign within 800 rounds,
    // so no literal comes back with the same five bytes after it.
    s.push_back(static_cast<uint8_t>(100 + k % 151));
    int32_t at = 4 * (k % 40);
    s.insert(s.end(), s.begin() + at, s.begin() + at + 5);
  }
  Bytes packed = Pack(s);
  // The right side is the all-literal size: 5000 bytes in 20 runs with two bytes of header each,
  // plus the end mark, 5042.
  EXPECT_GT(packed.size(), s.size() + 2 * (s.size() / 255 + 1) + 2);
  EXPECT_LE(packed.size(), static_cast<size_t>(LzWorstCase(static_cast<int32_t>(s.size()))));
  int32_t written = 0;
  EXPECT_EQ(Unpack(packed, static_cast<int32_t>(s.size()), &written), s);
}

// The packing rules in their plainest form: every fourth offset before
// p - 5 tried in order, none skipped. The packer finds its candidates
// faster, and must give these bytes exactly.
Bytes ReferencePack(const Bytes& s) {
  int32_t n = static_cast<int32_t>(s.size());
  Bytes out;
  Bytes run;
  auto flush = [&] {
    if (run.empty()) return;
    out.push_back(0x80);
    out.push_back(static_cast<uint8_t>(run.size()));
    out.insert(out.end(), run.begin(), run.end());
    run.clear();
  };
  int32_t p = 0;
  while (p < n) {
    int32_t bestAt = 0, bestLength = 0, bestPenalty = 0;
    for (int32_t c = 0; p > 5 && c < p - 5; c += 4) {
      // The match may not run past 255, the most a length byte holds, nor past the input, nor may
      // its source come closer than five bytes to p.
      int32_t limit = std::min({255, p - 5 - c, n - p});
      int32_t k = 0;
      while (k < limit && s[static_cast<size_t>(c + k)] == s[static_cast<size_t>(p + k)]) ++k;
      // A match ended by a differing byte scores two less than one that ran to its limit.
      int32_t penalty = k < limit ? 2 : 0;
      if (k < 5) continue;
      // The scan stops at the first usable match that fails to beat the best; it doesn't go on to
      // later ones. After a full-limit match of 10, one of 11 that ended on a mismatch scores 9
      // and ends the search, and ties keep the earlier offset.
      if (k - penalty <= bestLength - bestPenalty) break;
      bestAt = c, bestLength = k, bestPenalty = penalty;
      if (k >= 200) break;
    }
    if (bestLength >= 5) {
      flush();
      Bytes copy = Copy(bestAt, bestLength);
      out.insert(out.end(), copy.begin(), copy.end());
      p += bestLength;
    } else {
      // Flushing at 255 keeps the count within its byte; 256 would wrap to 0 and read as the end
      // mark.
      if (run.size() == 255) flush();
      run.push_back(s[static_cast<size_t>(p++)]);
    }
  }
  flush();
  out.insert(out.end(), kEnd.begin(), kEnd.end());
  return out;
}

TEST(LzTest, PacksExactlyAsTheFullCandidateScan) {
  SeedRandom(99);
  std::vector<Bytes> inputs;
  for (int32_t m : {1, 8, 40, 60}) {
    Bytes b = GameLikeBundle(m, static_cast<uint32_t>(m));
    if (b.size() > 5120) b.resize(5120);
    inputs.push_back(b);
  }
  for (int32_t mask : {0xFF, 0x0F, 0x03, 0x01}) {
    Bytes b;
    for (int32_t i = 0; i < 5120; ++i) b.push_back(static_cast<uint8_t>(Random() & mask));
    inputs.push_back(b);
  }
  Bytes zeroRich(5120, 0);
  for (int32_t i = 0; i < 5120; i += 1 + Random() % 23) zeroRich[static_cast<size_t>(i)] = static_cast<uint8_t>(Random());
  inputs.push_back(zeroRich);
  inputs.push_back(FourByteRepeats(5120));
  inputs.push_back(Bytes(5120, 0x41));
  // Copies of earlier stretches at every offset, long and short.
  Bytes echoes = Distinct(600);
  while (echoes.size() < 5000) {
    int32_t from = Random() % 500, length = 3 + Random() % 260;
    // from is at most 499 and the stretch at most 100, so it stays inside the first 600 bytes. It
    // is copied out first because growing echoes may move its storage.
    Bytes part(echoes.begin() + from, echoes.begin() + from + std::min<int32_t>(length, 100));
    echoes.insert(echoes.end(), part.begin(), part.end());
    echoes.push_back(static_cast<uint8_t>(Random()));
  }
  inputs.push_back(echoes);
  // Lengths 0 to 39 of one repeated value cross the point between 14 and 15 where the first copy
  // appears.
  for (int32_t n = 0; n < 40; ++n) inputs.push_back(Bytes(static_cast<size_t>(n), static_cast<uint8_t>(n % 3)));
  // Longer than any bundle: past the packer's chains, on its plain scan.
  Bytes longer;
  for (int32_t i = 0; i < 70000; ++i) longer.push_back(static_cast<uint8_t>(Random() & 0x01));
  inputs.push_back(longer);
  for (size_t k = 0; k < inputs.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Pack(inputs[k]), ReferencePack(inputs[k]));
  }
  Bytes adversarial = FourByteRepeats(5120);
  // 5120 bytes need 21 runs, twenty of 255 and one of 20, each with a two-byte header, plus the
  // end mark.
  EXPECT_EQ(Pack(adversarial).size(), 5120u + 2 * 21 + 2) << "no five bytes repeat: all literals";
}

TEST(LzTest, RefusesHostileStreams) {
  // Most cases write these ten bytes first, so a copy may read offsets 0 to 9: Copy(6, 5) would
  // need byte 10, and Copy(0, 10) under a cap of 15 would write up to 20.
  Bytes ten = Distinct(10);
  struct Case {
    const char* name;
    Bytes stream;
    int32_t cap;
  } cases[] = {
      {"nothing at all", {}, 100},
      {"no end mark", Literals(ten, 0, 10), 100},
      {"a run cut short", Bytes{0x80, 20, 1, 2, 3}, 100},
      {"a lone 0x80", Bytes{0x80}, 100},
      {"a run past the buffer", Cat({Literals(ten, 0, 10), kEnd}), 9},
      {"a copy from bytes not written", Cat({Literals(ten, 0, 10), Copy(8, 5), kEnd}), 100},
      {"a copy reaching into itself", Cat({Literals(ten, 0, 10), Copy(6, 5), kEnd}), 100},
      {"a copy 8 MB away", Cat({Literals(ten, 0, 10), Bytes{0x7F, 0xFF, 0xFF, 5}, kEnd}), 100},
      {"a copy past the buffer", Cat({Literals(ten, 0, 10), Copy(0, 10), kEnd}), 15},
      {"a copy of length 0", Cat({Literals(ten, 0, 10), Copy(0, 0), kEnd}), 100},
      {"a copy cut short", Cat({Literals(ten, 0, 10), Bytes{0, 0, 0}}), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t written = 0;
    Unpack(c.stream, c.cap, &written);
    EXPECT_EQ(written, -1);
  }
  // The top bit of a copy's first byte is masked: 0x81 reads as offset 0x10000.
  int32_t written = 0;
  Unpack(Cat({Literals(ten, 0, 10), Bytes{0x81, 0, 0, 5}, kEnd}), 100, &written);
  EXPECT_EQ(written, -1);
  // With a cap of 65552 the range 65536 to 65540 fits the buffer, so the refusal here rests on the
  // ten bytes written so far, not on the cap.
  Unpack(Cat({Literals(ten, 0, 10), Bytes{0x80 | 0x00 | 0x01, 0, 0, 5}, kEnd}), 0x10010, &written);
  EXPECT_EQ(written, -1);
}

}  // namespace
