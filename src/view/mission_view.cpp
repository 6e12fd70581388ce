/*
 * Works out where the map lies on the screen and which world point is at the view's top left, from
 * the camera, the map size and one checked zoom. MakeMissionViewFrame feeds that same zoom to both
 * helpers, so the origin and the centring agree.
 */
#include "view/mission_view.h"

#include <cmath>

#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "render/view_transform.h"
#include "view/fog_drawing.h"
#include "view/tile_map.h"
#include "world/map/damaged_tiles.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/map/ocean.h"

int32_t ViewOriginX(int32_t cameraX, int32_t width, float zoom) {
  // Half the view is turned into world units: 640 pixels at zoom 0.5 put the origin 640 units left
  // of the camera.
  return cameraX - static_cast<int32_t>(static_cast<float>(width) * 0.5f * (1.0f / zoom));
}

int32_t ViewOriginY(int32_t cameraY, int32_t height, float zoom) {
  return cameraY - static_cast<int32_t>(static_cast<float>(height) * 0.5f * (1.0f / zoom));
}

int32_t MapCentringShift(uint32_t mapCells, int32_t viewSize, float zoom) {
  const int32_t onScreen = static_cast<int32_t>(static_cast<float>(mapCells * MAP_CELL_UNITS) * zoom);
  // A 600-pixel map in an 800-pixel view moves by 400 - 300 = 100.
  return onScreen < viewSize ? viewSize / 2 - onScreen / 2 : 0;
}

MissionViewFrame MakeMissionViewFrame(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A zoom that is not a positive number (a script's 0) is drawn at 1.
  const float zoom = gCameraZoom > 0.0f && std::isfinite(gCameraZoom) ? gCameraZoom : 1.0f;
  MissionViewFrame f{};
  f.sx = left + MapCentringShift(gMapWidth, width, zoom);
  f.sy = top + MapCentringShift(gMapHeight, height, zoom);
  f.w = width;
  f.h = height;
  f.x0 = ViewOriginX(gCameraX, width, zoom);
  f.y0 = ViewOriginY(gCameraY, height, zoom);
  f.zoom = zoom;
  return f;
}

