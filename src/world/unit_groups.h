// Unit groups as the world tick calls them: formations and attack groups
// (units/formations.cpp, units/attack_groups.cpp), task forces and packages.
// The task-force and package calls are stand-ins until their owner lands
// (world/unit_groups_standin.cpp); the counters they keep for tests are in
// world/world_links_standin.h.
#pragma once
#include <cstdint>

// Numbers and places the members of every formation waiting to be laid out;
// once per tick before the object passes.
void LayOutFormations();
// True when the formation moved the object this tick (its handler then does
// not run).
bool FollowFormation(int32_t obj);
// Rebuilds the attack groups' per-tick tables; once per tick before the passes.
void SumAttackGroupDistances();

// Task forces and packages. Placeholders count their calls
// (gLodgmentPassNeighbourCalls).
void DisbandTaskForce(int32_t obj);
// The task-force number counter starts again at 1.
void ResetTaskForceNumbers();
void ResolvePackageMemberTypes();
// A placed package placeholder becomes its members; 1.
int32_t ExpandPackageObject(int32_t obj);
