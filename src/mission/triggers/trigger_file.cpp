// The trigger file reader: one statement a line, its first word tested as a
// substring against the keywords in table order.
#include "trigger_file.h"

#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_header.h"
#include "mission_outcome.h"
#include "render/view_transform.h"
#include "mission/shell_services.h"
#include "trigger_file_internal.h"
#include "trigger_links.h"
#include "trigger_records.h"
#include "shell/screens/popups.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "shell/screens/popups.h"

namespace {

// KW_NONE is what FindKeyword gives for an unknown word, and LoadMissionTriggerFile skips such a
// line.
enum TriggerKeyword : int32_t {
  KW_NONE = 0,
  KW_GAME_STARTPOS, KW_NEXTMISSION, KW_INITIAL_PHASE, KW_LAST_PHASE, KW_PHASE_PAGE, KW_LODGE_PHASE,
  KW_FOWISON, KW_MAXRESPOINTS, KW_SKIRMISHAI, KW_WEATHER, KW_NOT_PLAY_PAST_END, KW_END_BY_VADA,
  KW_OBJECTIVETEXT, KW_OBJECTIVES, KW_START_CLOCK, KW_START_POPUP, KW_TRANSPORT_LOCATION, KW_BIGMAP,
  KW_LOSE_SCRIPTS, KW_WIN_SCRIPTS, KW_PHASE_NAME, KW_PHASE_TXT, KW_MESSAGE, KW_OBJECTIVE_FLAG,
  KW_OBJECTIVE, KW_TRIGGER, KW_TRIGGER_FLAG,
};

constexpr KeywordMatch S = KEYWORD_SUBSTRING;
// Several spellings share one value. The message and objective flag spellings are handled alike,
// while the readers for KW_OBJECTIVE, KW_TRIGGER and KW_TRIGGER_FLAG also get the word and search
// it again to tell the spellings apart.
const KeywordEntry kKeywords[] = {
    {"GAME_STARTPOS", S, KW_GAME_STARTPOS},   {"NEXTMISSION", S, KW_NEXTMISSION},
    {"INITIAL_PHASE", S, KW_INITIAL_PHASE},   {"LAST_PHASE", S, KW_LAST_PHASE},
    {"PHASE_PAGE", S, KW_PHASE_PAGE},         {"LODGE_PHASE", S, KW_LODGE_PHASE},
    {"FOWISON", S, KW_FOWISON},               {"MAXRESPOINTS", S, KW_MAXRESPOINTS},
    {"SKIRMISHAI", S, KW_SKIRMISHAI},         {"WEATHER", S, KW_WEATHER},
    {"NOT_PLAY_PAST_END", S, KW_NOT_PLAY_PAST_END}, {"END_BY_VADA", S, KW_END_BY_VADA},
    {"OBJECTIVETEXT", S, KW_OBJECTIVETEXT},   {"OBJECTIVES", S, KW_OBJECTIVES},
    {"START_CLOCK", S, KW_START_CLOCK},       {"START_POPUP", S, KW_START_POPUP},
    {"TRANSPORT_LOCATION", S, KW_TRANSPORT_LOCATION}, {"BIGMAP", S, KW_BIGMAP},
    {"LOSE_SCRIPTS", S, KW_LOSE_SCRIPTS},     {"WIN_SCRIPTS", S, KW_WIN_SCRIPTS},
    {"PHASE_NAME", S, KW_PHASE_NAME},         {"PHASE_TXT", S, KW_PHASE_TXT},
    {"SCORING_MESSAGE", S, KW_MESSAGE},       {"DOCTRINE_MESSAGE", S, KW_MESSAGE},
    {"SCORING_FLAG", S, KW_OBJECTIVE_FLAG},   {"DOCTRINE_FLAG", S, KW_OBJECTIVE_FLAG},
    {"SCORING_TRIGGER", S, KW_OBJECTIVE},     {"SCORING_ALTERNATE", S, KW_OBJECTIVE},
    {"DOCTRINE_TRIGGER", S, KW_OBJECTIVE},    {"LOSE_TRIGGER", S, KW_TRIGGER},
    {"WIN_TRIGGER", S, KW_TRIGGER},           {"LOSE_FLAG", S, KW_TRIGGER_FLAG},
    {"WIN_FLAG", S, KW_TRIGGER_FLAG},
};
constexpr int32_t kKeywordCount = static_cast<int32_t>(sizeof kKeywords / sizeof kKeywords[0]);

// The longest quoted texts: the field sizes of the Part's tables.
constexpr int32_t QUOTED_TEXT_SIZE = 255;   // 254 characters
constexpr int32_t PHASE_NAME_TEXT = 33;     // 32 characters

// n starts at 0 so that the result is defined even when the line holds no number.
int32_t ReadOneNumber(const char* line) {
  int32_t n = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueInt(&v, &n);
  return n;
}

// A missing word leaves an empty string, so a name setting without a value blanks the earlier
// name.
void ReadOneWord(const char* line, char* out, int32_t size) {
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, out, size)) out[0] = 0;
}

