// The mini-map: the whole map scaled into at most 128 x 128 pixels, rendered
// once per mission, with its window position, the zoom slider and the
// conversions the window (shell/panels/mini_map_window.cpp) draws and clicks with.
//
// State: the picture from its first render in a mission until FreeMiniMap
// (mission end); the window position and shown flag for the program; the
// zoom slider from ResetMiniMapZoom at mission start.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t MINI_MAP_SIZE = 128;
constexpr int32_t MINI_MAP_BLOCK_BYTES = MINI_MAP_SIZE * MINI_MAP_SIZE * 2;
constexpr int32_t MINI_MAP_EDGE = 12;    // the window stays this far inside the target
constexpr int32_t ZOOM_SLIDER_END = 58;  // full zoom

extern ImageRecord gMiniMapImage;  // pixels: the 32768-byte block, width w, height h
extern int32_t gMiniMapX, gMiniMapY;  // -1 in y: placed at the next call
extern int32_t gMiniMapShown;
extern int32_t gMiniMapPlace;   // set: the next call places the window by the target's size
extern int32_t gMiniMapDragging;
extern int32_t gMiniMapDragX, gMiniMapDragY;  // the pointer at the last drag step
extern int32_t gZoomValue;      // the zoom slider 0..58

struct MiniMapSize {
  float scale;  // mini-map pixels per world unit
  int32_t w, h;
};
// The scale and size for a map of cells; an empty map has none (scale 0,
// size 0 x 0). The size is held to 1..128 so that rounding never passes the block.
MiniMapSize MiniMapSizeFor(uint32_t mapCells, uint32_t mapRows);

// Renders the whole map and its lodgment overlays into the picture (fog
// display off meanwhile); the size from MiniMapSizeFor. Nothing for an empty map.
void RenderMiniMapImage(const MiniMapSize& size);
// Frees the picture (rendered again at the next use).
void FreeMiniMap();
// *zoom = 1.0 and the slider at its end.
void ResetMiniMapZoom(float* zoom);
// *zoom down to a multiple of 1/32.
void SnapZoomToStep(float* zoom);
void SetMiniMapPosition(int32_t x, int32_t y);
// The view zoom of a slider position: 1 - (58 - v) x 0.0095 below 54, else 1.
float ZoomForSlider(int32_t value);
// The slider after a wheel turn (WHEEL_DELTA a notch), held to 0..58.
int32_t SliderAfterWheel(int32_t value, int32_t wheel);
// (x, y) kept 12 pixels inside a target of width x height for a w x h window.
void ClampMiniMapWindow(int32_t* x, int32_t* y, int32_t w, int32_t h, int32_t width, int32_t height);
