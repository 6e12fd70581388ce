/*
 * Lays out a uniform map, writes it as project files in an emptied temporary folder and loads it,
 * and sets up and ends the first sample mission for benchmarks. LoadBenchMap changes the working
 * folder, and the mission's font is named by a relative path, so the current folder decides which
 * data is found. The mission's start and end functions change global display and settings state,
 * so they belong in pairs.
 */
#include "bench_map.h"

#include <filesystem>

#include "mission/mission_loading.h"
#include "os/os_display.h"
#include "platform/angles.h"
#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "shell/settings.h"
#include "src/platform/sound/sound_cues.h"
#include "src/platform/text/fonts.h"
#include "src/shell/mission/mission_loop.h"
#include "src/world/map/map_files.h"
#include "src/world/map/tile_store.h"
#include "src/world/objects/object_grid.h"
#include "units/unit_behaviours.h"

MapDescription FlatBenchMap(const char* name, int32_t cells) {
  MapDescription map;
  map.name = name;
  map.width = map.height = cells;
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46}};
  // The paint has ten characters per cell along each side: 20 cells give 200 rows of 200
  // characters, all of the one kind.
  map.paint.assign(static_cast<size_t>(cells) * 10, std::string(static_cast<size_t>(cells) * 10, '.'));
  return map;
}

bool LoadBenchMap(const MapDescription& map, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / folder;
  fs::remove_all(path);
  fs::create_directories(path / "data" / "maps");
  fs::current_path(path);
  MapFileSet set;
  std::string own;
  std::string* why = error != nullptr ? error : &own;
  if (!BuildMapFiles(map, &set, why) || !WriteMapFileSet(path.string(), set, why)) return false;
  LoadMapProject(set.projectPath.c_str());
  InitMapGrids();
  return true;
}

void LoadFirstSampleMissionAt1024() {
  OsForceNullDisplay(true);
  gAppActive = 1;
  gOptWindowed = 0;
  InitAngleMath();
  RegisterUnitBehaviours();
  LoadSoundCues();
  LoadFont(0, "data\\fonts\\font10.tga");
  SetDefaultSettings();
  gSettings.options.resolution = RESOLUTION_1024;
  gCurrentMission = 0;
  LoadMissionTriggersAndHeader(0);
  LoadMission(0);
  FreeTileTables();
  AllocateTileTables();
}

void EndFirstSampleMissionAt1024() {
  TearDownMission();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gDisplayChangeFlag = 0;
  ReleaseDisplay();  // a full release: the mission's mode goes with it
  // The null display stays forced until the release above is done, so that release still runs
  // under it.
  OsForceNullDisplay(false);
}