// The position in the list is the mode: STANDARD 0, LAND 1, AIR 2, SEA 3. The comparison is exact,
// and any other word keeps the current mode.
void ReadSkirmishAi(const char* line) {
  char word[64] = {};
  ReadOneWord(line, word, sizeof word);
  const char* const kModes[] = {"STANDARD", "LAND", "AIR", "SEA"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(word, kModes[i]) == 0) gSkirmishAiMode = i;
}

// One cursor runs through the whole line, so the values fill out in file order. Callers fill out
// beforehand to have defined defaults.
void ReadNumbers(const char* line, int32_t* out, int32_t count) {
  KeywordValues v = ValuesAfterKeyword(line);
  for (int32_t i = 0; i < count; ++i) ReadValueInt(&v, &out[i]);
}

void ReadStartPosition(const char* line) {
  // The current start position serves as the default. The third number is read but not used.
  int32_t n[3] = {gGameStartX, gGameStartY, 0};
  ReadNumbers(line, n, 3);
  gGameStartX = n[0];
  gGameStartY = n[1];
  // The mission view opens here; the builder rule of the mission start only
  // chooses the view while the camera is still at 0, 0.
  gCameraX = gGameStartX;
  gCameraY = gGameStartY;
  ResetMissionViewZoom();
}

// The table is stored by number first and location second: the third number of the second line
// goes to gTransportLocations[2][1]. Lines beyond TRANSPORT_LOCATION_LIMIT are dropped.
void ReadTransportLocation(const char* line) {
  int32_t n[4] = {};
  ReadNumbers(line, n, 4);
  if (gTransportLocationCount >= TRANSPORT_LOCATION_LIMIT) return;
  for (int32_t t = 0; t < 4; ++t) gTransportLocations[t][gTransportLocationCount] = n[t];
  ++gTransportLocationCount;
}

void ReadPhaseText(const char* line, bool name) {
  int32_t phase = ReadOneNumber(line);
  // The phase number comes from the file and indexes the text tables directly, so a line outside
  // 0..PHASE_LIMIT - 1 is dropped.
  if (phase < 0 || phase >= PHASE_LIMIT) return;
  if (name)
    CopyQuotedText(line, KEYWORD_LINE_SIZE, gPhaseNames[phase], PHASE_NAME_TEXT, nullptr);
  else
    CopyQuotedText(line, KEYWORD_LINE_SIZE, gPhaseTexts[phase], QUOTED_TEXT_SIZE, nullptr);
}

void ReadStartPopup(const char* line) {
  char text[QUOTED_TEXT_SIZE];
  CopyQuotedText(line, KEYWORD_LINE_SIZE, text, sizeof text, nullptr);
  SetPopupTextFromMessage(text);
}

// Besides storing the page name, the statement sets a fixed popup page and popup mode 1, even when
// the line gives no name.
void ReadObjectivesPage(const char* line) {
  ReadOneWord(line, gObjectivesPageName, TRIGGER_NAME_SIZE);
  CopyBounded(gPopupPageName, "coas\\coarev2.kwt", sizeof gPopupPageName);
  gPopupMode = 1;
}

