// The unit queries that are built; the rest are in unit_queries_standin.cpp.
#include "world/unit_queries.h"

#include "world/resource_record.h"

int32_t IsUnitOrBuildingType(int32_t resource) {
  if (resource < 0 || resource >= RESOURCE_SLOTS) return 0;
  const ResourceRecord& r = gResources[resource];
  if (r.type >= RESOURCE_LAND && r.type <= RESOURCE_SPECOPS) return 1;
  if (r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE) return 1;
  return r.type == RESOURCE_SUPPLY && r.speed != 0.0f ? 1 : 0;
}
