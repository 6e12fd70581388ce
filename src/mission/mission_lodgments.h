// The mission file's second read: the lines that place the mission's own
// objects (LODGE, COGS, EXTRA, PARENT), then the set-up that follows them
// (packages, hit points, carriers, removals, rally points, ids, air parks,
// headquarters and the skirmish opponent's scripts).
//
// Tables: gStartPositions is emptied at the start of every lodgment pass and
// filled from the start-position markers of its EXTRA lines.
#pragma once
#include <cstdint>

struct KeywordFile;

constexpr int32_t START_POSITION_SLOTS = 16;
constexpr int32_t ARMOR_START_MARKER = 128;
constexpr int32_t ARMOR_SCUD_LAUNCHER = 68;
constexpr int32_t CARRIER_PASSENGER_LIMIT = 8;
constexpr int32_t LODGMENT_NAME_CHARS = 31;
constexpr int32_t PACKAGE_NONE = 2;

struct StartPosition {
  int32_t x, y;
};
extern StartPosition gStartPositions[START_POSITION_SLOTS];
extern int32_t gStartPositionCount;

// Mode 1 of the mission file: every line of the open file, then the set-up.
void LoadMissionLodgmentLines(KeywordFile* kf);

// The three stages of the pass, for callers that feed lines themselves.
void BeginLodgmentPass();
// One line; lines other than the four lodgment words are skipped.
void ReadLodgmentLine(const char* line, const char* word);
void FinishLodgmentPass();

// The slot the last successful LODGE line made, -1 before the first.
int32_t CurrentLodgmentObject();
