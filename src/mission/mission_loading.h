// The mission loading road: which loader reads which file of a mission
// (miss%02d.trg, .fis, .mis), what each clears first, and the order the main
// flow and the mission loop call them in:
//   main flow:    LoadMissionTriggersAndHeader, the briefing page, LoadMission,
//                 the map project named by the header;
//   loop start:   StartMissionObjects (map lodgments, then the mission's own),
//                 a pending save game, the grids, ApplyResourceTuningFile.
//
// State: for a mission start. gMissionLodgmentsPlaced is 0 from LoadMission
// until the lodgment pass has run.
#pragma once
#include <cstdint>

constexpr int32_t MISSION_PATH_SIZE = 256;

extern int32_t gMissionLodgmentsPlaced;
// The mission the main flow plays: files miss%02d of this number. For the
// program; the main flow and the front end set it.
extern int32_t gCurrentMission;

// data\missions\miss<nn>.<extension> into out (MISSION_PATH_SIZE bytes).
void MissionFilePath(int32_t mission, const char* extension, char* out);

// Header keywords only (MENUPAGE, MISSION_DESC, PROJECT); sets gMissionPath. 0.
int32_t ReadMissionHeader(const char* path);
// The header from miss<nn>.fis when it exists, else from miss<nn>.mis. 0.
int32_t LoadMissionHeader(int32_t mission);
// First step of a mission start: the briefing page name emptied, cleared
// tables, the trigger file, the header. 0.
int32_t LoadMissionTriggersAndHeader(int32_t mission);
// Second step: cleared again, the trigger file again, the definitions with
// the player passes of network and skirmish games, the build lists. 0.
int32_t LoadMission(int32_t mission);
// Frees the dynamic slots and reads the lodgment lines of the mission file
// LoadMission read (gMissionPath when none was loaded).
void LoadMissionLodgments();
// The size of miss<nn>.mis, 0 when missing; sets gMissionPath either way.
uint32_t MissionFileExists(int32_t mission);
// The header for the front end's mission pages, then an empty map. 1.
int32_t LoadMissionHeaderAndClearMap(int32_t mission);

// Mission-loop start: the map's lodgment records become the first objects,
// then the mission's own objects are placed.
void StartMissionObjects();

// The steps the loaders took since the last ClearMissionLoadSteps, by name
// (the loading order, for the trace and for tests).
constexpr int32_t MISSION_LOAD_STEP_SLOTS = 32;
void ClearMissionLoadSteps();
int32_t MissionLoadStepCount();
const char* MissionLoadStep(int32_t index);
