// Stand-in: the tile map drawing is not built; nothing is recorded.
#include "world/tile_drawing.h"

RecordedTile gVisibleRiverTile;
RecordedTile gVisibleOceanTile;
int32_t gTileMapScrollX, gTileMapScrollY;
int32_t gTileMapScreenX, gTileMapScreenY;
uint16_t* gForegroundLayer;
uint8_t* gForegroundRowDirty;
