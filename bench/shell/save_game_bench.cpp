// A save game of a full object table (all 3096 slots in use, forty unit
// types found again by name, two queued commands per hundred units) written
// and read back the way the save and load screen does it, beside the least
// such a save must do: the same number of bytes written raw to a temporary
// file in the same folder, flushed, renamed over the old one, and read back
// whole with fopen and fread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "mission/mission_loading.h"
#include "src/mission/scripts/vada_slots.h"
#include "os/os_paths.h"
#include "platform/angles.h"
#include "render/lights.h"
#include "shell/game_options.h"
#include "shell/save_games.h"
#include "world/behaviour_table.h"
#include "world/deliveries.h"
#include "src/world/objects/object_create.h"
#include "src/world/objects/object_slots.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTypes = 40;

struct SaveScene {
  fs::path folder = fs::temp_directory_path() / "dovrak-save-game-bench";
  SaveFileHeader header{};
  size_t fileBytes = 0;
  std::vector<uint8_t> raw;

  SaveScene() {
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "gamesave");
    OsSetPathBase(folder.string().c_str());
    InitAngleMath();
    ClearObjectTables();
    ClearResourceTable();
    ClearLightTable();
    ClearCreationContext();
    ClearQueuedCommands();
    FreeAllVadaScripts();
    ClearVadaTables();
    ClearDeliveries();
    ResetGameOptions();
    AddResourceRecord("Unused", -1);
    int32_t types[kTypes];
    for (int32_t t = 0; t < kTypes; ++t) {
      const std::string name = "Unit Type " + std::to_string(t);
      types[t] = AddResourceRecord(name.c_str(), -1);
      gResources[types[t]].type = RESOURCE_LAND;
      gResources[types[t]].graphicWord = 0x40000000u;
    }
    gReuseFreeSlots = 1;
    gLodgmentCount = 1;
    gObjectCount = 1;
    for (int32_t i = 0; gObjectCount < OBJECT_SLOTS; ++i)
      CreateObject(types[i % kTypes], 100.0f + (i % 60) * 50.0f, 100.0f + (i / 60) * 50.0f, 0,
                   HANDLER_WAIT_FOR_ORDERS, 0, 1 + i % 2);
    for (int32_t s = 1; s < OBJECT_SLOTS; s += 50) QueueCommand(s, 3, 640, 480, -1);
    gCurrentMission = 3;
    header.mission = 3;
    header.headerLength = SAVE_HEADER_SIZE;
    header.eight = 8;
    header.version = SAVE_VERSION;
    std::snprintf(header.description, sizeof header.description, "Full table");
    std::vector<uint8_t> image;
    EncodeSaveGame(header, &image);
    fileBytes = image.size();
    raw.assign(fileBytes, 0x5A);
  }
  ~SaveScene() {
    OsSetPathBase(nullptr);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Path(const char* name) const { return (folder / "data" / "gamesave" / name).string(); }

  void RawWrite() {
    const std::string temp = Path("raw.sav.new"), path = Path("raw.sav");
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fflush(f);
    std::fclose(f);
    std::rename(temp.c_str(), path.c_str());
  }
  void RawRead() {
    FILE* f = std::fopen(Path("raw.sav").c_str(), "rb");
    if (!f) return;
    size_t n = std::fread(raw.data(), 1, raw.size(), f);
    benchmark::DoNotOptimize(n);
    std::fclose(f);
  }
};

void BM_SaveAFullObjectTableBesideARawWrite(benchmark::State& state) {
  // Each benchmark builds its scene and takes it down again: the path base
  // it sets must not outlive it, or later benchmarks look in its folder.
  SaveScene s;
  bool ok = true;
  RunBesideBaseline(state, [&] { ok = WriteSaveGame(0, s.header) && ok; }, [&] { s.RawWrite(); });
  if (!ok) state.SkipWithError("the save failed");
  state.counters["file_bytes"] = static_cast<double>(s.fileBytes);
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_SaveAFullObjectTableBesideARawWrite)->Unit(benchmark::kMillisecond);

void BM_LoadAFullObjectTableBesideARawRead(benchmark::State& state) {
  // Each benchmark builds its scene and takes it down again: the path base
  // it sets must not outlive it, or later benchmarks look in its folder.
  SaveScene s;
  if (!WriteSaveGame(0, s.header)) {
    state.SkipWithError("the save failed");
    return;
  }
  s.RawWrite();
  bool ok = true;
  RunBesideBaseline(state, [&] { ok = ReadSaveGame(0) && ok; }, [&] { s.RawRead(); });
  if (!ok || gObjectCount != OBJECT_SLOTS) state.SkipWithError("the load failed");
  state.counters["file_bytes"] = static_cast<double>(s.fileBytes);
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LoadAFullObjectTableBesideARawRead)->Unit(benchmark::kMillisecond);

}  // namespace
