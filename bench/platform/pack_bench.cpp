/*
 * Times name lookups in a pack opened through the game's own file layer. The pack is written to a
 * temporary folder, the path base is pointed there before the relative name is opened, and all
 * names are formatted before the timed loop, so only FindPackEntry is measured.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/os_paths.h"
#include "tools/formats/pack_writer.h"
#include "src/platform/files/files.h"
#include "platform/memory.h"

// The directory is searched linearly at load time: 10,000 lookups in a pack
// of 5,000 entries, a third of them for names that are not there.
static void BM_FindPackEntry10000In5000(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "dovrak-pack-bench";
  fs::create_directories(folder / "data");
  std::vector<PackSource> files;
  for (int i = 0; i < 5000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "data\\maps\\tile%04d.til", i);
    files.push_back({name, {1}});
  }
  std::string error;
  if (!WritePack((folder / "data/bigfile.dat").string(), files, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ClearMemoryTables();
  OsSetPathBase(folder.c_str());
  OpenPackFile("data\\bigfile.dat");
  std::vector<std::string> asked;
  for (int i = 0; i < 10000; ++i) {
    char name[64];
    // 7919 shares no factor with 7500, so any 7,500 lookups in a row ask for each number once, in
    // scattered order: i = 1 gives tile0419, which exists, and i = 12 gives tile5028, past the
    // last entry, tile4999.
    std::snprintf(name, sizeof name, "data\\maps\\tile%04d.til", (i * 7919) % 7500);
    asked.push_back(name);
  }
  for (auto _ : state)
    for (const std::string& name : asked) benchmark::DoNotOptimize(FindPackEntry(name.c_str()));
  ClosePackFile();
  OsSetPathBase(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_FindPackEntry10000In5000)->Unit(benchmark::kMillisecond);
