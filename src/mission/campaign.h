// The campaign's mission names: the twelve U.S. Forces missions (10 to 21)
// and the twelve I.L.A. Forces missions (30 to 41), each the quoted part of
// its header's description line.
//
// Tables: the names are built once per run of the program.
#pragma once
#include <cstdint>

constexpr int32_t CAMPAIGN_MISSIONS = 12;
constexpr int32_t CAMPAIGN_NAME_SIZE = 64;
constexpr int32_t CAMPAIGN_US_FIRST = 10;
constexpr int32_t CAMPAIGN_ILA_FIRST = 30;

extern char gUsMissionNames[CAMPAIGN_MISSIONS][CAMPAIGN_NAME_SIZE];
extern char gIlaMissionNames[CAMPAIGN_MISSIONS][CAMPAIGN_NAME_SIZE];
extern int32_t gCampaignNamesBuilt;

// Once per run (later calls do nothing).
void BuildCampaignMissionNames();
// The mission's .mis is in the data set (as it was when the names were
// built); a number outside the two columns has none.
bool CampaignMissionPresent(int32_t mission);
// The name of a description line: the text between its first two double
// quotes, at most 256 characters looked at; empty without a quote.
void CampaignNameFromDescription(const char* line, char* out);
