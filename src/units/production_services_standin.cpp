// Stand-in until the building panel's placement test lands: the footprint
// test of the builder's selected item, as the panel would ask it.
#include "units/production_services.h"
#include "units/production_services_standin.h"

#include "units/build_site_search.h"
#include "units/build_sites.h"
#include "world/build_entries.h"
#include "world/map_bounds.h"

PlacementStandIn gPlacementStandIn;

int32_t CanPlaceSelectedBuilding(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrain) {
  PlacementStandIn& s = gPlacementStandIn;
  ++s.calls;
  s.lastStep = gPlacementStep;
  s.lastStructures = gBuildSiteStructures;
  s.lastX = x;
  s.lastY = y;
  s.lastSize = size;
  s.lastTerrain = terrain;
  int32_t resource = 0, cost = 0;
  if (!GetBuildEntry(CurrentBuildEntry(builder), &resource, &cost) || resource < 0 || (resource & 0x8000) != 0) resource = 0;
  return IsFootprintClear(builder, x, y, size, terrain, resource);
}
