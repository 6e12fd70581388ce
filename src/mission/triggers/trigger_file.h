// The trigger file data\missions\miss%02d.trg: mission settings, win and lose
// triggers, the phase plan's objectives and the objective text block, read
// into the tables of mission/triggers/trigger_records.h.
#pragma once
#include <cstdint>

// Reads the whole file into the cleared tables; a file that cannot be opened
// leaves them cleared. Too many timers, or a trigger group outside 0..4, is
// fatal ("To Many Timers", "To Many Interdict Timers", "To Many Win Triggers",
// "To Many Lose Triggers").
void LoadMissionTriggerFile(const char* path);

// The condition code of a condition word: in win and lose lines (substring
// tests first, so ATTACKED_ALS reads as ATTACKED) and in objective lines
// (exact words). 0 when no word matches.
int32_t TriggerConditionOfWord(const char* word);
int32_t ObjectiveConditionOfWord(const char* word);
