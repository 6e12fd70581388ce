#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "src/platform/sound/adpcm.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "src/platform/sound/sound.h"
#include "src/platform/sound/sound_device.h"
#include "src/platform/sound/zeru.h"
#include "tools/formats/sound_writers.h"

namespace {

uint8_t* SineBlock(uint32_t frames, uint32_t rate, uint16_t channels) {
  std::vector<int16_t> pcm = MakeSine(frames * channels, rate, 440.0f, 12000.0f);
  std::vector<uint8_t> z = BuildZeruBytes(pcm, channels, rate);
  ZeruHeader h{};
  ParseZeruHeader(z.data(), uint32_t(z.size()), &h);
  return BuildZeruBlock(h, z.data() + ZERU_HEADER_SIZE);
}

}  // namespace

// The audio callback's work: 16 looping samples at odd pitches (resampled)
// and two stereo stream pairs, mixed for one second of output per iteration.
// Target: well under 1 % of a core, i.e. under 10 ms per iteration.
static void BM_MixEighteenVoicesOneSecond(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  gAppActive = 1;
  InitSound();
  SetSoundDeviceManual(true);
  uint8_t* sample = SineBlock(22050, 22050, 1);
  for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot)
    PlaySample(sample, slot, 16384, 12000, 900 + 20 * slot, 1);
  for (int32_t stream = 0; stream < 2; ++stream) {
    int32_t a = CreateSoundBuffer(65536, 22050), b = CreateSoundBuffer(65536, 22050);
    PlaySoundBuffer(a, true);
    PlaySoundBuffer(b, true);
  }
  std::vector<int16_t> out(2 * SOUND_DEVICE_RATE);
  for (auto _ : state) {
    MixSoundBuffers(out.data(), SOUND_DEVICE_RATE);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * SOUND_DEVICE_RATE);
  ShutdownSound();
  FreeMemory(sample);
}
BENCHMARK(BM_MixEighteenVoicesOneSecond)->Unit(benchmark::kMillisecond);

// PlaySample decodes the whole sound on the main thread: a 200 KB ZERU file
// is the frame hitch to watch.
static void BM_DecodeMono200KB(benchmark::State& state) {
  std::vector<uint8_t> adpcm(200 * 1024);
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = uint8_t(i * 37 + (i >> 7));
  std::vector<int16_t> pcm(adpcm.size() * 2);
  for (auto _ : state) {
    AdpcmState s{0, 0};
    DecodeImaAdpcmMono(adpcm.data(), pcm.data(), uint32_t(pcm.size()), &s);
    benchmark::DoNotOptimize(pcm.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(adpcm.size()));
}
BENCHMARK(BM_DecodeMono200KB)->Unit(benchmark::kMicrosecond);

static void BM_DecodeStereo200KB(benchmark::State& state) {
  std::vector<uint8_t> adpcm(200 * 1024);
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = uint8_t(i * 53 + (i >> 5));
  std::vector<int16_t> first(adpcm.size()), second(adpcm.size());
  for (auto _ : state) {
    AdpcmState s[2] = {{0, 0}, {0, 0}};
    DecodeImaAdpcmStereo(adpcm.data(), first.data(), second.data(), uint32_t(adpcm.size()), s);
    benchmark::DoNotOptimize(first.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(adpcm.size()));
}
BENCHMARK(BM_DecodeStereo200KB)->Unit(benchmark::kMicrosecond);
