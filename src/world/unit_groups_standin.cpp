// Stand-ins until the owner of world/unit_groups.h lands: plain answers.
#include "world/unit_groups.h"
#include "world/world_links_standin.h"

void DisbandTaskForce(int32_t) {}
void ResetTaskForceNumbers() { ++gLodgmentPassNeighbourCalls.taskForceResets; }
void ResolvePackageMemberTypes() { ++gLodgmentPassNeighbourCalls.memberResolves; }
int32_t ExpandPackageObject(int32_t obj) {
  ++gLodgmentPassNeighbourCalls.expansions;
  gLodgmentPassNeighbourCalls.lastExpanded = obj;
  return 1;
}
