#include "sample_campaign.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "formats/sound_writers.h"

const SampleCampaignMission kSampleCampaign[] = {
    {10, "First Contact"},
    {11, "River Crossing"},
    {30, "Hold The Ford"},
};
const int kSampleCampaignCount = sizeof kSampleCampaign / sizeof kSampleCampaign[0];

namespace {

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string MissionPath(const std::string& root, int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "miss%02d.%s", n, extension);
  return root + "/data/missions/" + name;
}

}  // namespace

bool WriteSampleCampaign(const std::string& root, std::string* error) {
  std::string mission, triggers;
  if (!ReadFile(MissionPath(root, 0, "mis"), &mission)) return (*error = "no first mission to copy"), false;
  const bool hasTriggers = ReadFile(MissionPath(root, 0, "trg"), &triggers);
  for (int i = 0; i < kSampleCampaignCount; ++i) {
    const SampleCampaignMission& m = kSampleCampaign[i];
    std::string text = mission;
    // The menu names the mission by the quoted part of its description.
    size_t at = text.find("MISSION_DESC");
    if (at != std::string::npos) {
      size_t end = text.find("\r\n", at);
      text.replace(at, end - at, std::string("MISSION_DESC \"") + m.name + "\"");
    }
    if (!WriteBytesFile(MissionPath(root, m.number, "mis"), std::vector<uint8_t>(text.begin(), text.end()), error))
      return false;
    if (hasTriggers &&
        !WriteBytesFile(MissionPath(root, m.number, "trg"), std::vector<uint8_t>(triggers.begin(), triggers.end()), error))
      return false;
  }
  return true;
}
