#include "mission/campaign.h"

#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "platform/files/files.h"

char gUsMissionNames[CAMPAIGN_MISSIONS][CAMPAIGN_NAME_SIZE];
char gIlaMissionNames[CAMPAIGN_MISSIONS][CAMPAIGN_NAME_SIZE];
int32_t gCampaignNamesBuilt = 0;

namespace {

constexpr int32_t DESCRIPTION_LOOK = 256;

// Which rows of the two columns have a mission file, built with the names.
bool sUsPresent[CAMPAIGN_MISSIONS], sIlaPresent[CAMPAIGN_MISSIONS];

// The .mis is what starts the mission (its .fis twin only names it).
bool MissionFilePresent(int32_t mission) {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "mis", path);
  return GetDataFileSize(path) != 0;
}

// The description line of a mission's header file (the .fis twin first),
// read on its own: the header of the mission in hand stays as it is.
bool ReadDescription(int32_t mission, char* line, int32_t size) {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(mission, "fis", path);
  if (GetDataFileSize(path) == 0) MissionFilePath(mission, "mis", path);
  FILE* f = OpenDataFile(path, "rb");
  if (!f) return false;
  bool found = false;
  char word[32];
  while (!found && ReadTextLine(line, size, f)) {
    if (IsKeywordComment(line)) continue;
    found = ReadFirstWord(line, word, sizeof word) > 0 && std::strcmp(word, "MISSION_DESC") == 0;
  }
  CloseDataFile(f);
  if (found) DropLineEnd(line);
  return found;
}

void NameOf(int32_t mission, const char* fallback, int32_t number, char* out) {
  char line[MISSION_TEXT_SIZE];
  if (ReadDescription(mission, line, sizeof line) && line[0]) {
    CampaignNameFromDescription(line, out);
  } else {
    std::snprintf(out, CAMPAIGN_NAME_SIZE, fallback, number);
  }
}

}  // namespace

void CampaignNameFromDescription(const char* line, char* out) {
  out[0] = 0;
  char text[DESCRIPTION_LOOK + 1];
  CopyBounded(text, line, sizeof text);
  const char* open = std::strchr(text, '"');
  // A line with a single quote has no name between quotes: empty.
  if (!open) return;
  const char* close = std::strchr(open + 1, '"');
  if (!close) return;
  size_t n = static_cast<size_t>(close - open - 1);
  if (n > static_cast<size_t>(CAMPAIGN_NAME_SIZE - 1)) n = CAMPAIGN_NAME_SIZE - 1;
  std::memcpy(out, open + 1, n);
  out[n] = 0;
}

void BuildCampaignMissionNames() {
  if (gCampaignNamesBuilt) return;
  for (int32_t i = 1; i <= CAMPAIGN_MISSIONS; ++i) {
    NameOf(i + CAMPAIGN_US_FIRST - 1, "US Mission #%d", i, gUsMissionNames[i - 1]);
    NameOf(i + CAMPAIGN_ILA_FIRST - 1, "ILA Mission #%d", i, gIlaMissionNames[i - 1]);
    sUsPresent[i - 1] = MissionFilePresent(i + CAMPAIGN_US_FIRST - 1);
    sIlaPresent[i - 1] = MissionFilePresent(i + CAMPAIGN_ILA_FIRST - 1);
  }
  gCampaignNamesBuilt = 1;
}

bool CampaignMissionPresent(int32_t mission) {
  if (mission >= CAMPAIGN_US_FIRST && mission < CAMPAIGN_US_FIRST + CAMPAIGN_MISSIONS)
    return sUsPresent[mission - CAMPAIGN_US_FIRST];
  if (mission >= CAMPAIGN_ILA_FIRST && mission < CAMPAIGN_ILA_FIRST + CAMPAIGN_MISSIONS)
    return sIlaPresent[mission - CAMPAIGN_ILA_FIRST];
  return false;
}
