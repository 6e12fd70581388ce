// Stand-ins: the fog, the unit predicates, area damage and the tile map
// drawing are not built yet. The predicates follow their documented tests.
#include "world/resource_record.h"
#include "world/objects.h"
#include "world/terrain_neighbours.h"
#include "world/terrain_neighbours_standin.h"

RecordedTile gVisibleRiverTile;
RecordedTile gVisibleOceanTile;
int32_t gAreaDamageCalls;

namespace {

const ResourceRecord* ResourceOf(int32_t obj) {
  if (!IsLiveObject(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

}  // namespace


int32_t IsCombatUnit(int32_t obj) {
  const ResourceRecord* r = ResourceOf(obj);
  return r && ((r->type >= RESOURCE_LAND && r->type <= RESOURCE_SPECOPS) || r->type == RESOURCE_LANDBARRIER);
}

void ApplyAreaDamageAtPoint(int32_t, int32_t, int32_t, int32_t) { ++gAreaDamageCalls; }
