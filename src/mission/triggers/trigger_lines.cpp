// Win and lose triggers, their CHECK_CHILD flags, and the phase plan's
// objectives with their texts and flags.
#include <cstring>

#include "mission/keyword_file.h"
#include "trigger_file.h"
#include "trigger_file_internal.h"
#include "trigger_records.h"
#include "platform/program_exit.h"

namespace {

constexpr int32_t CONDITION_WORD_SIZE = 64;
constexpr int32_t MESSAGE_TEXT_SIZE = 255;  // 254 characters

// "%s %s %d %d %d %d %d %d %d %d %d": numbers left out read as 0.
struct TriggerLine {
  char second[CONDITION_WORD_SIZE] = {};
  int32_t n[9] = {};
};

TriggerLine ParseTriggerLine(const char* line) {
  TriggerLine t;
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, t.second, sizeof t.second)) t.second[0] = 0;
  for (int32_t& n : t.n) ReadValueInt(&v, &n);
  return t;
}

void FillRecord(TriggerRecord* r, int32_t condition, const TriggerLine& t) {
  *r = {};
  r->condition = condition;
  for (int32_t k = 0; k < 8; ++k) r->args[k] = t.n[k];
}

void AddTimer(int32_t condition, int32_t table, int32_t index) {
  if (condition != TRIG_TIMER && condition != TRIG_INTERDICT) return;
  // Checked before the append: a 26th timer never lands past the table.
  if (gTriggerTimerCount >= TRIGGER_TIMER_LIMIT)
    FatalError("%s", condition == TRIG_TIMER ? "To Many Timers" : "To Many Interdict Timers");
  gTriggerTimers[gTriggerTimerCount++] = TriggerTimerRef{table, index};
}

void CopyEmptyTextsFromBase(int32_t i, int32_t base) {
  for (int32_t k = 0; k < OBJECTIVE_TEXT_KINDS; ++k)
    if (gObjectiveTexts[k][i][0] == 0) std::memcpy(gObjectiveTexts[k][i], gObjectiveTexts[k][base], OBJECTIVE_TEXT_SIZE);
}

int32_t MessageKind(const char* kind) {
  struct Kind {
    const char* word;
    int32_t text;
  };
  static const Kind kKinds[] = {
      {"WIN", OBJ_TEXT_WIN},     {"STRING", OBJ_TEXT_WIN}, {"LOSE", OBJ_TEXT_LOSE}, {"YESNO", OBJ_TEXT_LOSE},
      {"TARGETNAME", OBJ_TEXT_LOSE}, {"FWIN", OBJ_TEXT_YES}, {"YESSTR", OBJ_TEXT_YES}, {"FLOSE", OBJ_TEXT_NO},
      {"NOSTR", OBJ_TEXT_NO},    {"IDD", OBJ_TEXT_PAGE},   {"SOUND", OBJ_TEXT_SOUND},
  };
  for (const Kind& k : kKinds)
    if (std::strcmp(kind, k.word) == 0) return k.text;
  return -1;
}

}  // namespace

void ReadTriggerLine(const char* word, const char* line, TriggerFileState* st) {
  const bool lose = std::strstr(word, "LOSE_TRIGGER") != nullptr;
  int32_t* count = lose ? &gLoseTriggerCount : &gWinTriggerCount;
  // The count is checked before the record is written: an eleventh line is
  // ignored, and a flag line after it has no record to mark.
  if (*count >= TRIGGER_TABLE_SIZE) {
    st->lastTriggerRecord = -1;
    return;
  }
  TriggerLine t = ParseTriggerLine(line);
  int32_t index = *count;
  TriggerRecord* r = &(lose ? gLoseTriggers : gWinTriggers)[index];
  FillRecord(r, TriggerConditionOfWord(t.second), t);
  r->group = t.n[8];
  AddTimer(r->condition, lose ? TRIGGER_TABLE_LOSE : TRIGGER_TABLE_WIN, index);
  // A negative group is refused like one above 4: it would count outside
  // the group table.
  if (r->group < 0 || r->group >= TRIGGER_GROUPS)
    FatalError("%s", lose ? "To Many Lose Triggers" : "To Many Win Triggers");
  ++(lose ? gLoseGroupCounts : gWinGroupCounts)[r->group];
  ++*count;
  st->lastTriggerRecord = index;
}

void ReadTriggerFlagLine(const char* word, const char* line, TriggerFileState* st) {
  const bool lose = std::strstr(word, "LOSE_FLAG") != nullptr;
  TriggerLine t = ParseTriggerLine(line);
  if (std::strcmp(t.second, "CHECK_CHILD") != 0) return;
  // With no preceding trigger line there is no record to mark.
  int32_t index = st->lastTriggerRecord;
  if (index < 0 || index >= TRIGGER_TABLE_SIZE) return;
  (lose ? gLoseCheckChild : gWinCheckChild)[index] = 1;
}

void ReadObjectiveLine(const char* word, const char* line, TriggerFileState* st) {
  if (std::strstr(word, "SCORING_TRIGGER")) st->alternateBase = gPhaseObjectiveCount;
  TriggerLine t = ParseTriggerLine(line);
  const int32_t i = gPhaseObjectiveCount;
  TriggerRecord* r = &gPhaseObjectives[i];
  FillRecord(r, ObjectiveConditionOfWord(t.second), t);
  r->pointsOrPhase = t.n[8];
  AddTimer(r->condition, TRIGGER_TABLE_OBJECTIVES, i);
  // An alternate before any SCORING_TRIGGER has no base: it stays a plain
  // objective rather than naming an undefined one.
  if (std::strstr(word, "SCORING_ALTERNATE") && st->alternateBase >= 0) {
    r->alternateOf = st->alternateBase + 1;
    CopyEmptyTextsFromBase(i, st->alternateBase);
  }
  gDoctrineFlags[i] = std::strstr(word, "DOCTRINE_TRIGGER") ? 1 : 0;
  // The count stops at 9, so later objectives all land in entry 9.
  if (gPhaseObjectiveCount < OBJECTIVE_COUNT_LIMIT) ++gPhaseObjectiveCount;
  for (int32_t k = 0; k < OBJECTIVE_TEXT_KINDS; ++k) gObjectiveTexts[k][gPhaseObjectiveCount][0] = 0;
}

void ReadObjectiveMessage(const char* line) {
  char kind[CONDITION_WORD_SIZE] = {};
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, kind, sizeof kind)) return;
  int32_t text = MessageKind(kind);
  if (text < 0) return;
  CopyQuotedText(line, KEYWORD_LINE_SIZE, gObjectiveTexts[text][gPhaseObjectiveCount], MESSAGE_TEXT_SIZE, nullptr);
}

void ReadObjectiveFlag(const char* line) {
  TriggerLine t = ParseTriggerLine(line);
  if (std::strcmp(t.second, "CHECK_CHILD") == 0) gObjectiveFlags[gPhaseObjectiveCount] = OBJECTIVE_CHECK_CHILD;
  if (std::strcmp(t.second, "FORCE_ON") == 0) gObjectiveFlags[gPhaseObjectiveCount] = OBJECTIVE_FORCE_ON;
}
