/*
 * Turns each row of one table into a playable campaign mission by text editing, not by building it
 * afresh. WriteSampleCampaign walks the table in order, and for each row WriteCampaignMission
 * reads the source mission's files, swaps a few header lines, and cuts the briefing's orders from
 * the objective text in the triggers. It then writes the mission, the triggers, the scripts and
 * the page, in that order. The source missions must already be on disk under the same root.
 */
#include "sample_campaign.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "formats/page_writer.h"
#include "formats/sound_writers.h"
#include "sample_front_end.h"

// Row order is play order: each mission's NEXTMISSION is the number in the row below, so moving a
// row relinks the campaign and renumbers the briefing titles.
const SampleCampaignMission kSampleCampaign[] = {
    {10, "First Contact", 0, "brief01", false}, {11, "Phase Line", 1, nullptr, true},
    {12, "Air and Sea", 2, nullptr, false},     {13, "Field Works", 3, nullptr, false},
    {14, "Factory Floor", 5, nullptr, false},   {15, "Reinforcements", 8, nullptr, false},
};
// Other files see the table as an array of unknown size, so they need this count.
const int kSampleCampaignCount = sizeof kSampleCampaign / sizeof kSampleCampaign[0];

// The next mission of the last one: the campaign is over (its win rolls the
// credits).
constexpr int CAMPAIGN_OVER = -2;
// The longest order line the briefing fits left of its video, and across
// its panel without one.
constexpr size_t BRIEFING_LINE_BY_VIDEO = 40, BRIEFING_LINE = 64;

// Number 10 gives brief10.swt, clear of the brief01.swt and brief02.swt pages the front end
// writes.
std::string SampleCampaignBriefingName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "brief%02d.swt", number);
  return name;
}

namespace {

// On failure out keeps its old content.
bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  return WriteBytesFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

std::string MissionPath(const std::string& root, int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "miss%02d.%s", n, extension);
  return root + "/data/missions/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Matches whole words at the very start of a line, so a longer keyword with the same beginning, or
// an indented line, is left alone.
bool StartsWith(const std::string& line, const std::string& keyword) {
  return line.compare(0, keyword.size(), keyword) == 0 &&
         (line.size() == keyword.size() || line[keyword.size()] == ' ' || line[keyword.size()] == '\t');
}

// The text with the lines of the keyword taken out and the line given put
// first (the header's lines come before its blocks).
std::string WithLine(const std::string& text, const std::string& keyword, const std::string& line) {
  std::string out = line + "\r\n";
  // Drops every line of the keyword, duplicates too, and gives the rest CR LF ends.
  for (const std::string& l : Lines(text))
    if (!StartsWith(l, keyword)) out += l + "\r\n";
  return out;
}

// The objective text of the trigger file (the block the pause screen shows),
// one entry per line it breaks into, each wrapped at word ends to fit.
std::vector<std::string> Objectives(const std::string& triggers, size_t width) {
  std::string block;
  bool in = false;
  for (const std::string& l : Lines(triggers)) {
    // Testing for the end before adding, and for the start after, keeps both marker lines out of
    // the block.
    if (l == "OBJECTIVETEXTEND") break;
    if (in) block += (block.empty() ? "" : "\\n") + l;
    if (l == "OBJECTIVETEXT") in = true;
  }
  std::vector<std::string> out;
  size_t from = 0;
  // An empty block passes once and yields nothing; the last piece sets from past the size, which
  // ends the loop.
  while (from <= block.size()) {
    size_t end = block.find("\\n", from);
    if (end == std::string::npos) end = block.size();
    std::istringstream words(block.substr(from, end - from));
    std::string word, line;
    while (words >> word) {
      // The 1 is the joining space: at width 40, a line of 37 plus "south" makes 43, so it breaks.
      // A word longer than the width stays whole.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
    from = end + 2;
  }
  return out;
}

// The sample mission's scripts, under the campaign mission's number.
bool CopyScripts(const std::string& root, int from, int to, std::string* error) {
  namespace fs = std::filesystem;
  char a[32], b[32];
  std::snprintf(a, sizeof a, "LEVEL%02d", from);
  std::snprintf(b, sizeof b, "LEVEL%02d", to);
  const fs::path source = fs::path(root) / "data/SBMS" / a;
  std::error_code ec;
  // A mission without scripts is no error.
  if (!fs::is_directory(source, ec)) return true;
  fs::copy(source, fs::path(root) / "data/SBMS" / b, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) *error = "cannot copy the scripts of mission " + std::to_string(from) + ": " + ec.message();
  return !ec;
}

// The order is the row's index from 0, not the mission's number.
bool WriteCampaignMission(const std::string& root, int order, std::string* error) {
  const SampleCampaignMission& m = kSampleCampaign[order];
  std::string mission, triggers;
  if (!ReadFile(MissionPath(root, m.source, "mis"), &mission))
    return (*error = "no sample mission " + std::to_string(m.source) + " to copy"), false;
  // Without a trigger file the copy holds just its NEXTMISSION line, and the briefing shows no
  // orders.
  ReadFile(MissionPath(root, m.source, "trg"), &triggers);
  const std::string brief = SampleCampaignBriefingName(m.number);
  // The menu names the mission by the quoted part of its description.
  mission = WithLine(mission, "MISSION_DESC", std::string("MISSION_DESC \"") + m.name + "\"");
  mission = WithLine(mission, "MENUPAGE", "MENUPAGE gamesel\\" + brief);
  // Row 0 leads to mission 11; the last row has none below it and gets -2.
  const int next = order + 1 < kSampleCampaignCount ? kSampleCampaign[order + 1].number : CAMPAIGN_OVER;
  triggers = WithLine(triggers, "NEXTMISSION", "NEXTMISSION " + std::to_string(next));
  CampaignBriefingSpec b;
  b.title = "Mission " + std::to_string(order + 1) + ": " + m.name;
  b.orders = Objectives(triggers, m.video != nullptr ? BRIEFING_LINE_BY_VIDEO : BRIEFING_LINE);
  b.mission = m.number;
  // A string can't be built from null, so no video becomes the empty name the page tests for.
  b.video = m.video != nullptr ? m.video : "";
  b.phasePlan = m.phasePlan;
  // Stops at the first failure, leaving the files already written.
  return WriteText(MissionPath(root, m.number, "mis"), mission, error) &&
         WriteText(MissionPath(root, m.number, "trg"), triggers, error) &&
         CopyScripts(root, m.source, m.number, error) &&
         WritePageScript(root + "/data/idc/gamesel/" + brief, SampleCampaignBriefingPage(b), error);
}

}  // namespace

bool WriteSampleCampaign(const std::string& root, std::string* error) {
  for (int i = 0; i < kSampleCampaignCount; ++i)
    if (!WriteCampaignMission(root, i, error)) return false;
  return true;
}
