/*
 * Applies a mission file's header lines to global state. ReadHeaderLine looks up the line's first
 * word in kHeaderKeywords and hands the line to a small reader, which stores the values or passes
 * them on to the cammo, speech, sound or option code. A known keyword returns true even when its
 * values are missing or refused, so the caller does not go on to try it as a block.
 * BeginDefinitionsPass has to run before the first line, because it sets gIlaSpeech in single
 * player and clears what the lines fill.
 */
#include "mission/mission_header.h"

#include <cstring>

#include "mission/keyword_file.h"
#include "mission/blocks/mission_packages.h"
#include "mission/skirmish_setup.h"
#include "mission/blocks/unit_speech_table.h"
#include "net/net_services.h"
#include "platform/files/files.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/cammo.h"
#include "mission/shell_services.h"
#include "world/map/map_store.h"
#include "world/map/tile_store.h"

// Written by ParseMissionFile before it opens the file, so it names the last path tried even if
// the open failed.
char gMissionPath[MISSION_TEXT_SIZE];
char gMenuPageName[MISSION_TEXT_SIZE];
char gMissionDescription[MISSION_TEXT_SIZE];
int32_t gHasMissionDescription;
int32_t gCameraStartF;
int32_t gCameraStartE;
int32_t gCameraStartG;
char gMapProjectName[MISSION_TEXT_SIZE];
char gMissionPictureName[MISSION_TEXT_SIZE];
int32_t gParseSide;

namespace {

enum HeaderKeyword : int32_t {
  // Also the notFound value given to FindKeyword, so no table entry may use it.
  HK_NONE,
  HK_CAMMOTEXTURE,
  HK_MENUPAGE,
  HK_NIGHTMISSION,
  HK_TILESET,
  HK_MISSION_DESC,
  HK_FCAMERA,
  HK_ECAMERA,
  HK_GCAMERA,
  HK_COMMANDSOUNDEFX,
  HK_COMMANDSOUNDEFX_ILA,
  HK_SOUNDEFX,
  HK_RULEOFENGAGEMENT,
  HK_PROJECT,
  HK_ENEMY_PACKAGES,
  HK_BASE_PACKAGES,
};

// Exact matching matters: SOUNDEFX occurs inside COMMANDSOUNDEFX, and that inside
// COMMANDSOUNDEFX_ILA, so substring entries would catch each other's lines.
const KeywordEntry kHeaderKeywords[] = {
    {"CAMMOTEXTURE", KEYWORD_EXACT, HK_CAMMOTEXTURE},
    {"MENUPAGE", KEYWORD_EXACT, HK_MENUPAGE},
    {"NIGHTMISSION", KEYWORD_EXACT, HK_NIGHTMISSION},
    {"TILESET", KEYWORD_EXACT, HK_TILESET},
    {"MISSION_DESC", KEYWORD_EXACT, HK_MISSION_DESC},
    {"FCAMERA", KEYWORD_EXACT, HK_FCAMERA},
    {"ECAMERA", KEYWORD_EXACT, HK_ECAMERA},
    {"GCAMERA", KEYWORD_EXACT, HK_GCAMERA},
    {"COMMANDSOUNDEFX", KEYWORD_EXACT, HK_COMMANDSOUNDEFX},
    {"COMMANDSOUNDEFX_ILA", KEYWORD_EXACT, HK_COMMANDSOUNDEFX_ILA},
    {"SOUNDEFX", KEYWORD_EXACT, HK_SOUNDEFX},
    {"RULEOFENGAGEMENT", KEYWORD_EXACT, HK_RULEOFENGAGEMENT},
    {"PROJECT", KEYWORD_EXACT, HK_PROJECT},
    {"ENEMY_PACKAGES", KEYWORD_EXACT, HK_ENEMY_PACKAGES},
    {"BASE_PACKAGES", KEYWORD_EXACT, HK_BASE_PACKAGES},
};
constexpr int32_t kHeaderKeywordCount = sizeof kHeaderKeywords / sizeof kHeaderKeywords[0];

void ReadIntValue(const char* line, int32_t* out) {
  KeywordValues v = ValuesAfterKeyword(line);
  // With no number on the line, *out keeps its previous value.
  ReadValueInt(&v, out);
}

void ReadWordValue(const char* line, char* out, int32_t size) {
  KeywordValues v = ValuesAfterKeyword(line);
  char word[KEYWORD_LINE_SIZE];
  if (ReadValueWord(&v, word, sizeof word)) CopyBounded(out, word, size);
}

void ReadCammoLine(const char* line) {
  char pattern[KEYWORD_LINE_SIZE] = "";
  char companion[KEYWORD_LINE_SIZE] = "";
  // Stays -1 when a value is missing, so the range test drops the line. With "a 2" the 2 is taken
  // as companion and no slot is left.
  int32_t slot = -1;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, pattern, sizeof pattern);
  ReadValueWord(&v, companion, sizeof companion);
  ReadValueInt(&v, &slot);
  // A slot outside the four is refused here, before it names a table entry.
  if (slot < 0 || slot >= CAMMO_SLOTS) return;
  // LoadCammoTexture gets only the slot, so the names have to be set first.
  SetCammoTextureNames(pattern, companion, slot);
  LoadCammoTexture(slot);
}

