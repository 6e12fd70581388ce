// Unit groups: formations and attack groups.
// Stand-ins until the owner lands (world/unit_groups_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

void LayOutFormations();
// True when the formation claims the object's turn. Placeholder: false.
bool FollowFormation(int32_t obj);
void SumAttackGroupDistances();
