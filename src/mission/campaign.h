// The campaign's mission names. Stand-in until its owner lands
// (mission/campaign_standin.cpp): building them does nothing.
#pragma once
#include <cstdint>

void BuildCampaignMissionNames();
