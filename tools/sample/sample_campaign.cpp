#include "sample_campaign.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "formats/sound_writers.h"

const SampleCampaignMission kSampleCampaign[] = {
    {10, "First Contact", 0, "brief10.swt"},  {11, "Phase Line", 1, "brief02.swt"},
    {12, "Air and Sea", 2, "brief12.swt"},    {13, "Field Works", 3, "brief13.swt"},
    {14, "Factory Floor", 5, "brief14.swt"},  {15, "Reinforcements", 8, "brief15.swt"},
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


// The text with every line that starts with the keyword taken out, and the
// line given put first (the header's own lines come before the blocks).
std::string WithLine(const std::string& text, const std::string& keyword, const std::string& line) {
  std::string out = line + "\r\n";
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (l.compare(0, keyword.size(), keyword) == 0) continue;
    out += l + "\n";
  }
  return out;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  return WriteBytesFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// The sample mission's scripts, under the campaign mission's number.
bool CopyScripts(const std::string& root, int from, int to, std::string* error) {
  namespace fs = std::filesystem;
  char a[32], b[32];
  std::snprintf(a, sizeof a, "LEVEL%02d", from);
  std::snprintf(b, sizeof b, "LEVEL%02d", to);
  const fs::path source = fs::path(root) / "data/SBMS" / a;
  std::error_code ec;
  if (!fs::is_directory(source, ec)) return true;
  fs::copy(source, fs::path(root) / "data/SBMS" / b, fs::copy_options::overwrite_existing, ec);
  if (ec) *error = "cannot copy the scripts of mission " + std::to_string(from) + ": " + ec.message();
  return !ec;
}

}  // namespace

bool WriteSampleCampaign(const std::string& root, std::string* error) {
  for (int i = 0; i < kSampleCampaignCount; ++i) {
    const SampleCampaignMission& m = kSampleCampaign[i];
    std::string mission, triggers;
    if (!ReadFile(MissionPath(root, m.source, "mis"), &mission))
      return (*error = "no sample mission " + std::to_string(m.source) + " to copy"), false;
    ReadFile(MissionPath(root, m.source, "trg"), &triggers);
    // The menu names the mission by the quoted part of its description.
    mission = WithLine(mission, "MISSION_DESC", std::string("MISSION_DESC \"") + m.name + "\"");
    mission = WithLine(mission, "MENUPAGE", std::string("MENUPAGE gamesel\\") + m.brief);
    // The last mission ends the campaign (-2): its win rolls the credits.
    const int next = i + 1 < kSampleCampaignCount ? kSampleCampaign[i + 1].number : -2;
    triggers = WithLine(triggers, "NEXTMISSION", "NEXTMISSION " + std::to_string(next));
    if (!WriteText(MissionPath(root, m.number, "mis"), mission, error) ||
        !WriteText(MissionPath(root, m.number, "trg"), triggers, error) ||
        !CopyScripts(root, m.source, m.number, error))
      return false;
  }
  return true;
}