void ReadSpeechLine(const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  char speechClass[KEYWORD_LINE_SIZE] = "";
  char event[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueWord(&v, speechClass, sizeof speechClass);
  ReadValueWord(&v, event, sizeof event);
  // Words missing from the line arrive here as empty strings.
  AddUnitSpeechLine(file, speechClass, event);
}

void ReadSoundLine(const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  int32_t cue = -1;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueInt(&v, &cue);
  // The cue number indexes the cue table: one outside it loads nothing.
  if (cue < 1 || cue >= SOUND_CUE_COUNT) return;
  // A file reported as size 0 is skipped and no load is attempted for the cue.
  if (GetDataFileSize(file) != 0) LoadSoundCue(file, cue);
}

void ReadRuleLine(const char* line) {
  if (!IsSinglePlayerGame()) return;
  char setting[KEYWORD_LINE_SIZE] = "";
  char type[KEYWORD_LINE_SIZE] = "";
  int32_t value = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, setting, sizeof setting);
  ReadValueWord(&v, type, sizeof type);
  ReadValueInt(&v, &value);
  // Called even when the line is short: missing words are empty and a missing number is 0.
  SetGameOption(setting, type, value);
}

}  // namespace

bool IsSinglePlayerGame() { return gNetMode == 0 && gSkirmishGame == 0; }

void SetMissionDescription(const char* line) {
  CopyBounded(gMissionDescription, line, MISSION_TEXT_SIZE);
  gHasMissionDescription = 1;
}

void SetMapProjectName(const char* word) {
  CopyBounded(gMapProjectName, word, MISSION_TEXT_SIZE);
  char picture[MISSION_TEXT_SIZE];
  // Leaves room for the extension: at most 251 characters, plus 4 for ".TGA" and the terminator,
  // fill the 256 bytes exactly.
  CopyBounded(picture, word, MISSION_TEXT_SIZE - 4);
  // Cuts at the first dot, so "map.v2.prj" becomes "map.TGA"; a name without a dot just gains the
  // extension.
  char* dot = std::strchr(picture, '.');
  if (dot != nullptr) *dot = '\0';
  std::strcat(picture, ".TGA");
  CopyBounded(gMissionPictureName, picture, MISSION_TEXT_SIZE);
}

bool ReadHeaderLine(const char* line, const char* word) {
  switch (FindKeyword(word, kHeaderKeywords, kHeaderKeywordCount, HK_NONE)) {
    case HK_CAMMOTEXTURE: ReadCammoLine(line); return true;
    case HK_MENUPAGE: ReadWordValue(line, gMenuPageName, MISSION_TEXT_SIZE); return true;
    case HK_NIGHTMISSION: ReadIntValue(line, &gNightMission); return true;
    case HK_TILESET: ReadIntValue(line, &gTileSet); return true;
    case HK_MISSION_DESC: SetMissionDescription(line); return true;
    case HK_FCAMERA: ReadIntValue(line, &gCameraStartF); return true;
    case HK_ECAMERA: ReadIntValue(line, &gCameraStartE); return true;
    case HK_GCAMERA: ReadIntValue(line, &gCameraStartG); return true;
    case HK_COMMANDSOUNDEFX:
      // Only the speech set chosen by gIlaSpeech is added; the other set's lines are consumed
      // without effect.
      if (gIlaSpeech == 0) ReadSpeechLine(line);
      return true;
    case HK_COMMANDSOUNDEFX_ILA:
      if (gIlaSpeech == 1) ReadSpeechLine(line);
      return true;
    case HK_SOUNDEFX: ReadSoundLine(line); return true;
    case HK_RULEOFENGAGEMENT: ReadRuleLine(line); return true;
    case HK_PROJECT: {
      char project[KEYWORD_LINE_SIZE];
      KeywordValues v = ValuesAfterKeyword(line);
      if (ReadValueWord(&v, project, sizeof project)) SetMapProjectName(project);
      return true;
    }
    // Takes the package count as it stands at this line, so the line's place among the package
    // blocks matters.
    case HK_ENEMY_PACKAGES: gEnemyPackageStart = gPackageCount; return true;
    // Recognised but carries no action; true keeps it from being tried as a block.
    case HK_BASE_PACKAGES: return true;
    default: return false;
  }
}
