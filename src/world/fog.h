// The fog of war: for each 32-unit cell of the map, how recently each side
// has seen it. Units reveal circles around themselves (the tick's first
// pass), the counters decay every 32 ticks (UpdateFog, once per tick), and
// the queries tell the drawing, the targeting and the scripts whether a point
// is seen. The drawing itself is the mission view's (view/fog_drawing.h).
//
// Tables: gFogGrid and the fog art are made by PrepareFogGrid (InitMapGrids,
// at mission start and after the options change) when fog is on, and freed
// by FreeFogGrid (FreeMapGrids, teardown). The counters start at 0.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// gFogMode bits.
constexpr int32_t FOG_ON = 1;       // fog of war is on
constexpr int32_t FOG_DISPLAY = 2;  // the fog display option
// Counter a unit writes around itself each tick it reveals.
constexpr int32_t FOG_SEEN = 254;
constexpr int32_t FOG_CELL_UNITS = 32;
// Fog cells across one map cell.
constexpr int32_t FOG_CELLS_PER_MAP_CELL = 10;
// The edge-mask bits: the edge neighbours and the centre of the 3 x 3.
constexpr int32_t FOG_EDGE_MASK_BITS = 0xBA;
constexpr int32_t FOG_EDGE_CENTRE = 0x10;
constexpr int32_t FOG_EDGE_ALL = 0x1FF;

// Set at mission start from the settings (display and fog on) or by a
// trigger file (fog on).
extern int32_t gFogMode;
// (gMapWidth + 1) x 10 by (gMapHeight + 1) x 10 cells, row by row, two bytes
// a cell: [0] side 1's counter, [1] side 2's; 0 = not seen. Null while fog is
// off or before the first PrepareFogGrid.
extern uint8_t* gFogGrid;
extern int32_t gFogGridWidth;
extern int32_t gFogGridHeight;
// Set when a side-1 counter decays to 0; nothing reads it yet.
extern int32_t gFogChanged;

// The cloud art laid along the edge of the seen area, and its turning.
struct FogArt {
  ImageRecord cloudA, cloudB;  // fow1 / fow2 as loaded
  ImageRecord workA, workB;    // their copies, turned and scaled to the zoom
  int32_t texture;             // the hardware page from fow0a with fow01's alpha (0 none)
  int32_t textureWidth, textureHeight;
  int32_t angleA, angleB;      // 4096 a turn
  int32_t calls;               // UpdateFog calls counted for the animation and the decay
};
extern FogArt gFogArt;

// The fog grid's share of InitMapGrids and FreeMapGrids: with fog on, the
// art is loaded and a zeroed grid made for the current map size.
void PrepareFogGrid();
void FreeFogGrid();
// Frees the old art, then loads the art of the drawing in use: the two
// clouds and their working copies, or with hardware 3D the texture page.
void LoadFogArt();
void FreeFogArt();
// One UpdateFog call's turn of the art: every 20th call in software (the
// copies turned and scaled again at the camera zoom), every call with
// hardware 3D.
void TurnFogArt();

// Once per world tick: the art's turning and, every 32nd call, the decay.
// Nothing while fog is off, without a grid or while paused.
void UpdateFog();

// Side 1's counter at a world point; 1 when fog is off, without a grid, or
// for a point outside the map.
int32_t GetFogValue(int32_t x, int32_t y);
// The same, but 1 also while the fog display option is off: what the player
// is shown.
int32_t GetShownFogValue(int32_t x, int32_t y);
// Side 2's counter, with GetFogValue's answers of 1.
int32_t GetFogValueSide2(int32_t x, int32_t y);
// Writes value into side 1's counters of the cells within reach of the point
// (reach = radius + 32 + radius / 2, measured to each cell's top-left
// corner); a negative value writes its magnitude into side 2's.
void RevealFogCircle(int32_t x, int32_t y, int32_t value, int32_t radius);
// Bit (row x 3 + column) of the 3 x 3 cells about the point's cell is set
// when side 1 sees that cell, masked with FOG_EDGE_MASK_BITS; FOG_EDGE_ALL
// while fog is off or without a grid.
int32_t GetFogEdgeMask(int32_t x, int32_t y);
