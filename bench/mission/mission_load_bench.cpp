// Loading the first sample mission the way the main flow and the mission
// loop do (trigger file and header, definitions, the map project, the grids,
// the mission's objects, the tuning file) beside a raw read of the same
// files: each file the load opened, read whole with fopen and fread once.
// Between rounds, untimed by the pair, the same files are read once more
// through the game's own file layer (the path resolver, the batch, the pack
// lookup) and timed on their own: file_layer_us against baseline_us shows
// what the resolver costs beyond the bytes, project_us against file_layer_us
// what the load does beyond reading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_pair.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "src/mission/blocks/resource_tuning.h"
#include "shell/shell_globals.h"
#include "os/os_paths.h"
#include "platform/files/files.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/angles.h"
#include "tools/sample/sample_data.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/map/overlay_store.h"
#include "src/world/paths/pass_grid.h"
#include "src/world/objects/resource_store.h"
#include "src/world/map/sector_store.h"
#include "src/world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gOpened;
int64_t gOpens = 0;

void NoteOpen(const char* host) {
  ++gOpens;
  gOpened.push_back(host);
}

// Microseconds spent in each step of the load, summed over the runs, when
// DOVRAK_BENCH_PHASES is set (printed at the end).
double gPhaseUs[10];
const char* const kPhaseNames[10] = {"tile tables", "triggers+header", "mission", "map project", "map grids",
                                     "objects",     "object grid",     "pass grid", "tuning", ""};

template <typename F>
void Phase(int32_t n, F f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  gPhaseUs[n] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void LoadFirstMission() {
  Phase(0, [] {
    FreeTileTables();
    AllocateTileTables();
  });
  Phase(1, [] { LoadMissionTriggersAndHeader(0); });
  Phase(2, [] { LoadMission(0); });
  Phase(3, [] {
    if (gMapProjectName[0]) LoadMapProject(gMapProjectName);
  });
  Phase(4, [] { InitMapGrids(); });
  Phase(5, [] { StartMissionObjects(); });
  Phase(6, [] { RebuildObjectGrid(); });
  Phase(7, [] { CreatePassGrid(); });
  Phase(8, [] { ApplyResourceTuningFile(); });
}

// What the game's end of a mission leaves: among the rest, no pass grid, so
// the objects the next load places do not update the last mission's.
void Unload() {
  FreePassGrid();
  SetMapSize(0, 0);
  ResetSectorTable(0);
  ResetTileTables(0);
  FreeOverlays();
  FreeAllResources();
  ClearObjectTables();
}

void ReadRaw(const std::vector<std::string>& files, std::vector<char>* buffer) {
  for (const std::string& f : files) {
    FILE* file = std::fopen(f.c_str(), "rb");
    if (!file) continue;
    size_t n;
    while ((n = std::fread(buffer->data(), 1, buffer->size(), file)) == buffer->size()) {
    }
    benchmark::DoNotOptimize(n);
    std::fclose(file);
  }
}

// "./data/models/x.TGA" as the game names it: "data\\models\\x.TGA".
std::string ProgramName(const std::string& host) {
  std::string name = host.rfind("./", 0) == 0 ? host.substr(2) : host;
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// The bytes read, so the counters show every file was found.
uint64_t ReadThroughFileLayer(const std::vector<std::string>& names) {
  OsFileBatch batch;
  uint64_t total = 0;
  for (const std::string& n : names) {
    uint32_t size = 0;
    uint8_t* bytes = ReadWholeFileAllocated(n.c_str(), &size);
    benchmark::DoNotOptimize(bytes);
    if (bytes) {
      total += size;
      FreeMemory(bytes);
    }
  }
  return total;
}

void BM_LoadFirstSampleMissionBesideRawRead(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / "dovrak-mission-load-bench";
  fs::remove_all(folder);
  std::string error;
  if (!WriteSampleData(folder.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A folder listed within moments of its last change is listed again at
  // every load, in case an entry made in the same clock tick was missed; the
  // game's data folders were written long before it runs, so the load is
  // timed once the new ones have settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  // Timed as at start-up, whatever ran before: no screen (so no loading
  // screen is drawn and presented inside the load) and blocks tagged as the
  // program's own.
  if (gBackBuffer) {
    gDisplayChangeFlag = 0;
    ReleaseDisplay();
  }
  SetAllocTag(ALLOC_TAG_PERMANENT);
  InitAngleMath();
  gCurrentMission = 0;  // the sample mission: files 00
  gOpened.clear();
  gOpens = 0;
  OsSetOpenObserver(NoteOpen);
  LoadFirstMission();
  OsSetOpenObserver(nullptr);
  Unload();
  int64_t opens = gOpens;
  // DOVRAK_BENCH_LIST_OPENS=1 prints every open, in order.
  if (std::getenv("DOVRAK_BENCH_LIST_OPENS"))
    for (const std::string& f : gOpened) std::fprintf(stderr, "open %s\n", f.c_str());
  std::set<std::string> unique(gOpened.begin(), gOpened.end());
  std::vector<std::string> files(unique.begin(), unique.end());
  uintmax_t bytes = 0;
  for (const std::string& f : files) bytes += fs::file_size(f);
  std::vector<char> buffer(1 << 20);
  std::vector<std::string> names;
  for (const std::string& f : files) names.push_back(ProgramName(f));
  double layerUs = 0.0;
  uint64_t layerBytes = 0;
  int64_t layerRounds = 0;
  RunBesideBaseline(
      state,
      [] {
        LoadFirstMission();
        benchmark::DoNotOptimize(gTileCount);
      },
      [&] { ReadRaw(files, &buffer); },
      [&] {
        Unload();
        auto t0 = std::chrono::steady_clock::now();
        layerBytes = ReadThroughFileLayer(names);
        layerUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++layerRounds;
      });
  if (layerRounds > 0) {
    state.counters["file_layer_us"] = layerUs / static_cast<double>(layerRounds);
    state.counters["file_layer_bytes"] = static_cast<double>(layerBytes);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["bytes"] = static_cast<double>(bytes);
  if (std::getenv("DOVRAK_BENCH_PHASES")) {
    double total = 0;
    for (double us : gPhaseUs) total += us;
    for (int32_t n = 0; n < 9; ++n)
      std::fprintf(stderr, "%-16s %5.1f %%\n", kPhaseNames[n], total > 0 ? 100.0 * gPhaseUs[n] / total : 0.0);
  }
  gCurrentMission = 0;
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadFirstSampleMissionBesideRawRead)->Unit(benchmark::kMicrosecond);

}  // namespace
