// Unit groups as the world tick, object removal and the lodgment pass call
// them: formations and attack groups (units/groups/formations.cpp,
// units/groups/attack_groups.cpp), task forces (units/groups/task_forces.cpp) and packages
// (units/groups/packages.cpp).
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

// Task forces and packages.
// Copies the object's selection mark (less 1024 when it is 1024 or more) to
// every member of its task force, the leader first: a mark below 1 and the
// leader's are copied as they are, the other members get the mark + 1024.
// The world's selection calls it when it clears a mark.
void PropagateGroupNumber(int32_t obj);
// A package member leaves its task force: its task-force fields become 0.
void DisbandTaskForce(int32_t obj);
// The task-force number counter starts again at 1.
void ResetTaskForceNumbers();
// Every package member's resource type, and which packages can be spawned
// (units/groups/packages.h); the spawn counts start again at 0.
void ResolvePackageMemberTypes();
// A placed package placeholder becomes its members; 1.
int32_t ExpandPackageObject(int32_t obj);
