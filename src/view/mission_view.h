// The mission view of one drawn frame: the ocean under the map, the tile map
// at the camera, the world objects, then the fog over them.
#pragma once
#include <cstdint>

// The map view of a frame as the drawing passes take it: the screen
// rectangle (moved by the centring of a map smaller than the view), the world
// point at its top left and the zoom (screen pixels per world unit).
struct MissionViewFrame {
  int32_t sx, sy, w, h;
  int32_t x0, y0;
  float zoom;
};

// The view origin: the camera (gCameraX, gCameraY) at the centre of a
// width x height view at the zoom.
int32_t ViewOriginX(int32_t cameraX, int32_t width, float zoom);
int32_t ViewOriginY(int32_t cameraY, int32_t height, float zoom);
// The shift that centres a map narrower (or lower) than the view: half the
// difference, else 0.
int32_t MapCentringShift(uint32_t mapCells, int32_t viewSize, float zoom);
// The frame of the map view (left, top, width, height) at the camera and
// gCameraZoom.
MissionViewFrame MakeMissionViewFrame(int32_t left, int32_t top, int32_t width, int32_t height);

// The world objects of the frame, drawn between the tile map and the fog,
// with the clip rectangle set to the view: the object passes in their order,
// which lay the tile map's foreground rows over what stands behind them.
void DrawMissionViewObjects(const MissionViewFrame& view);
