// Services of neighbouring modules that the grids, the terrain queries and
// the path search call: the unit-class predicates, area damage
// and the tile map drawing's record of visible water. Stand-ins until their
// owners land (terrain_neighbours_standin.cpp); the owners replace them.
#pragma once
#include <cstdint>

// IsInfantry is world/unit_queries.h's.
// TYPE LAND, SEA, AIR, SPECOPS or LANDBARRIER (units/unit_classes.cpp).
int32_t IsCombatUnit(int32_t obj);
// Damage to whatever stands within the radius of the point.
void ApplyAreaDamageAtPoint(int32_t x, int32_t y, int32_t radius, int32_t damage);

// A visible river and ocean tile as the tile map drawing records them for
// the ambience, world units; recorded 0 when the last drawing saw none.
struct RecordedTile {
  int32_t recorded;
  int32_t x;
  int32_t y;
};
extern RecordedTile gVisibleRiverTile;
extern RecordedTile gVisibleOceanTile;
