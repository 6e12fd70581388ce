// The sample campaign: one ordered campaign of the sample missions in the
// campaign menu's U.S. Forces column (missions 10 to 15). Each is its sample
// mission copied under the campaign's number (its .mis, .trg and scripts, so
// it plays as the sample does), with the campaign's name, a briefing page of
// its own (the orders its objectives give, its best score) and the next
// mission of the campaign; the last one ends it.
#pragma once
#include <string>

struct SampleCampaignMission {
  int number;         // the campaign mission's files
  const char* name;   // as the menu shows it
  int source;         // the sample mission's files it copies
  const char* video;  // the briefing's video under vids\, or null
  bool phasePlan;     // the briefing links to the phase plan
};
// In the order the campaign plays them.
extern const SampleCampaignMission kSampleCampaign[];
extern const int kSampleCampaignCount;

// The briefing page of a campaign mission, under data\idc\gamesel.
std::string SampleCampaignBriefingName(int number);

// Copies each finished sample mission to its campaign number and writes its
// briefing; runs after the writers of the sample missions.
bool WriteSampleCampaign(const std::string& root, std::string* error);
