// Stand-in: the tile map drawing is not built; nothing is recorded.
#include "world/tile_drawing.h"

RecordedTile gVisibleRiverTile;
RecordedTile gVisibleOceanTile;
