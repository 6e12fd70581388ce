/*
 * Defines BuildCampaignMissionNames with an empty body, so calling it builds nothing.
 */
#include "mission/campaign.h"

void BuildCampaignMissionNames() {}
