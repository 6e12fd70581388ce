/*
 * Gives each mission-view test an empty world and one 160 x 120 picture, and undoes both
 * afterwards. SetUp lends the picture's memory to the 2D target and to the software rasterizer,
 * then puts the view globals a frame reads at neutral values. A test builds resources on
 * FlatImage, places objects of them, calls DrawFrame and reads the pixels back. Both targets hold
 * raw pointers, so the picture must keep its size until TearDown detaches them.
 */
#include "view/view_test_support.h"

#include <algorithm>
#include <cstring>

#include "platform/device3d.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/lights.h"
#include "render/model_draw.h"
#include "render/soft_target.h"
#include "render/view_transform.h"
#include "view/light_glows.h"
#include "view/view_art.h"
#include "view/view_requests.h"
#include "view/world_objects.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/objects/resource_store.h"
#include "world/map/tile_drawing.h"

void ViewFixture::SetUp() {
  WorldFixture::SetUp();
  // The picture is filled before its address is taken, since assign may move the storage and leave
  // the two targets below pointing at freed memory.
  picture.assign(static_cast<size_t>(kWidth) * kHeight, kGround);
  target = ImageRecord{picture.data(), kWidth, kHeight, 0, 0, 0, 0};
  SetRenderTargetToImage(&target);
  SetClipRect(0, 0, kWidth, kHeight);
  SetSoftwareRenderTarget(picture.data(), kWidth, kHeight);
  gHardware3D = 0;
  gTileMapScrollX = gTileMapScrollY = 0;
  gTileMapScreenX = gTileMapScreenY = 0;
  gForegroundLayer = nullptr;
  gForegroundRowDirty = nullptr;
  gFogMode = 0;
  gNightMission = 0;
  gCameraZoom = 1.0f;
  gLightsEnabled = 1;
  ClearLightTable();
  SetGlowClip(0, 0, kWidth, kHeight);
  gShowDeployMarker = 0;
  gPlacementState = 0;
  gTargetMarkerObject = gTargetMarkerMode = gHighlightObject = 0;
  gModelDrawScale = 1.0f;
}

void ViewFixture::TearDown() {
  FreeLightGrid();
  ClearLightTable();
  // Both targets let go of the picture here, while the fixture that owns its memory is still
  // alive.
  FollowBackBuffer();
  SetSoftwareRenderTarget(nullptr, 0, 0);
  ClearObjectTables();
  ClearResourceTable();  // the pictures belong to the fixture
}

ImageRecord ViewFixture::FlatImage(uint32_t w, uint32_t h, uint16_t colour) {
  pixels.emplace_back(static_cast<size_t>(w) * h, colour);
  // The key colour is one no test picture uses.
  return ImageRecord{pixels.back().data(), w, h, 0x7C1F, 0, 0, 0};
}

int32_t ViewFixture::AddImageResource(const char* name, uint32_t w, uint32_t h, uint16_t colour, int32_t armor) {
  int32_t r = AddResource(name, nullptr, armor);
  gResources[r].image = FlatImage(w, h, colour);
  gResources[r].objZoom = 1.0f;
  return r;
}

int32_t ViewFixture::AddDrawnObject(int32_t resource, int32_t x, int32_t y, int16_t altitude) {
  ObjectSpec spec;
  spec.resource = resource;
  spec.x = static_cast<float>(x);
  spec.y = static_cast<float>(y);
  spec.altitude = altitude;
  int32_t obj = AddObject(spec);
  gObjects[obj].imageRef = IMAGE_REF_MAIN;
  gObjects[obj].scale = 1.0f;
  // Index 0 stands for no light; drawing puts the same value back when it drops an expired one.
  gObjects[obj].lightIndex = 0;
  return obj;
}

void ViewFixture::DrawFrame() { DrawWorldObjects(0, 0, kWidth, kHeight, 0, 0, 1.0f); }

int32_t ViewFixture::CountColour(uint16_t colour) const {
  return static_cast<int32_t>(std::count(picture.begin(), picture.end(), colour));
}
