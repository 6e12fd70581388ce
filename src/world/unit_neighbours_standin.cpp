// Stand-ins until the unit services land: the footprint is the 4 x 4 square
// around the position; the rest does nothing.
#include "world/objects.h"
#include "world/unit_neighbours.h"
#include "world/unit_neighbours_standin.h"

// Writes minimum x, minimum y, maximum x and maximum y: a position of (10, 20) gives 8, 18, 12,
// 22. An invalid slot is left alone, since it has no record to read or write.
void ComputeObjectBounds(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  float* b = gObjects[obj].bounds;
  b[0] = p.x - 2.0f;
  b[1] = p.y - 2.0f;
  b[2] = p.x + 2.0f;
  b[3] = p.y + 2.0f;
}

void RenumberAirParkMarkers(int32_t) {}
void ReleaseAirParkMarker(int32_t) {}
void DisbandTaskForce(int32_t) {}
void RemoveDependentObjects(int32_t) {}
void DecrementUnitCount(int32_t) {}

void LoadParticleScripts() {}
int32_t FindParticleScript(const char*) { return 0; }

// Starts zeroed, and the functions below only add to its counts, so they accumulate over all calls
// until a caller clears them.
LodgmentPassNeighbourCalls gLodgmentPassNeighbourCalls;

void ResolvePackageMemberTypes() { ++gLodgmentPassNeighbourCalls.memberResolves; }
void ResetTaskForceNumbers() { ++gLodgmentPassNeighbourCalls.taskForceResets; }
// The counter grows with each call, while lastExpanded keeps only the latest object.
int32_t ExpandPackageObject(int32_t obj) {
  ++gLodgmentPassNeighbourCalls.expansions;
  gLodgmentPassNeighbourCalls.lastExpanded = obj;
  return 1;
}
void AssignAllAirParkMarkers() { ++gLodgmentPassNeighbourCalls.airParkAssigns; }
void ReloadScudLauncher(int32_t launcher) {
  ++gLodgmentPassNeighbourCalls.scudReloads;
  gLodgmentPassNeighbourCalls.lastScud = launcher;
}
