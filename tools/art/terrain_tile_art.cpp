#include "terrain_tile_art.h"

#include "art_canvas.h"

namespace {

// Value noise on a lattice of step pixels that wraps every 32: smooth
// patches that tile without seams. 0..255.
int32_t WrappedNoise(int32_t x, int32_t y, int32_t step, uint32_t seed) {
  const int32_t cells = 32 / step;
  const int32_t cx = x / step, cy = y / step, fx = x % step, fy = y % step;
  auto at = [&](int32_t i, int32_t j) {
    return static_cast<int32_t>(ArtGrain((i % cells + cells) % cells, (j % cells + cells) % cells, seed));
  };
  const int32_t top = at(cx, cy) * (step - fx) + at(cx + 1, cy) * fx;
  const int32_t bottom = at(cx, cy + 1) * (step - fx) + at(cx + 1, cy + 1) * fx;
  return (top * (step - fy) + bottom * fy) / (step * step);
}

// How far (x, y) lies inside the tile from the edges of mask: 99 when none.
int32_t EdgeDistance(int32_t x, int32_t y, uint32_t edges) {
  int32_t d = 99;
  if ((edges & TILE_EDGE_NORTH) && y < d) d = y;
  if ((edges & TILE_EDGE_SOUTH) && 31 - y < d) d = 31 - y;
  if ((edges & TILE_EDGE_WEST) && x < d) d = x;
  if ((edges & TILE_EDGE_EAST) && 31 - x < d) d = 31 - x;
  return d;
}

// 0 on the tile's rim, 16 in its middle: where a grain may differ from the
// kind's own without showing a seam against a neighbour.
int32_t Bump(int32_t x, int32_t y) {
  const int32_t bx = x * (31 - x), by = y * (31 - y);  // 0 .. 240 each
  return bx * by * 16 / (240 * 240);
}

uint16_t Ground(uint16_t base, int32_t x, int32_t y, uint32_t seed, uint32_t look, int32_t tufts) {
  int32_t broad = WrappedNoise(x, y, 16, seed + 11) - 128, patch = WrappedNoise(x, y, 8, seed) - 128;
  if (look != 0) {
    // Another grain inside the rim, faded into the kind's own towards it.
    const int32_t w = Bump(x, y);
    broad = (broad * (16 - w) + (WrappedNoise(x, y, 16, seed + 11 + look * 17) - 128) * w) / 16;
    patch = (patch * (16 - w) + (WrappedNoise(x, y, 8, seed + look * 19) - 128) * w) / 16;
  }
  uint16_t c = ArtShade(base, broad / 72 + patch / 96);
  const uint32_t g = ArtGrain(x, y, seed + 1 + (Bump(x, y) > 0 ? look : 0));
  if (g < static_cast<uint32_t>(tufts)) c = ArtShade(c, 3);
  else if (g > 255u - static_cast<uint32_t>(tufts)) c = ArtShade(c, -3);
  return c;
}

uint16_t Water(uint16_t base, int32_t x, int32_t y, uint32_t seed) {
  const int32_t swell = WrappedNoise(x, y, 16, seed) - 128;
  uint16_t c = ArtShade(base, swell / 64);
  // Short light ripples, slanted a little, repeating with the tile.
  const int32_t r = (x + ((y * 3) & 31) * 5 + WrappedNoise(x, y, 8, seed + 5) / 32) & 31;
  if ((y & 7) == 3 && r < 5) c = ArtShade(c, 4);
  return c;
}

uint16_t Rock(uint16_t base, int32_t x, int32_t y, uint32_t seed, uint32_t look) {
  int32_t n = WrappedNoise(x, y, 8, seed);
  if (look != 0) n = (n * (16 - Bump(x, y)) + WrappedNoise(x, y, 8, seed + look * 23) * Bump(x, y)) / 16;
  const int32_t fine = WrappedNoise(x, y, 4, seed + 3);
  uint16_t c = ArtShade(base, (n - 128) / 32 + (fine - 128) / 64);
  // Cracks where the coarse noise crosses its middle.
  if (n > 124 && n < 134) c = ArtShade(base, -5);
  if (ArtGrain(x, y, seed + 7) < 20) c = ArtShade(c, 2);
  return c;
}

uint16_t Road(uint16_t base, int32_t x, int32_t y, uint32_t seed) {
  uint16_t c = ArtShade(base, (WrappedNoise(x, y, 8, seed) - 128) / 64);
  const uint32_t g = ArtGrain(x, y, seed + 2);
  if (g < 30) c = ArtShade(c, -2);
  else if (g > 235) c = ArtShade(c, 2);
  return c;
}

}  // namespace

int32_t TileEdgeFamily(uint8_t terrain) {
  if (terrain == 10 || terrain == 11 || terrain == 12) return 1;
  if (terrain == 3) return 2;
  return 0;
}

uint16_t TerrainTilePixel(uint8_t terrain, uint16_t base, int32_t x, int32_t y, uint32_t edges, uint32_t seed,
                          uint32_t look) {
  seed = seed * 31u + terrain;
  uint16_t c;
  switch (terrain) {
    case 10: case 11: case 12: c = Water(base, x, y, seed); break;
    case 3: c = Road(base, x, y, seed); break;
    case 5: case 15: c = Rock(base, x, y, seed, look); break;
    case 8: case 9: c = Ground(base, x, y, seed, look, 40); break;
    default: c = Ground(base, x, y, seed, look, 24); break;
  }
  const int32_t d = EdgeDistance(x, y, edges);
  if (d > 5) return c & 0x7FFF;
  // A ragged edge: the noise moves the line in and out by a pixel or two.
  const int32_t ragged = d - WrappedNoise(x * 3, y * 3, 8, seed + 9) / 100;
  if (TileEdgeFamily(terrain) == 1) {
    // A bank: wet sand, then a light fringe of foam, then the water darkening.
    if (ragged <= 1) c = ArtMix(ArtRgb(150, 130, 80), ArtRgb(110, 95, 60), static_cast<int32_t>(ArtGrain(x, y, seed) / 32));
    else if (ragged == 2) c = ArtRgb(170, 180, 170);
    else if (ragged == 3) c = ArtShade(c, 3);
  } else if (TileEdgeFamily(terrain) == 2) {
    // A kerb: gravel, then a pale line along the road.
    if (ragged <= 0) c = ArtShade(ArtRgb(120, 110, 90), static_cast<int32_t>(ArtGrain(x, y, seed) / 64) - 2);
    else if (d == 2) c = ArtShade(base, 6);
  }
  return c & 0x7FFF;
}
