// Packages coming into the world: a package's units created around a point
// and linked into a task force behind their leader, and a placed package
// placeholder expanded into its members. The package tables themselves are
// the mission file's (mission/blocks/mission_packages.h).
//
// State: gPackageValid and gPackageSpawnCount are set for a mission by
// ResolvePackageMemberTypes (world/unit_groups.h); the spawn globals are
// one-shot state of a running spawn; gNextTaskForceNumber is reset at every
// mission's lodgment pass (ResetTaskForceNumbers).
#pragma once
#include <cstdint>

#include "mission/blocks/mission_packages.h"

// A nested package (PCKCHILD, PCKLODGE) spawns its own nested packages down
// to this depth; a package that names itself, directly or through others,
// stops there instead of recursing without end.
constexpr int32_t PACKAGE_NESTING_LIMIT = 8;
// Where a member lodged inside another object waits, off the map.
constexpr int32_t LODGED_MEMBER_X = -200;
constexpr int32_t LODGED_MEMBER_Y = -200;

// 1 when every member that is not a nested package names a resource with a
// nonzero frameMode and the package has members.
extern int32_t gPackageValid[PACKAGE_SLOTS];
// How many times each package was spawned for side 1.
extern int32_t gPackageSpawnCount[PACKAGE_SLOTS];

extern int32_t gSpawnFirstObject;    // the outermost spawn's first object (or its first TRANSPORT)
extern int32_t gSpawnLeader;         // the leader the outermost spawn created
extern int32_t gSpawnNested;         // 1 while a nested package is spawned
extern uint32_t gSpawnLodgeParent;   // unique id of the host of a PCKLODGE package, 0 none
extern uint32_t gSpawnIdHandover;    // unique id the next leader takes over, 0 none
extern int32_t gSpawnHeadingHandover;  // and its heading
extern int32_t gNextTaskForceNumber;  // StartTaskForce's counter

// Creates the units of package p around (x, y) for the side; with transport
// (a slot, 0 none) they ride in it. Nothing for a package that is not valid.
void SpawnPackage(int32_t p, int32_t x, int32_t y, int32_t side, int32_t transport);
// The same with the package id list of the network creation cleared before
// and after; a side-1 spawn in a network game is reported to the peers.
void SpawnPackageNetworked(int32_t p, int32_t x, int32_t y, int32_t side, int32_t transport);
