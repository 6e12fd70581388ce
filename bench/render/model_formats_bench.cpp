// Loading one sample model of each format (BSE, LightWave with its .uv, ASE,
// KMD) through the model store, beside a baseline that reads the same file's
// bytes whole and copies them (what any loader must at least do), measured
// in the same rounds; the ratio says what parsing, transforming and the
// normals cost on top of the bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench_pair.h"
#include "platform/angles.h"
#include "platform/command_line.h"
#include "render/model_slots.h"
#include "tools/sample/sample_models.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path previous = fs::current_path();
  fs::path root = fs::temp_directory_path() / "dovrak-model-formats-bench";
  Folder() {
    fs::remove_all(root);
    fs::create_directories(root);
    fs::current_path(root);
    std::string error;
    WriteSampleModels(".", &error);
    // A folder listed within moments of its last change is listed again at
    // every look-up, in case an entry made in the same clock tick was
    // missed; the game's model folder was written long before it runs, so
    // the loads are timed once the new one has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    InitAngleMath();
    gOptSourceModels = 1;
  }
  ~Folder() {
    fs::current_path(previous);
    fs::remove_all(root);
  }
};

std::vector<uint8_t> gCopy;

// Reads the file's bytes whole into memory and copies them once.
void ReadAndCopy(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gCopy.resize(bytes.size());
  std::memcpy(gCopy.data(), bytes.data(), bytes.size());
  benchmark::DoNotOptimize(gCopy.data());
}

void LoadBeside(benchmark::State& state, const char* model, const char* file) {
  Folder folder;
  const std::string host = std::string("data/models/") + file;
  if (!fs::exists(host)) {
    state.SkipWithError("sample model missing");
    return;
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(host));
  int32_t slot = -1;
  RunBesideBaseline(
      state,
      [&] {
        slot = LoadModel(model, 1.0f, 0, 0);
        benchmark::DoNotOptimize(slot);
      },
      [&] { ReadAndCopy(host); },
      [&] { ReleaseModelSlot(slot); });
  if (slot < 0) state.SkipWithError(gModelLoadError);
}

void BM_LoadBseJeep(benchmark::State& s) { LoadBeside(s, "data\\models\\jeep.BSE", "jeep.BSE"); }
void BM_LoadLightwaveJeep(benchmark::State& s) { LoadBeside(s, "data\\models\\jeeplwo.LWO", "jeeplwo.LWO"); }
void BM_LoadAseChopper(benchmark::State& s) { LoadBeside(s, "data\\models\\chopperase.ASE", "chopperase.ASE"); }
void BM_LoadKmdTruck(benchmark::State& s) { LoadBeside(s, "data\\models\\truckkmd.KMD", "truckkmd.KMD"); }
BENCHMARK(BM_LoadBseJeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLightwaveJeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAseChopper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadKmdTruck)->Unit(benchmark::kMicrosecond);

}  // namespace
