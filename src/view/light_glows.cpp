#include "view/light_glows.h"

#include <cmath>
#include <cstring>

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/graphics/render_target.h"
#include "render/lights.h"
#include "render/triangle_queue.h"
#include "render/view_transform.h"
#include "view/view_art.h"
#include "world/map/map_store.h"
#include "world/map/tile_drawing.h"

uint8_t* gLightCells;
int32_t gLightCellsAcross, gLightCellsDown;
int32_t gGlowClipLeft, gGlowClipTop, gGlowClipWidth, gGlowClipHeight;
uint32_t gLightFlickerRandom = 1;

namespace {

struct DirectionRange {
  int32_t low, high, frame;
};
// Frames 3 to 7 are not 512 units wide; the bands are kept as they were drawn.
constexpr DirectionRange kDirectionRanges[] = {
    {0, 256, 0},     {257, 768, 1},   {769, 1280, 2},  {1281, 1842, 3}, {1843, 2254, 4},
    {2255, 2856, 5}, {2857, 3328, 6}, {3329, 3890, 7}, {3891, 4096, 0},
};

// A colour scaled by level / (size / colour), in single precision with the
// quotient first; a colour of 0 stays 0.
int32_t ScaleColour(int32_t colour, float level, int32_t size) {
  if (colour == 0) return 0;
  float q = static_cast<float>(size) / static_cast<float>(colour);
  float v = level / q;
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(v);
}

struct Current {
  int32_t r, g, b, s;
};

// One frame of the light's animation; the values this frame shows.
Current StepLight(LightRecord& light) {
  Current c{light.currentRed, light.currentGreen, light.currentBlue, light.currentSize};
  int32_t s = light.size;
  int32_t f = light.fadeLevel;
  switch (light.state) {
    case LIGHT_STEADY:
      c = {light.red, light.green, light.blue, s};
      break;
    case LIGHT_FLICKER:
      c.s = s + (RandomFrom(&gLightFlickerRandom) & 4);
      c.r = light.red + (RandomFrom(&gLightFlickerRandom) & 2);
      c.g = light.green + (RandomFrom(&gLightFlickerRandom) & 2);
      c.b = light.blue + (RandomFrom(&gLightFlickerRandom) & 2);
      break;
    case LIGHT_FADE_IN:
      if (s == 0) {
        // A light of no size has nothing to fade in to (its colour ratio would
        // be 0 / 0): it goes straight to fading out, which ends it.
        light.state = LIGHT_FADE_OUT;
        c = {0, 0, 0, 0};
        light.fadeLevel = 0;
        break;
      }
      if (f < s) {
        c = {ScaleColour(light.red, static_cast<float>(f), s), ScaleColour(light.green, static_cast<float>(f), s),
             ScaleColour(light.blue, static_cast<float>(f), s), f};
      } else {
        light.state = LIGHT_FADE_OUT;
        f = s;
        c = {ScaleColour(light.red, static_cast<float>(s), s), ScaleColour(light.green, static_cast<float>(s), s),
             ScaleColour(light.blue, static_cast<float>(s), s), s};
      }
      light.fadeLevel = f + 30;
      break;
    case LIGHT_FADE_OUT:
      if (f > 0 && s != 0) {
        c = {ScaleColour(light.red, static_cast<float>(f), s), ScaleColour(light.green, static_cast<float>(f), s),
             ScaleColour(light.blue, static_cast<float>(f), s), f};
      } else {
        if (light.attached > 0)
          light.attached = -1;  // its object forgets it when next drawn
        else
          light.state = LIGHT_OFF;
        f = 0;
        light.size = 0;
        c.r = c.g = c.b = 0;
        c.s = s;
      }
      light.fadeLevel = f - 10;
      break;
    default:
      break;  // other states are not animated
  }
  return c;
}

void Store(LightRecord& light, const Current& c) {
  light.currentRed = c.r;
  light.currentGreen = c.g;
  light.currentBlue = c.b;
  light.currentSize = c.s;
}

void EnsureCellGrid() {
  const RenderTarget& target = SyncRenderTarget();
  // Whole cells, plus the partial band at the right and bottom so that every
  // glow on the target is counted.
  int32_t across = (target.pitch + LIGHT_CELL_SIZE - 1) / LIGHT_CELL_SIZE;
  int32_t down = (target.height + LIGHT_CELL_SIZE - 1) / LIGHT_CELL_SIZE;
  if (gLightCells && across == gLightCellsAcross && down == gLightCellsDown) return;
  FreeLightGrid();
  if (across <= 0 || down <= 0) return;
  gLightCells = static_cast<uint8_t*>(AllocateZeroedMemory(static_cast<uint32_t>(across * down)));
  gLightCellsAcross = across;
  gLightCellsDown = down;
}

}  // namespace

