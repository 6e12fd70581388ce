// The bundle packer beside zlib at level 1 on the same blocks: the bundles
// the server of a four-player game with 500 units per player gathers in one
// game second (built by the game's own senders, net_traffic.cpp) at the
// starting budget of 1600 bytes and at the largest of 5120; a zero-rich
// 5120-byte block; random bytes; and 5120 bytes in which every four bytes
// repeat but no five do, where the packer finds nothing. Each is packed
// block by block; the packed sizes and both round trips are checked first.
//
// Counters: in_bytes per block; lz_ratio and zlib_ratio (packed / source);
// project_us and baseline_us per block (all blocks of a set, divided by
// their number); ratio = project / baseline time; target_met when one
// LzCompress of a 5120-byte block takes under 0.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "net/lz.h"
#include "net_traffic.h"
#include "platform/random.h"
#include "tests/net/lz_inputs.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> GameBundles(int32_t budget) {
  std::string error;
  if (!SetUpTrafficWorld(&error)) return {};
  SetTrafficBudget(budget);
  TrafficTicks inbox = RecordClientTraffic();
  BecomeTrafficMachine(0);
  TrafficTicks sent;
  RunServerSecond(inbox, &sent);
  EndTrafficSession();
  SetTrafficBudget(1600);
  std::vector<Bytes> bodies;
  for (const auto& tick : sent)
    for (const TrafficDatagram& d : tick)
      if (IsBundle(d)) bodies.push_back(BundleBody(d));
  return bodies;
}

Bytes ZeroRich() {
  SeedRandom(41);
  Bytes b(5120, 0);
  for (size_t i = 0; i < b.size(); i += 4)
    if (Random() % 5 == 0) b[i + static_cast<size_t>(Random() % 4)] = static_cast<uint8_t>(Random());
  return b;
}

Bytes RandomBytes() {
  SeedRandom(42);
  Bytes b(5120);
  for (uint8_t& v : b) v = static_cast<uint8_t>(Random() >> 3);
  return b;
}

std::vector<Bytes> Blocks(int64_t which) {
  switch (which) {
    case 0: return GameBundles(1600);
    case 1: return GameBundles(5120);
    case 2: return {ZeroRich()};
    case 3: return {RandomBytes()};
    default: return {FourByteRepeats(5120)};
  }
}

const char* kNames[] = {"game bundles, budget 1600", "game bundles, budget 5120", "zero-rich 5120",
                        "random 5120", "4-byte repeats 5120"};

void BM_LzCompressBesideZlib1(benchmark::State& state) {
  std::vector<Bytes> blocks = Blocks(state.range(0));
  state.SetLabel(kNames[state.range(0)]);
  if (blocks.empty() || !BaselineZlibOpen()) {
    state.SkipWithError("no blocks, or no zlib");
    return;
  }
  Bytes lz(static_cast<size_t>(LzWorstCase(5120))), zl(static_cast<size_t>(BaselineZlibBound(5120) + 64));
  Bytes back(5120);
  int64_t in = 0, lzBytes = 0, zlBytes = 0;
  int32_t largest = 0;
  for (const Bytes& b : blocks) {
    int32_t n = static_cast<int32_t>(b.size());
    int32_t p = LzCompress(b.data(), lz.data(), n);
    int32_t z = BaselineZlibCompress(b.data(), n, zl.data(), static_cast<int32_t>(zl.size()));
    if (LzDecompress(lz.data(), p, back.data(), n) != n || !std::equal(b.begin(), b.end(), back.begin()) || z < 0 ||
        BaselineZlibDecompress(zl.data(), z, back.data(), n) != n || !std::equal(b.begin(), b.end(), back.begin())) {
      state.SkipWithError("a block does not round-trip");
      return;
    }
    in += n;
    lzBytes += p;
    zlBytes += z;
    largest = std::max(largest, n);
  }
  RunBesideBaseline(
      state,
      [&] {
        for (const Bytes& b : blocks) benchmark::DoNotOptimize(LzCompress(b.data(), lz.data(), static_cast<int32_t>(b.size())));
      },
      [&] {
        for (const Bytes& b : blocks)
          benchmark::DoNotOptimize(
              BaselineZlibCompress(b.data(), static_cast<int32_t>(b.size()), zl.data(), static_cast<int32_t>(zl.size())));
      });
  double count = static_cast<double>(blocks.size());
  state.counters["project_us"] = state.counters["project_us"] / count;
  state.counters["baseline_us"] = state.counters["baseline_us"] / count;
  state.counters["blocks"] = count;
  state.counters["in_bytes"] = static_cast<double>(in) / count;
  state.counters["largest"] = largest;
  state.counters["lz_ratio"] = static_cast<double>(lzBytes) / static_cast<double>(in);
  state.counters["zlib_ratio"] = static_cast<double>(zlBytes) / static_cast<double>(in);
  if (largest >= 5000) state.counters["target_met"] = state.counters["project_us"] < 500.0 ? 1 : 0;
  state.SetBytesProcessed(state.iterations() * in);
  BaselineZlibClose();
}
BENCHMARK(BM_LzCompressBesideZlib1)->DenseRange(0, 4)->ArgName("input")->Unit(benchmark::kMicrosecond);

void BM_LzDecompressBesideZlib1(benchmark::State& state) {
  std::vector<Bytes> blocks = Blocks(state.range(0));
  state.SetLabel(kNames[state.range(0)]);
  if (blocks.empty() || !BaselineZlibOpen()) {
    state.SkipWithError("no blocks, or no zlib");
    return;
  }
  std::vector<Bytes> lz, zl;
  int64_t in = 0;
  for (const Bytes& b : blocks) {
    int32_t n = static_cast<int32_t>(b.size());
    Bytes p(static_cast<size_t>(LzWorstCase(n))), z(static_cast<size_t>(BaselineZlibBound(n) + 64));
    p.resize(static_cast<size_t>(LzCompress(b.data(), p.data(), n)));
    z.resize(static_cast<size_t>(BaselineZlibCompress(b.data(), n, z.data(), static_cast<int32_t>(z.size()))));
    lz.push_back(p);
    zl.push_back(z);
    in += n;
  }
  Bytes out(5120);
  RunBesideBaseline(
      state,
      [&] {
        for (size_t k = 0; k < lz.size(); ++k)
          benchmark::DoNotOptimize(LzDecompress(lz[k].data(), static_cast<int32_t>(lz[k].size()), out.data(),
                                                static_cast<int32_t>(blocks[k].size())));
      },
      [&] {
        for (size_t k = 0; k < zl.size(); ++k)
          benchmark::DoNotOptimize(BaselineZlibDecompress(zl[k].data(), static_cast<int32_t>(zl[k].size()), out.data(),
                                                          static_cast<int32_t>(blocks[k].size())));
      });
  double count = static_cast<double>(blocks.size());
  state.counters["project_us"] = state.counters["project_us"] / count;
  state.counters["baseline_us"] = state.counters["baseline_us"] / count;
  state.counters["blocks"] = count;
  state.SetBytesProcessed(state.iterations() * in);
  BaselineZlibClose();
}
BENCHMARK(BM_LzDecompressBesideZlib1)->DenseRange(0, 4)->ArgName("input")->Unit(benchmark::kMicrosecond);

}  // namespace
