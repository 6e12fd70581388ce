// The mission view's frame: the view origin at the camera and the centring of
// a map smaller than the view.
#include <gtest/gtest.h>

#include <cmath>

#include "render/view_transform.h"
#include "view/mission_view.h"
#include "world/map/map_store.h"

namespace {

TEST(MissionView, TheOriginPutsTheCameraInTheMiddle) {
  // Half the view size over the zoom is cut to a whole number before it is taken from the camera:
  // 291 / 2.0 = 145.5 becomes 145, so the last origin but one is 1000 - 145 = 855.
  const struct {
    int32_t camera, size;
    float zoom;
    int32_t origin;
  } rows[] = {{400, 800, 1.0f, 0}, {400, 800, 0.5f, -400}, {1000, 582, 1.0f, 709}, {1000, 582, 2.0f, 855},
              {1000, 582, 0.7f, 585}};
  for (const auto& r : rows) {
    EXPECT_EQ(ViewOriginX(r.camera, r.size, r.zoom), r.origin) << r.camera << " " << r.size << " " << r.zoom;
    EXPECT_EQ(ViewOriginY(r.camera, r.size, r.zoom), r.origin) << r.camera << " " << r.size << " " << r.zoom;
  }
}

TEST(MissionView, ASmallMapIsCentred) {
  // A map cell is 320 world units wide, so four cells at zoom 1 span 1280 and the shift is half
  // the view less half the map.
  EXPECT_EQ(MapCentringShift(4, 1600, 1.0f), 800 - 640);
  // A map wider than the view gives 0 rather than 400 - 640 = -240.
  EXPECT_EQ(MapCentringShift(4, 800, 1.0f), 0);
  EXPECT_EQ(MapCentringShift(4, 800, 0.5f), 400 - 320);
  EXPECT_EQ(MapCentringShift(3, 582, 0.5f), 291 - 240);
}

TEST(MissionView, TheFrameTakesTheCameraAndANonsenseZoomAsOne) {
  SetMapSize(4, 3);
  gCameraX = 700;
  gCameraY = 500;
  for (const float zoom : {0.0f, -2.0f, std::nanf("")}) {
    gCameraZoom = zoom;
    const MissionViewFrame f = MakeMissionViewFrame(0, 18, 800, 582);
    EXPECT_EQ(f.zoom, 1.0f);
    EXPECT_EQ(f.x0, 300);
    EXPECT_EQ(f.y0, 500 - 291);
    EXPECT_EQ(f.sx, 0);
    EXPECT_EQ(f.sy, 18);
  }
  gCameraZoom = 0.5f;
  const MissionViewFrame f = MakeMissionViewFrame(0, 18, 800, 582);
  EXPECT_EQ(f.sx, 80);  // 1280 x 0.5 = 640 across 800
  // Three cells at zoom 0.5 are 480 high, so 291 - 240 = 51 adds to the view's top.
  EXPECT_EQ(f.sy, 18 + 51);
  gCameraZoom = 1.0f;
  gCameraX = gCameraY = 0;
  SetMapSize(0, 0);
}

}  // namespace
