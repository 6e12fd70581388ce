// Drawing the fog of war (world/fog.h holds the grid): unseen cells of the
// mission view filled near black with cloud art along the edge of the seen
// area, or the unseen pixels of the mini-map turned grey.
#pragma once
#include <cstdint>

enum FogDrawMode : int32_t {
  FOG_DRAW_VIEW = 1,     // over the mission view the tile map drew this frame
  FOG_DRAW_MINI_MAP = 2, // over the mini-map's picture
};

// (x, y, w, h): the screen rectangle; (worldX, worldY) the world point at its
// top left and zoom the screen pixels per world unit (read by the mini-map
// mode; the view mode takes the tile map's own records of this frame). Only
// with a map and with the fog display on.
void DrawFogOfWar(int32_t x, int32_t y, int32_t w, int32_t h, int32_t worldX, int32_t worldY, float zoom,
                  int32_t mode);