// Most settings simply assign, so a repeated statement overrides the earlier one; transport
// locations are appended instead. FOWISON and END_BY_VADA act by their presence alone, whatever
// follows on the line.
void ReadSetting(int32_t keyword, const char* line, TriggerFileState* st) {
  char word[TRIGGER_NAME_SIZE];
  switch (keyword) {
    case KW_GAME_STARTPOS: ReadStartPosition(line); break;
    case KW_NEXTMISSION: gNextMission = ReadOneNumber(line); break;
    case KW_INITIAL_PHASE: gCurrentPhase = ReadOneNumber(line); break;
    case KW_LAST_PHASE: gLastPhase = ReadOneNumber(line); break;
    case KW_PHASE_PAGE: ReadOneWord(line, gPhasePageName, TRIGGER_NAME_SIZE); break;
    case KW_LODGE_PHASE: gLodgePhase = ReadOneNumber(line); break;
    case KW_FOWISON: gFogMode = 1; break;
    case KW_MAXRESPOINTS: gMaxResourcePoints = ReadOneNumber(line); break;
    case KW_SKIRMISHAI: ReadSkirmishAi(line); break;
    case KW_WEATHER: ReadNumbers(line, gWeather, 3); break;
    // Kept in the read state because gPlayPastEnd holds the opposite value and is written once, by
    // FinishTriggerFile, whether or not this statement appeared.
    case KW_NOT_PLAY_PAST_END: st->notPlayPastEnd = true; break;
    case KW_END_BY_VADA: gEndByVada = 1; break;
    case KW_OBJECTIVES: ReadObjectivesPage(line); break;
    case KW_START_CLOCK: gStartClock = ReadOneNumber(line); break;
    case KW_START_POPUP: ReadStartPopup(line); break;
    case KW_TRANSPORT_LOCATION: ReadTransportLocation(line); break;
    case KW_BIGMAP:
      ReadOneWord(line, word, sizeof word);
      CopyBounded(gMissionPictureName, word, MISSION_TEXT_SIZE);
      break;
    case KW_LOSE_SCRIPTS: ReadOneWord(line, gLoseScriptsName, TRIGGER_NAME_SIZE); break;
    case KW_WIN_SCRIPTS: ReadOneWord(line, gWinScriptsName, TRIGGER_NAME_SIZE); break;
    case KW_PHASE_NAME: ReadPhaseText(line, true); break;
    case KW_PHASE_TXT: ReadPhaseText(line, false); break;
    default: break;
  }
}

// What holds before the first line; the rest of the tables keep what
// ClearMissionTriggerTables left.
void ResetBeforeFirstLine() {
  ClearMissionTriggerTables();
  // 0 stands for "not given" until FinishTriggerFile replaces it.
  gLastPhase = 0;
  gTriggerCheckEnabled = 1;
  // Makes the first CheckMissionTriggers call that is not held back by a pause run
  // ResolveCheckChildTriggers, which looks up live objects and then clears the CHECK_CHILD marks
  // read here.
  gTriggerFixupPending = 1;
}

// Has to run after the last line, since the defaults depend on which statements appeared and the
// total on all objectives. A phase given as 0 is treated like a missing one and becomes 1.
void FinishTriggerFile(const TriggerFileState& st) {
  if (gCurrentPhase == 0) gCurrentPhase = 1;
  if (gLastPhase == 0) gLastPhase = 1;
  gPlayPastEnd = st.notPlayPastEnd ? 0 : 1;
  // Summed in 64 bits and capped, because the points come straight from the file.
  int64_t total = 0;
  for (int32_t i = 0; i < gPhaseObjectiveCount && i < TRIGGER_TABLE_SIZE; ++i) {
    const TriggerRecord& r = gPhaseObjectives[i];
    // Only base scoring objectives with positive points count; an alternate stands in for its base
    // and would be counted twice. A base of 50, its alternate of 40, a doctrine objective of 10
    // and a base of 30 give 80.
    if (r.pointsOrPhase > 0 && r.alternateOf == 0 && gDoctrineFlags[i] == 0)
      total += r.pointsOrPhase;
  }
  gObjectivePointsTotal = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

}  // namespace

void LoadMissionTriggerFile(const char* path) {
  ResetBeforeFirstLine();
  KeywordFile kf;
  if (!OpenKeywordFile(&kf, path)) {
    // This path also skips FinishTriggerFile, so neither its phase defaults nor its points total
    // are applied.
    ClearMissionTriggerTables();
    return;
  }
  TriggerFileState st;
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word)) {
    int32_t keyword = FindKeyword(word, kKeywords, kKeywordCount, KW_NONE);
    // The order of lines matters. Objective messages and flags go to entry gPhaseObjectiveCount,
    // the objective whose line is still to come, whereas WIN_FLAG and LOSE_FLAG mark the trigger
    // line before them.
    switch (keyword) {
      case KW_NONE: break;
      // The block reader takes its lines from kf itself, so this loop goes on after the end of the
      // block.
      case KW_OBJECTIVETEXT: ReadObjectiveTextBlock(&kf); break;
      case KW_MESSAGE: ReadObjectiveMessage(line); break;
      case KW_OBJECTIVE_FLAG: ReadObjectiveFlag(line); break;
      case KW_OBJECTIVE: ReadObjectiveLine(word, line, &st); break;
      case KW_TRIGGER: ReadTriggerLine(word, line, &st); break;
      case KW_TRIGGER_FLAG: ReadTriggerFlagLine(word, line, &st); break;
      default: ReadSetting(keyword, line, &st); break;
    }
  }
  CloseKeywordFile(&kf);
  FinishTriggerFile(st);
}
