#include "net/lz.h"

#include <cstring>

#include "platform/profile_timers.h"

namespace {

constexpr int32_t kMaxMatch = 255;
constexpr int32_t kGoodEnough = 200;
constexpr int32_t kMinMatch = 5;

struct Match {
  int32_t offset;
  int32_t length;
  int32_t penalty;
};

// One candidate of the search: the common run at c, stopped at 255, at
// p - 5 and at the end; a run cut short by a mismatch costs 2.
struct Probe {
  int32_t length;
  int32_t penalty;
};
Probe MatchAt(const uint8_t* s, int32_t n, int32_t p, int32_t c) {
  int32_t limit = kMaxMatch;
  if (p - 5 - c < limit) limit = p - 5 - c;
  if (n - p < limit) limit = n - p;
  int32_t k = 0;
  while (k < limit && s[c + k] == s[p + k]) ++k;
  return Probe{k, k < limit ? 2 : 0};
}

// Weighs a candidate as the search does; false when the search ends there:
// the first match of 5 or more that does not raise the score, or one of 200.
bool Consider(Match* best, int32_t c, Probe probe) {
  if (probe.length < kMinMatch) return true;
  if (probe.length - probe.penalty > best->length - best->penalty) {
    *best = Match{c, probe.length, probe.penalty};
    return best->length < kGoodEnough;
  }
  return false;
}

// The candidates are every fourth offset before p - 5, in order. Only those
// whose first five bytes equal the five at p can give a match of 5 or more,
// and they must lie at or below p - 10 to have room for it; the others are
// passed over without effect. So the search walks, in the same order, only
// the offsets of a chain keyed by their first five bytes, and packs exactly
// the bytes the full scan would. Inputs too long for the chains take the
// full scan.
constexpr int32_t kChainBits = 14;
constexpr int32_t kChainedMax = 4 << kChainBits;
int32_t sHead[1 << kChainBits];
int32_t sTail[1 << kChainBits];
int32_t sNext[kChainedMax / 4];

struct Chains {
  const uint8_t* s;
  int32_t shift;
  int32_t added;  // the next offset to enter a chain
};

uint32_t KeyAt(const Chains& ch, int32_t at) {
  uint32_t four;
  std::memcpy(&four, ch.s + at, 4);
  uint32_t h = (four * 2654435761u) ^ (static_cast<uint32_t>(ch.s[at + 4]) * 0x9E3779B1u);
  return h >> ch.shift;
}

void StartChains(Chains* ch, const uint8_t* s, int32_t n) {
  int32_t bits = 6;
  while (bits < kChainBits && (1 << bits) < n / 2) ++bits;
  ch->s = s;
  ch->shift = 32 - bits;
  ch->added = 0;
  std::memset(sHead, 0xFF, sizeof(int32_t) << bits);
}

// Enters every offset c <= p - 10 not entered yet, at its chain's end.
void AddOffsetsUpTo(Chains* ch, int32_t p) {
  for (; ch->added <= p - 10; ch->added += 4) {
    int32_t c = ch->added;
    uint32_t key = KeyAt(*ch, c);
    sNext[c >> 2] = -1;
    if (sHead[key] < 0) {
      sHead[key] = c;
    } else {
      sNext[sTail[key] >> 2] = c;
    }
    sTail[key] = c;
  }
}

Match FindMatchChained(Chains* ch, int32_t n, int32_t p) {
  Match best{0, 0, 0};
  if (n - p < kMinMatch) return best;
  AddOffsetsUpTo(ch, p);
  for (int32_t c = sHead[KeyAt(*ch, p)]; c >= 0; c = sNext[c >> 2])
    if (!Consider(&best, c, MatchAt(ch->s, n, p, c))) break;
  return best;
}

Match FindMatchScan(const uint8_t* s, int32_t n, int32_t p) {
  Match best{0, 0, 0};
  for (int32_t c = 0; c < p - 5; c += 4)
    if (!Consider(&best, c, MatchAt(s, n, p, c))) break;
  return best;
}

int32_t FlushLiterals(const uint8_t* s, int32_t p, int32_t r, uint8_t* out, int32_t w) {
  if (r == 0) return w;
  out[w++] = 0x80;
  out[w++] = static_cast<uint8_t>(r);
  std::memcpy(out + w, s + p - r, static_cast<size_t>(r));
  return w + r;
}

}  // namespace

int32_t LzCompress(const uint8_t* s, uint8_t* out, int32_t n) {
  StartTimer(20, "Compression");
  bool chained = n <= kChainedMax;
  Chains ch{};
  if (chained) StartChains(&ch, s, n);
  int32_t p = 0, r = 0, w = 0;
  while (p < n) {
    Match m{0, 0, 0};
    if (p > 5) m = chained ? FindMatchChained(&ch, n, p) : FindMatchScan(s, n, p);
    if (m.length >= kMinMatch) {
      w = FlushLiterals(s, p, r, out, w);
      r = 0;
      out[w++] = static_cast<uint8_t>((m.offset >> 16) & 0x7F);
      out[w++] = static_cast<uint8_t>(m.offset >> 8);
      out[w++] = static_cast<uint8_t>(m.offset);
      out[w++] = static_cast<uint8_t>(m.length);
      p += m.length;
    } else {
      if (r == 255) {
        w = FlushLiterals(s, p, r, out, w);
        r = 0;
      }
      ++r;
      ++p;
    }
  }
  w = FlushLiterals(s, p, r, out, w);
  out[w++] = 0x80;
  out[w++] = 0x00;
  StopTimer(20);
  return w;
}

int32_t LzDecompress(const uint8_t* in, int32_t packedSize, uint8_t* out, int32_t cap) {
  if (in == nullptr || out == nullptr || packedSize < 0 || cap < 0) return -1;
  int32_t r = 0, w = 0;
  while (r < packedSize) {
    uint8_t b0 = in[r];
    if (b0 == 0x80) {
      if (packedSize - r < 2) return -1;
      int32_t count = in[r + 1];
      if (count == 0) return w;
      if (packedSize - r - 2 < count || cap - w < count) return -1;
      std::memcpy(out + w, in + r + 2, static_cast<size_t>(count));
      r += 2 + count;
      w += count;
    } else {
      if (packedSize - r < 4) return -1;
      int32_t offset = (b0 & 0x7F) << 16 | in[r + 1] << 8 | in[r + 2];
      int32_t length = in[r + 3];
      // Only bytes already written may be copied, and none past the block.
      if (length == 0 || offset > w - length || cap - w < length) return -1;
      std::memcpy(out + w, out + offset, static_cast<size_t>(length));
      r += 4;
      w += length;
    }
  }
  return -1;  // no end mark
}
