/*
 * Builds the same two-army battle on every run, for the tick and frame benchmarks. The start call
 * sets the virtual clock, writes sample data and a generated map to a temporary folder, loads them
 * from there and places both armies; the end call puts clock, folder and environment back. Callers
 * run the end call after a failed start too. The hash and the dump both use the state's text
 * lines, so a changed hash can be traced by comparing dumps.
 */
#include "battle_world.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_map.h"
#include "os/os_clock.h"
#include "os/os_display.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "src/shell/mission/mission_loop.h"
#include "src/shell/screens/popups.h"
#include "src/units/state_dump.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_create.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "src/world/orders/issue_order.h"
#include "src/world/orders/order_codes.h"
#include "tools/formats/map_writer.h"
#include "tools/sample/sample_data.h"
#include "world/behaviour_table.h"

namespace fs = std::filesystem;

namespace {

// gPrevious stays empty until the working folder has been changed, which tells EndBattleWorld
// whether to change it back.
fs::path gFolder, gPrevious;
std::string gClockSetting;  // DOVRAK_CLOCK as it was, put back at the end
bool gHadClockSetting = false;
MissionLoopState gLoop;

// Open land with two lakes, a river down the middle crossed by three roads,
// and a road along each army's rear.
MapDescription BattleMap() {
  // Starts from the sample map, so whatever is not replaced here keeps the sample's value.
  MapDescription map = SampleMapDescription();
  map.name = "battle";
  map.width = map.height = BATTLE_MAP_CELLS;
  map.overlays.clear();
  map.lodgments.clear();
  map.buildingNames.clear();
  // The paint has ten characters to a cell along each side.
  const int32_t n = BATTLE_MAP_CELLS * 10;
  map.paint.assign(n, std::string(n, '.'));
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      // Squared distances give round lakes: radius 12 about the first quarter point, radius 9
      // about the third.
      int32_t ax = x - n / 4, ay = y - n / 4, bx = x - 3 * n / 4, by = y - 3 * n / 4;
      if (ax * ax + ay * ay < 12 * 12 || bx * bx + by * by < 9 * 9) map.paint[y][x] = '~';
    }
  // The river is two characters wide and painted before the roads, so the roads overwrite it where
  // they cross.
  for (int32_t y = 0; y < n; ++y) {
    map.paint[y][n / 2] = 'r';
    map.paint[y][n / 2 + 1] = 'r';
  }
  for (int32_t y : {n / 5, n / 2, 4 * n / 5})
    for (int32_t x = 0; x < n; ++x) map.paint[y][x] = '=';
  for (int32_t x : {n / 8, 7 * n / 8})
    for (int32_t y = 0; y < n; ++y) map.paint[y][x] = '=';
  return map;
}

// A resource name and how many of it each army gets.
struct Rank {
  const char* type;
  int32_t count;
};

// Each army's ranks from the front back (a tank takes a second slot for its
// turret).
const Rank kRanks[] = {{"US_Tank", 250}, {"US_APC", 150}, {"US_Jeep", 300}, {"US_Infantry", 400}};
const Rank kEnemyRanks[] = {{"ILA_Tank", 250}, {"US_APC", 150}, {"US_Jeep", 300}, {"US_Infantry", 400}};

