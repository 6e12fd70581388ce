// The sample campaign: the campaign menu's first missions (U.S. Forces 10
// and 11, I.L.A. Forces 30), each the first sample mission under a name of
// its own, so the menu has missions to list and to unlock.
#pragma once
#include <string>

struct SampleCampaignMission {
  int number;
  const char* name;
};
// In the order the menu shows them.
extern const SampleCampaignMission kSampleCampaign[];
extern const int kSampleCampaignCount;

// Copies the finished first mission (its .mis and .trg) once per campaign mission.
bool WriteSampleCampaign(const std::string& root, std::string* error);
