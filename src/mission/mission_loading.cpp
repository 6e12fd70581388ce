/*
 * Reads a mission's files in a fixed order and fills the shared mission, map and object tables.
 * Header loading supplies the names needed before play, LoadMission reads triggers and
 * definitions, and StartMissionObjects later places the objects. LoadMission also remembers its
 * path, because the lodgment pass opens the same file again after gMissionPath may have changed.
 * Each stage notes its name in a small step table as it goes.
 */
#include "mission/mission_loading.h"

#include <cstdio>
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/keyword_file.h"
#include "mission/mission_file.h"
#include "mission/mission_header.h"
#include "mission/blocks/mission_packages.h"
#include "mission/parse_context.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_file.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "os/os_paths.h"
#include "platform/files/files.h"
#include "platform/trace.h"
#include "mission/shell_services.h"
#include "platform/graphics/cursors.h"
#include "world/map/map_store.h"
#include "world/objects/object_create.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

int32_t gCurrentMission;
int32_t gMissionLodgmentsPlaced = 0;

namespace {

constexpr int32_t kStepNameSize = 32;
char sSteps[MISSION_LOAD_STEP_SLOTS][kStepNameSize];
int32_t sStepCount = 0;
// The mission file LoadMission read. The page scripts point gMissionPath at
// other missions while the player browses, so the lodgment pass keeps its own.
char sLoadedMissionPath[MISSION_PATH_SIZE] = "";

// A full table drops the step but the trace still gets it. Names are cut to fit kStepNameSize.
void NoteStep(const char* name) {
  TraceEvent("mission-load %s", name);
  if (sStepCount >= MISSION_LOAD_STEP_SLOTS) return;
  CopyBounded(sSteps[sStepCount], name, kStepNameSize);
  ++sStepCount;
}

// out is written only when the line has a value word, so callers must give it a starting value if
// they test it afterwards.
void ReadHeaderWord(const char* line, char* out) {
  char word[KEYWORD_LINE_SIZE];
  KeywordValues v = ValuesAfterKeyword(line);
  if (ReadValueWord(&v, word, sizeof word)) CopyBounded(out, word, MISSION_TEXT_SIZE);
}

// The header loader matches MENUPAGE and PROJECT as substrings, unlike the
// definitions pass.
void ReadHeaderOnlyLine(const char* line, const char* word) {
  if (std::strstr(word, "MENUPAGE") != nullptr) {
    ReadHeaderWord(line, gMenuPageName);
  } else if (std::strcmp(word, "MISSION_DESC") == 0) {
    SetMissionDescription(line);
  } else if (std::strstr(word, "PROJECT") != nullptr) {
    char project[MISSION_TEXT_SIZE] = "";
    ReadHeaderWord(line, project);
    // A PROJECT line without a value keeps the present map project.
    if (project[0] != '\0') SetMapProjectName(project);
  }
}

void ReadTriggerFileIfPresent(int32_t mission) {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "trg", path);
  if (GetDataFileSize(path) == 0) return;
  NoteStep("trigger-file");
  LoadMissionTriggerFile(path);
}

// The own player's number (slot + 1) in network and skirmish games.
int32_t OwnPlayerNumber() {
  int32_t slot = FindPlayerSlot(gLocalPlayerId);
  // A player without a valid slot counts as player 1; slot 3 gives 4.
  return slot >= 0 && slot < MAX_NET_PLAYERS ? slot + 1 : 1;
}

void ReadDefinitions(const char* path) {
  NoteStep("definitions");
  ParseMissionFile(path, MISSION_PARSE_DEFINITIONS);
}

}  // namespace

void MissionFilePath(int32_t mission, const char* extension, char* out) {
  std::snprintf(out, MISSION_PATH_SIZE, "data\\missions\\miss%02d.%s", mission, extension);
}

int32_t ReadMissionHeader(const char* path) {
  char copy[MISSION_PATH_SIZE];
  // The path is copied first so that a caller may pass gMissionPath itself.
  CopyBounded(copy, path, sizeof copy);
  CopyBounded(gMissionPath, copy, MISSION_TEXT_SIZE);
  KeywordFile kf;
  // The result is 0 here too, so it does not tell a missing file from a read one. gMissionPath
  // already names the file.
  if (!OpenKeywordFile(&kf, copy)) return 0;
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word)) ReadHeaderOnlyLine(line, word);
  CloseKeywordFile(&kf);
  return 0;
}

int32_t LoadMissionHeader(int32_t mission) {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "fis", path);
  // The size of the .mis file is not tested; if it is missing too, ReadMissionHeader simply finds
  // nothing to open.
  if (GetDataFileSize(path) == 0) MissionFilePath(mission, "mis", path);
  NoteStep(std::strstr(path, ".fis") != nullptr ? "header-fis" : "header-mis");
  return ReadMissionHeader(path);
}

