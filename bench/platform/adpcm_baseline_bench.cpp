// The IMA ADPCM decoder beside FFmpeg's adpcm_ima_ssi decoder (the same
// nibble order and arithmetic) on the same 200 KB of data, mono and stereo.
// Before timing, both outputs are compared sample for sample.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "src/platform/sound/adpcm.h"

namespace {

// The same arguments give the same bytes on each run. The shifted term keeps the pattern from
// repeating every 256 bytes: with 37 and 7, byte 0 is 0 but byte 256 is 9474 mod 256 = 2.
std::vector<uint8_t> Data(uint32_t multiplier, uint32_t shift) {
  std::vector<uint8_t> adpcm(200 * 1024);
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = uint8_t(i * multiplier + (i >> shift));
  return adpcm;
}

void BM_DecodeMonoBesideFfmpegSsi(benchmark::State& state) {
  std::vector<uint8_t> adpcm = Data(37, 7);
  // Each byte holds two samples, so 204800 bytes give 409600. The 64 spare samples leave room for
  // a longer baseline output, which the comparison would then show as a difference in length.
  std::vector<int16_t> ours(adpcm.size() * 2), theirs(adpcm.size() * 2 + 64), scratch(theirs.size());
  if (!BaselineSsiOpen(1, 22050)) {
    state.SkipWithError("no adpcm_ima_ssi decoder");
    return;
  }
  AdpcmState s{0, 0};
  DecodeImaAdpcmMono(adpcm.data(), ours.data(), uint32_t(ours.size()), &s);
  int64_t n = BaselineSsiDecode(adpcm.data(), adpcm.size(), theirs.data(), theirs.size());
  // Cut to the count decoded, so the comparison covers length as well as values; a negative count
  // leaves it empty and fails. The timed baseline writes to scratch, which keeps its full size.
  theirs.resize(n < 0 ? 0 : static_cast<size_t>(n));
  if (theirs != ours) {
    BaselineSsiClose();
    state.SkipWithError("not bit-exact with adpcm_ima_ssi");
    return;
  }
  RunBesideBaseline(
      state,
      [&] {
        // A fresh state for each pass, so every pass decodes the same samples.
        AdpcmState st{0, 0};
        DecodeImaAdpcmMono(adpcm.data(), ours.data(), uint32_t(ours.size()), &st);
        benchmark::DoNotOptimize(ours.data());
      },
      [&] { benchmark::DoNotOptimize(BaselineSsiDecode(adpcm.data(), adpcm.size(), scratch.data(), scratch.size())); });
  state.counters["bit_exact"] = 1;
  // Counts the ADPCM bytes read, not the samples written.
  state.SetBytesProcessed(state.iterations() * int64_t(adpcm.size()));
  BaselineSsiClose();
}
BENCHMARK(BM_DecodeMonoBesideFfmpegSsi)->Unit(benchmark::kMicrosecond);

// FFmpeg interleaves the two channels; ours writes two buffers, the high
// nibble's first.
void BM_DecodeStereoBesideFfmpegSsi(benchmark::State& state) {
  std::vector<uint8_t> adpcm = Data(53, 5);
  // In stereo a byte holds one sample for each channel, so each buffer has as many samples as
  // there are bytes.
  std::vector<int16_t> first(adpcm.size()), second(adpcm.size()), theirs(adpcm.size() * 2 + 64);
  if (!BaselineSsiOpen(2, 22050)) {
    state.SkipWithError("no adpcm_ima_ssi decoder");
    return;
  }
  AdpcmState s[2] = {{0, 0}, {0, 0}};
  DecodeImaAdpcmStereo(adpcm.data(), first.data(), second.data(), uint32_t(adpcm.size()), s);
  int64_t n = BaselineSsiDecode(adpcm.data(), adpcm.size(), theirs.data(), theirs.size());
  bool same = n == static_cast<int64_t>(adpcm.size() * 2);
  // A wrong count skips the loop, and the first difference ends it. For i = 3, theirs[6] must
  // equal first[3] and theirs[7] second[3].
  for (size_t i = 0; same && i < adpcm.size(); ++i) same = theirs[2 * i] == first[i] && theirs[2 * i + 1] == second[i];
  if (!same) {
    BaselineSsiClose();
    state.SkipWithError("not bit-exact with adpcm_ima_ssi");
    return;
  }
  RunBesideBaseline(
      state,
      [&] {
        AdpcmState st[2] = {{0, 0}, {0, 0}};
        DecodeImaAdpcmStereo(adpcm.data(), first.data(), second.data(), uint32_t(adpcm.size()), st);
        benchmark::DoNotOptimize(first.data());
      },
      [&] { benchmark::DoNotOptimize(BaselineSsiDecode(adpcm.data(), adpcm.size(), theirs.data(), theirs.size())); });
  state.counters["bit_exact"] = 1;
  state.SetBytesProcessed(state.iterations() * int64_t(adpcm.size()));
  BaselineSsiClose();
}
BENCHMARK(BM_DecodeStereoBesideFfmpegSsi)->Unit(benchmark::kMicrosecond);

}  // namespace
