// Shared by the trigger file reader's files only.
#pragma once
#include <cstdint>

#include "mission/keyword_file.h"

// State of one read of a trigger file.
struct TriggerFileState {
  bool notPlayPastEnd = false;
  // The record of the nearest preceding WIN_TRIGGER or LOSE_TRIGGER line; the
  // index is shared by both tables. -1 before any, and after an ignored line.
  int32_t lastTriggerRecord = -1;
  // The objective that SCORING_ALTERNATE lines follow; -1 before any.
  int32_t alternateBase = -1;
};

void ReadTriggerLine(const char* word, const char* line, TriggerFileState* st);
void ReadTriggerFlagLine(const char* word, const char* line, TriggerFileState* st);
void ReadObjectiveLine(const char* word, const char* line, TriggerFileState* st);
void ReadObjectiveMessage(const char* line);
void ReadObjectiveFlag(const char* line);
// Reads lines up to the one holding OBJECTIVETEXTEND into gObjectiveLines.
void ReadObjectiveTextBlock(KeywordFile* kf);
