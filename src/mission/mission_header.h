// The mission file's header values and the header keywords of a definitions
// pass (briefing page, night flag, tile set, description, camera start, map
// project, speech and sound lines, game options). The night flag is
// gNightMission of world/map/map_store.h.
//
// State: for a mission start; the header values are written by every
// definitions pass (gHasMissionDescription set back to 0 at its start).
#pragma once
#include <cstdint>

constexpr int32_t MISSION_TEXT_SIZE = 256;

extern char gMissionPath[MISSION_TEXT_SIZE];
extern char gMenuPageName[MISSION_TEXT_SIZE];
extern char gMissionDescription[MISSION_TEXT_SIZE];
extern int32_t gHasMissionDescription;
extern int32_t gCameraStartF;
extern int32_t gCameraStartE;
extern int32_t gCameraStartG;
extern char gMapProjectName[MISSION_TEXT_SIZE];
extern char gMissionPictureName[MISSION_TEXT_SIZE];
// The player's side in a player pass: 0 US, 1 I.L.A.
extern int32_t gParseSide;

// True while the game is single player outside skirmish.
bool IsSinglePlayerGame();
// MISSION_DESC: the whole line (keyword included) becomes the description.
void SetMissionDescription(const char* line);
// PROJECT: the map project, and the picture named like it with ".TGA".
void SetMapProjectName(const char* word);
// A header keyword line of a definitions pass; false when word is none.
bool ReadHeaderLine(const char* line, const char* word);
