// The multi-player mission list of the lobby and the skirmish set-up: the
// mission files 50 to 99 (60 to 63 left out) that exist, each named by the
// quoted part of its MISSION_DESC line with the picture named after it, drawn
// as a scrolling box with arrows; the host chooses, a joining machine follows.
//
// Tables: the list is built by LoadMissionList when one of those screens
// opens and freed by FreeMissionList when it closes; the selection is kept in
// step with the host's by the lobby (bounded here before every use).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t MISSION_LIST_LIMIT = 46;
constexpr int32_t MISSION_LIST_NAME_SIZE = 128;
constexpr int32_t MISSION_LIST_ROW = 18;
constexpr int32_t MISSION_LIST_STEP = 9;

struct MissionListEntry {
  int32_t mission;
  char* name;  // MISSION_LIST_NAME_SIZE bytes (AllocateMemory)
  ImageRecord picture;
};

extern MissionListEntry gMissionList[MISSION_LIST_LIMIT];
extern int32_t gMissionListCount;
extern int32_t gMissionListScroll;
extern int32_t gMissionListSelection;
extern int32_t gMissionListHoverRow;

void LoadMissionList(int32_t width, int32_t height);
void FreeMissionList();
void DrawMissionList(int32_t x, int32_t y);
int32_t GetSelectedMission();
void SelectMissionNumber(int32_t mission);
// The front end's click sound, played when a row is chosen; the shell's page
// engine owns it (shell/pages/page_media.cpp).
void PlaySelectionSound();

bool IsMissionListed(int32_t mission);
// Puts a mission outside 50-99 at the top of the list (a network game started
// with -M plays a campaign mission); nothing when listed or missing.
void AddMissionToList(int32_t mission);

// The scroll after the clamps of a frame: a joining machine scrolls to its
// selection first; then no further than the last row, and never below 0.
int32_t ClampMissionListScroll(int32_t scroll, int32_t count, int32_t height, bool joining, int32_t selection);