int32_t HeadingToDirectionFrame(int32_t heading) {
  for (const DirectionRange& range : kDirectionRanges)
    if (heading >= range.low && heading <= range.high) return range.frame;
  return 0;
}

void FreeLightGrid() {
  if (gLightCells) FreeMemory(gLightCells);
  gLightCells = nullptr;
  gLightCellsAcross = 0;
  gLightCellsDown = 0;
}

void SetGlowClip(int32_t left, int32_t top, int32_t width, int32_t height) {
  gGlowClipLeft = left;
  gGlowClipTop = top;
  gGlowClipWidth = width;
  gGlowClipHeight = height;
}

void UpdateLights(int32_t drawFlag) {
  EnsureCellGrid();
  if (!gLightsEnabled) return;
  for (int32_t slot = 0; slot < LIGHT_TABLE_SLOTS; ++slot) {
    LightRecord& light = gLights[slot];
    if (light.state <= LIGHT_OFF) continue;
    Current c = StepLight(light);
    bool on = light.state > LIGHT_OFF;
    if (drawFlag && on && c.s >= 2) {
      if (light.attached == 0) {
        Store(light, c);
        DrawLightGlow(slot, 1.0f);
      } else if (light.attached == 1) {
        Store(light, c);  // its object draws it
      }
    } else if (light.attached == 0 || light.attached == 1) {
      Store(light, c);
    }
  }
  if (gLightCells) std::memset(gLightCells, 0, static_cast<size_t>(gLightCellsAcross * gLightCellsDown));
}

void DrawLightGlow(int32_t slot, float scale) {
  if (!gLightCells || !gLightsEnabled || slot < 1 || slot >= LIGHT_TABLE_SLOTS) return;
  const LightRecord& light = gLights[slot];
  if (light.state <= LIGHT_OFF) return;
  const RenderTarget& target = SyncRenderTarget();
  ClipRect saved = gClipRect;
  SetClipRect(gGlowClipLeft, gGlowClipTop, gGlowClipWidth, gGlowClipHeight);
  SetDrawAltitude(light.z, gCameraZoom, 0);
  int32_t x = static_cast<int32_t>(static_cast<float>(light.x - gTileMapScrollX) * gCameraZoom) + gTileMapScreenX;
  int32_t y = static_cast<int32_t>(static_cast<float>(light.y - gTileMapScrollY) * gCameraZoom) + gTileMapScreenY;
  int32_t cx = x < 0 ? 0 : (x >= target.pitch ? target.pitch - 1 : x);
  int32_t cy = y < 0 ? 0 : (y >= target.height ? target.height - 1 : y);
  int32_t cell = (cy / LIGHT_CELL_SIZE) * gLightCellsAcross + cx / LIGHT_CELL_SIZE;
  if (cell < 0 || cell >= gLightCellsAcross * gLightCellsDown || gLightCells[cell] >= GLOWS_PER_CELL) {
    gClipRect = saved;
    return;
  }
  ++gLightCells[cell];
  if (light.z > 0) y -= gDrawLift;
  int32_t a = static_cast<int32_t>(static_cast<float>(light.currentSize) * gDrawScale);
  int32_t h = static_cast<int32_t>(static_cast<float>(a) * scale);
  int32_t wide = light.z <= 0 ? a + (a >> 2) : a;  // a glow on the ground is a quarter wider than high
  int32_t w = static_cast<int32_t>(static_cast<float>(wide) * scale);
  if (x >= -100 && y >= -100 && x < target.pitch + 100 && y < target.height + 100) {
    if (gHardware3D) {
      gNightGlows = gNightMission;
      // The glow texture is the alpha page kept in the night glow image's
      // record; by day a light glow is the faint kind (alpha 38), the
      // stronger translucent kind (alpha 102) is the screen flash's.
      if (gNightGlowImage.texture > 0)
        QueueGlowQuad(gNightGlowImage.texture, static_cast<float>(x - w / 2), static_cast<float>(y - h / 2),
                      static_cast<float>(w), static_cast<float>(h), light.currentRed, light.currentGreen,
                      light.currentBlue);
    } else {
      ImageRecord* image = gNightMission ? &gNightGlowImage : &gGlowImage;
      BlitImageScaledSkewed(image, x - w / 2, y - h / 2, w, h, light.currentRed, light.currentGreen,
                            light.currentBlue);
    }
  }
  gClipRect = saved;
}
