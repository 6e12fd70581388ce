// The players' part of a network mission's loading: each present player's
// team pattern goes into its cammo slot, and the mission file's blocks of
// that player's side are read as that player's resources.
#include <cstdio>

#include "mission/keyword_file.h"
#include "mission/mission_file.h"
#include "mission/mission_header.h"
#include "mission/parse_context.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "platform/graphics/cammo.h"

namespace {

// The lobby's six patterns, in the order of its icons.
const char* const kCamouflageFiles[CAMOUFLAGE_COUNT] = {"cammo7", "cammo2", "cammo8", "cammo4", "cammo9", "cammo6"};

}  // namespace

void CamouflageFileNames(int32_t index, char* pattern, char* companion, int32_t size) {
  // A record's index was checked when it arrived; a bad one here takes the first.
  const char* base = kCamouflageFiles[index >= 0 && index < CAMOUFLAGE_COUNT ? index : 0];
  std::snprintf(pattern, static_cast<size_t>(size), "data\\models\\%s.tga", base);
  std::snprintf(companion, static_cast<size_t>(size), "data\\models\\%sa.tga", base);
}

void ApplyPlayerCamouflage() {
  // Each pass rewrites gMissionPath with what it was given: keep a copy.
  char path[MISSION_TEXT_SIZE];
  CopyBounded(path, gMissionPath, sizeof path);
  for (int32_t k = 0; k < MAX_NET_PLAYERS; ++k) {
    if (gPlayerIds[k] == 0) continue;
    char pattern[CAMMO_NAME_SIZE], companion[CAMMO_NAME_SIZE];
    CamouflageFileNames(gNetPlayers[k].camouflage, pattern, companion, CAMMO_NAME_SIZE);
    SetCammoTextureNames(pattern, companion, k);
    LoadCammoTexture(k);
    gParseSide = gNetPlayers[k].faction == 1 ? 1 : 0;
    gParsePlayer = k + 1;
    ParseMissionFile(path, MISSION_PARSE_DEFINITIONS);
  }
  gParsePlayer = 0;
  gParseSide = 0;
}

int32_t MissionOpponentPlays() {
  // Players on both sides fight each other; the mission's own forces (owned
  // by no player) then only stand by. Players all on one side play the
  // mission against its own opponent, as on the command line.
  bool us = false, ila = false;
  for (int32_t k = 0; k < MAX_NET_PLAYERS; ++k) {
    if (gPlayerIds[k] == 0 || gNetPlayers[k].state == RECORD_EMPTY) continue;
    if (gNetPlayers[k].faction == 1)
      ila = true;
    else
      us = true;
  }
  return us && ila ? 0 : 1;
}

int32_t PlayersMissionSide() {
  for (int32_t k = 0; k < MAX_NET_PLAYERS; ++k) {
    if (gPlayerIds[k] == 0 || gNetPlayers[k].state == RECORD_EMPTY) continue;
    return gNetPlayers[k].faction == 1 ? 2 : 1;
  }
  return 1;
}