int32_t LoadMissionTriggersAndHeader(int32_t mission) {
  OsFileBatch batch;
  // A mission without MENUPAGE has no briefing, whatever the last one had.
  gMenuPageName[0] = 0;
  NoteStep("clear-tables");
  // The tables are cleared before the trigger file is read, or the clearing would throw away what
  // it had just filled in.
  ClearBuildLists();
  FreePackageTables();
  ClearMissionTriggerTables();
  ReadTriggerFileIfPresent(mission);
  return LoadMissionHeader(mission);
}

int32_t LoadMission(int32_t mission) {
  OsFileBatch batch;
  NoteStep("clear-tables");
  gNextMission = -1;
  ClearBuildLists();
  gSkirmishAiMode = 0;
  FreePackageTables();
  ClearMissionTriggerTables();
  gMissionLodgmentsPlaced = 0;
  ReadTriggerFileIfPresent(mission);
  // The definitions are read with player and side 0; the own player's number is set only
  // afterwards, for the build lists.
  gParsePlayer = 0;
  gParseSide = 0;
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "mis", path);
  CopyBounded(sLoadedMissionPath, path, sizeof sLoadedMissionPath);
  // A network game takes precedence over the skirmish flag. A game that is neither returns
  // straight after the definitions, and its build lists are resolved later by FinishLodgmentPass.
  if (gNetMode != 0) {
    ReadDefinitions(path);
    NoteStep("player-passes");
    ApplyPlayerCamouflage();
  } else if (gSkirmishGame != 0) {
    NoteStep("pending-save");
    // The pending save is read before the definitions, and the skirmish sides only after them.
    ReadPendingSaveGame();
    ReadDefinitions(path);
    NoteStep("player-passes");
    LoadSkirmishSides();
  } else {
    ReadDefinitions(path);
    return 0;
  }
  gParsePlayer = OwnPlayerNumber();
  NoteStep("build-lists");
  ResolveBuildLists(gParsePlayer);
  return 0;
}

void LoadMissionLodgments() {
  // Only slots from FirstDynamicSlot up are emptied, so the map's own lodgments below them
  // survive. The count is set back to the same slot, which lets this pass be run again.
  ClearObjectSlots(FirstDynamicSlot(), OBJECT_SLOTS);
  gObjectCount = FirstDynamicSlot();
  char path[MISSION_PATH_SIZE];
  CopyBounded(path, sLoadedMissionPath[0] != '\0' ? sLoadedMissionPath : gMissionPath, sizeof path);
  NoteStep("lodgments");
  ParseMissionFile(path, MISSION_PARSE_LODGMENTS);
  gMissionLodgmentsPlaced = 1;
  // Taken after the pass, so it covers the map's lodgments as well as the mission's objects.
  gMissionObjectCount = static_cast<uint32_t>(gObjectCount);
}

uint32_t MissionFileExists(int32_t mission) {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "mis", path);
  CopyBounded(gMissionPath, path, MISSION_TEXT_SIZE);
  return GetDataFileSize(path);
}

int32_t LoadMissionHeaderAndClearMap(int32_t mission) {
  // The busy cursor while the header is read; the page's own cursor after.
  const int32_t cursor = GetCursorSet();
  SelectCursorSet(CURSOR_SET_BUSY);
  LoadMissionHeader(mission);
  SelectCursorSet(cursor);
  SetMapSize(0, 0);
  ResetSectorTable(0);
  ResetTileTables(0);
  FreeOverlays();
  return 1;
}

// The map's lodgments fill the slots below FirstDynamicSlot, one object to one lodgment with the
// same index. They must be in place and counted before InitLodgmentObjects runs, and the mission's
// own objects follow above them. Cell positions drop the fraction of the lodgment coordinates.
void StartMissionObjects() {
  NoteStep("map-lodgments");
  int32_t count = FirstDynamicSlot();
  for (int32_t slot = 0; slot < count; ++slot) {
    ClearObjectSlot(slot);
    gPlacements[slot] = gLodgments[slot];
    ObjectRecord& o = gObjects[slot];
    o.resourceIndex = 0;
    o.cellX = static_cast<int32_t>(gLodgments[slot].x);
    o.cellY = static_cast<int32_t>(gLodgments[slot].y);
  }
  SetObjectCount(count);
  InitLodgmentObjects();
  LoadMissionLodgments();
}

void ClearMissionLoadSteps() { sStepCount = 0; }
int32_t MissionLoadStepCount() { return sStepCount; }
// The text lies in the step table, so it can change once the steps are cleared and noted anew. An
// index out of range gives an empty string.
const char* MissionLoadStep(int32_t index) { return index >= 0 && index < sStepCount ? sSteps[index] : ""; }
