// Stand-ins: area damage and the tile map drawing are not built yet.
#include "world/terrain_neighbours.h"
#include "world/terrain_neighbours_standin.h"

RecordedTile gVisibleRiverTile;
RecordedTile gVisibleOceanTile;
int32_t gAreaDamageCalls;

void ApplyAreaDamageAtPoint(int32_t, int32_t, int32_t, int32_t) { ++gAreaDamageCalls; }
