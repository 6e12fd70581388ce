// The map project: a short text file naming the map's files, read line by
// line; keywords are tested as substrings of the first word, in table order.
#include <cstdio>
#include <cstring>

#include "os/os_paths.h"
#include "platform/graphics/cursors.h"
#include "platform/files/files.h"
#include "platform/program_exit.h"
#include "render/lights.h"
#include "world/loading_progress.h"
#include "map_files.h"
#include "map_store.h"
#include "map_tint.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "overlay_store.h"
#include "sector_store.h"

namespace {

using FileReader = int32_t (*)(const char* path);

struct ProjectState {
  // Path of a tile file too large for the direct load, held until the project's lines are read. An
  // empty string means none is waiting; a later such line replaces an earlier one.
  char deferredTiles[MAP_PROJECT_LINE];
};

bool IsCommentLine(const char* line) {
  unsigned char c = static_cast<unsigned char>(line[0]);
  // A blank line is skipped too, because its first byte is the terminating zero, which is below
  // 32. The unsigned cast keeps bytes above 127 from looking negative and being skipped as well.
  return c == ';' || c == '/' || c < 32;
}

// The name between the first two double quotes, cut to 33 characters; a line
// without a pair of quotes leaves the name as it was.
void ReadBuildingName(const char* line) {
  int32_t index = -1;
  if (std::sscanf(line, "%*s %d", &index) != 1 || index < 0 || index >= BUILDING_NAME_SLOTS) return;
  const char* open = std::strchr(line, '"');
  const char* close = open ? std::strchr(open + 1, '"') : nullptr;
  if (!close) return;
  size_t n = static_cast<size_t>(close - open - 1);
  if (n > BUILDING_NAME_SIZE - 1) n = BUILDING_NAME_SIZE - 1;
  std::memcpy(gBuildingNames[index], open + 1, n);
  gBuildingNames[index][n] = 0;
}

// The empty message keeps the previous text on the loading screen. A reader that returns 0 has
// already set the load error, which becomes the fatal message here.
void LoadOrDie(FileReader reader, const char* path) {
  ShowLoadingScreen("");
  if (!reader(path)) FatalError("%s", GetMapLoadError());
}

void ReadProjectLine(const char* line, ProjectState* state) {
  char word[MAP_PROJECT_LINE] = {};
  char name[MAP_PROJECT_LINE] = {};
  if (std::sscanf(line, "%511s", word) != 1) return;
  if (std::strstr(word, "BUILDING_NAME")) return ReadBuildingName(line);
  struct Keyword {
    const char* word;
    FileReader reader;
  };
  static const Keyword kFileKeywords[] = {
      {"MAPFILE", LoadMapFile},         {"LODGEFILE", LoadLodgmentFile}, {"SECTORFILE", LoadSectorFile},
      {"TILEFILE", nullptr},            {"OVERLAYFILE", LoadOverlayFile},
  };
  for (const Keyword& k : kFileKeywords) {
    if (!std::strstr(word, k.word)) continue;
    // The path is the line's second word, so it ends at the first space; a keyword with no path
    // after it is ignored.
    if (std::sscanf(line, "%*s %511s", name) != 1) return;
    if (k.reader) return LoadOrDie(k.reader, name);
    // Compacting keeps the tiles that the map's sectors use, so it must wait for the map and
    // sector files, whose lines may come later in the project.
    if (TileFileNeedsCompacting(name)) {
      std::snprintf(state->deferredTiles, sizeof state->deferredTiles, "%s", name);
      return;
    }
    return LoadOrDie(LoadTileFile, name);
  }
}

void StripLineEnd(char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
}

// A map with overlays and no lodgments gets one lodgment: overlay 0 at (1, 1).
void AddPlaceholderLodgment() {
  if (gLodgmentCount != 0 || gOverlayCount == 0) return;
  int32_t i = AddLodgment(0, 1, 1);
  if (i < 0) return;
  // The id is set before the copy, so the lodgment and its placement carry the same one.
  gLodgments[i].uniqueId = NextLodgmentId();
  gPlacements[i] = gLodgments[i];
}

}  // namespace

void LoadMapProject(const char* path) {
  OsFileBatch batch;
  ShowLoadingScreen("Loading Map Data...");
  FillOrderListSteps(0x7F);
  ClearLightTable();
  // The default names go in before the lines are read, so that BUILDING_NAME lines can overwrite
  // them.
  ResetBuildingNames();
  FILE* file = OpenDataFile(path, "rb");
  if (!file) FatalError("Cannot open the map project %s.", path);
  ProjectState state{};
  char line[MAP_PROJECT_LINE];
  while (ReadTextLine(line, sizeof line, file)) {
    StripLineEnd(line);
    if (!IsCommentLine(line)) ReadProjectLine(line, &state);
  }
  if (state.deferredTiles[0]) LoadOrDie(LoadTileFileCompacting, state.deferredTiles);
  CloseDataFile(file);
  // Tinting follows the deferred tile load, or those tiles would keep their original colours.
  // Night takes precedence over weather and the two are not added together; its steps take 8 from
  // red but only 1 from blue, which leaves the art darker and bluer.
  if (gNightMission)
    TintMapArt(-8, -6, -1);
  else if (gWeather[0])
    TintMapArt(-3, -2, -2);
  // This needs the final overlay and lodgment counts, so it runs after every file has been read.
  AddPlaceholderLodgment();
  MarkAnimatedSectors();
}
