// The pictures of the map writer's tile kinds, drawn by terrain type: grass
// and dirt with grain and tufts, sand, rock with cracks, water with ripples,
// roads with a worn surface. Every texture repeats every 32 pixels, so
// neighbouring tiles meet without a seam. Edge masks add what a tile shows
// where it meets another family: banks along water, kerbs along a road.
#pragma once
#include <cstdint>

constexpr uint32_t TILE_EDGE_NORTH = 1, TILE_EDGE_EAST = 2, TILE_EDGE_SOUTH = 4, TILE_EDGE_WEST = 8;

// The family a terrain type draws edges against: 1 water, 2 road, 0 none.
int32_t TileEdgeFamily(uint8_t terrain);
// The colour of pixel (x, y) of a tile of that terrain in base colour, with
// the edges of mask drawn in. Looks other than 0 vary the grain inside the
// tile but match look 0 along its rim, so any two tiles of a kind meet
// without a seam.
uint16_t TerrainTilePixel(uint8_t terrain, uint16_t base, int32_t x, int32_t y, uint32_t edges, uint32_t seed,
                          uint32_t look);
