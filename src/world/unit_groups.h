// Unit groups: formations and attack groups.
// Stand-ins until the owner lands (world/unit_groups_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

void LayOutFormations();
// True when the formation claims the object's turn. Placeholder: false.
bool FollowFormation(int32_t obj);
void SumAttackGroupDistances();

// Task forces and packages. Placeholders count their calls
// (gLodgmentPassNeighbourCalls).
void DisbandTaskForce(int32_t obj);
// The task-force number counter starts again at 1.
void ResetTaskForceNumbers();
void ResolvePackageMemberTypes();
// A placed package placeholder becomes its members; 1.
int32_t ExpandPackageObject(int32_t obj);
