// The sample campaign: one ordered campaign of the sample missions in the
// campaign menu's U.S. Forces column (missions 10 to 15), each a copy of its
// sample mission under the campaign's number, with its own briefing, its
// objectives and the next mission of the campaign; the last ends it.
#pragma once
#include <string>

struct SampleCampaignMission {
  int number;          // the campaign mission's files
  const char* name;    // as the menu shows it
  int source;          // the sample mission's files it copies
  const char* brief;   // its briefing page under data\idc\gamesel
};
// In the order the campaign plays them.
extern const SampleCampaignMission kSampleCampaign[];
extern const int kSampleCampaignCount;

// Copies each finished sample mission (its .mis and .trg and its scripts)
// to its campaign number, with the campaign's name, briefing page and next
// mission.
bool WriteSampleCampaign(const std::string& root, std::string* error);
