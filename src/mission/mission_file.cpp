#include "mission/mission_file.h"

#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/keyword_file.h"
#include "mission/blocks/mission_blocks.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "mission/mission_lodgments.h"
#include "mission/blocks/mission_packages.h"
#include "mission/parse_context.h"
#include "world/loading_progress.h"
#include "world/objects/resource_record.h"
#include "mission/blocks/unit_speech_table.h"
#include "platform/graphics/cursors.h"
#include "mission/shell_services.h"
#include "world/effects.h"

namespace {

// One line of a definitions pass.
void ReadDefinitionsLine(KeywordFile* kf, const char* line, const char* word) {
  if (ReadHeaderLine(line, word)) return;
  if (std::strcmp(word, "PACKAGE_RESOURCE") == 0) ReadPackageBlock(kf, line);
  else if (std::strcmp(word, "BUILD_LIST") == 0) ReadBuildListBlock(kf, line);
  else if (IsFullBlockWord(word)) ReadFullResourceBlock(kf, line);
  else if (std::strcmp(word, "TRAIL_RESOURCE") == 0) ReadTrailResourceBlock(kf, line);
}

// A player pass knows only the description and the full blocks.
void ReadPlayerLine(KeywordFile* kf, const char* line, const char* word) {
  if (std::strcmp(word, "MISSION_DESC") == 0) SetMissionDescription(line);
  else if (IsFullBlockWord(word)) ReadFullResourceBlock(kf, line);
}

void ReadDefinitions(KeywordFile* kf) {
  bool definitions = gParsePlayer == 0;
  if (definitions) BeginDefinitionsPass();
  ShowLoadingScreen(definitions ? "Loading Mission Resources..." : "Loading Player Resources...");
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    if (definitions) ReadDefinitionsLine(kf, line, word);
    else ReadPlayerLine(kf, line, word);
  }
  // A player pass defines its side's units too: their weapon names need
  // resolving as much as the shared ones do, or those units go unarmed.
  ResolveResourceLinks();
  if (definitions && IsSinglePlayerGame()) ResolveBuildLists(0);
}

}  // namespace

void BeginDefinitionsPass() {
  if (IsSinglePlayerGame()) gIlaSpeech = gCurrentMission >= 30 && gCurrentMission <= 49 ? 1 : 0;
  ClearBuildLists();
  gHasMissionDescription = 0;
  if (IsSinglePlayerGame()) ResetGameOptions();
  LoadParticleScripts();
  ClearUnitSpeechTable();
  gEnemyPackageStart = 0;
}

int32_t ParseMissionFile(const char* path, int32_t mode) {
  // The path may be gMissionPath itself (the lodgment loader passes a copy).
  char copy[MISSION_TEXT_SIZE];
  CopyBounded(copy, path, sizeof copy);
  CopyBounded(gMissionPath, copy, MISSION_TEXT_SIZE);
  KeywordFile kf;
  if (!OpenKeywordFile(&kf, copy)) return 0;
  if (mode == MISSION_PARSE_DEFINITIONS) ReadDefinitions(&kf);
  else if (mode == MISSION_PARSE_LODGMENTS) LoadMissionLodgmentLines(&kf);
  CloseKeywordFile(&kf);
  return 0;
}