// The two fronts stand 240 units apart, and back is the direction away from the enemy. Each army
// asks for 1,100 units, in 22 lines of 50.
void PlaceArmy(int32_t side) {
  const int32_t extent = BATTLE_MAP_CELLS * static_cast<int32_t>(MAP_CELL_UNITS);
  const bool west = side == SIDE_LOCAL;
  const int32_t front = west ? extent / 2 - 120 : extent / 2 + 120, back = west ? -1 : 1;
  const int32_t enemyX = west ? extent / 2 + 1500 : extent / 2 - 1500;
  int32_t row = 0;
  for (const Rank& rank : west ? kRanks : kEnemyRanks) {
    const int32_t type = FindResourceByName(rank.type);
    if (type < 0) continue;
    for (int32_t i = 0; i < rank.count; ++i, ++row) {
      const int32_t column = row % 50, line = row / 50;
      const int32_t x = front + back * line * 48;
      const int32_t y = 1600 + column * 140 + (line % 2) * 70;
      const int32_t obj = CreateObject(type, x, y, west ? 1024 : 3072, HandlerIdOf(WAIT_AND_DEFEND), 0, side);
      // The order lists run out long before the ranks do: every twentieth
      // unit drives at the enemy, the rest fight where they stand.
      if (obj > 0 && row % 20 == 0) IssueOrder(obj, enemyX, y, 0, ORDER_ATTACK);
    }
  }
  for (const char* name : {"US_Barracks", west ? "US_Headquarters" : "ILA_Headquarters"}) {
    const int32_t type = FindResourceByName(name);
    if (type < 0) continue;
    for (int32_t k = 0; k < 4; ++k)
      CreateObject(type, front + back * 1600, 2400 + k * 1800, 0, HANDLER_NONE, 0, side);
  }
}

}  // namespace

// On false, error holds the reason and some of the set-up may already be done.
bool StartBattleWorld(const char* folder, std::string* error) {
  // The world reads the clock (timers, the tick's own gauges): on the real
  // clock two runs part ways, on the virtual one they agree to the byte.
  const char* clock = std::getenv("DOVRAK_CLOCK");
  // Kept apart from the value, because a variable set to nothing is not the same as one not set.
  gHadClockSetting = clock != nullptr;
  gClockSetting = clock ? clock : "";
  setenv("DOVRAK_CLOCK", "virtual", 1);
  OsResetClockForTest();
  gFolder = fs::temp_directory_path() / folder;
  // Files left by an earlier run must not mix with this one's.
  fs::remove_all(gFolder);
  if (!WriteSampleData(gFolder.string(), error)) return false;
  MapFileSet set;
  if (!BuildMapFiles(BattleMap(), &set, error) || !WriteMapFileSet(gFolder.string(), set, error)) return false;
  // Saved just before the change, so that file names without a folder resolve inside gFolder from
  // here on.
  gPrevious = fs::current_path();
  fs::current_path(gFolder);
  LoadFirstSampleMissionAt1024();
  LoadMapProject(set.projectPath.c_str());
  // The map's width shows whether the battle map really took the place of the one loaded before
  // it.
  if (gMapWidth != static_cast<uint32_t>(BATTLE_MAP_CELLS)) {
    *error = "the battle map did not load";
    return false;
  }
  SetAllocTag(ALLOC_TAG_GAME);
  InitMapGrids();
  SetUpMission(&gLoop);
  gPopupMessagePending = 0;
  // The armies are created in a fixed order, so the objects come out alike on each run. The grid
  // is rebuilt once, after the last of them.
  PlaceArmy(SIDE_LOCAL);
  PlaceArmy(SIDE_OTHER);
  RebuildObjectGrid();
  return true;
}

MissionLoopState* BattleLoopState() { return &gLoop; }

// Leaves the folder before deleting it, and restores DOVRAK_CLOCK before the clock is reset.
void EndBattleWorld() {
  EndFirstSampleMissionAt1024();
  if (!gPrevious.empty()) fs::current_path(gPrevious);
  fs::remove_all(gFolder);
  if (gHadClockSetting)
    setenv("DOVRAK_CLOCK", gClockSetting.c_str(), 1);
  else
    unsetenv("DOVRAK_CLOCK");
  OsResetClockForTest();
}

// FNV-1a over the text of the state, byte by byte, with the product wrapping at 64 bits. The
// result is 0 when no temporary file can be made.
uint64_t BattleStateHash() {
  FILE* f = std::tmpfile();
  if (!f) return 0;
  WriteStateLines(f);
  std::rewind(f);
  uint64_t h = 1469598103934665603ull;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  std::fclose(f);
  return h;
}

// Appends, so successive dumps collect in one file; the caller removes an old one first. A path
// that cannot be opened is passed over silently.
void WriteBattleState(const char* path) {
  if (FILE* f = std::fopen(path, "a")) {
    WriteStateLines(f);
    std::fclose(f);
  }
}
