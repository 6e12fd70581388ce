/*
 * Puts the recording backend in place of the OpenGL one for the life of one object, over a 640 by
 * 480 screen with empty texture and triangle tables, and puts the saved screen size, clip and
 * hardware flag back at the end.
 */
#include "render/gfx_recorder.h"

#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "render/device3d_state.h"
#include "render/texture_pages.h"

namespace {
// One set for the whole program, so two scopes must not nest.
int32_t gSavedHardware3D, gSavedW, gSavedH;
ClipRect gSavedClip;
}  // namespace

RecordingDevice::RecordingDevice() {
  Gfx() = GfxRecord{};
  gGfx3dBackend = &kRecordingBackend;
  gSavedHardware3D = gHardware3D;
  gSavedClip = gClipRect;
  gSavedW = gScreenWidth, gSavedH = gScreenHeight;
  gScreenWidth = 640, gScreenHeight = 480;
  gHardware3D = 1;
  gTextureFormat = 1;
  gTextureMemoryTier = 1;
  SetPageLimits(1, 1, 128, 256);
  gD3DDeviceOpen = 1;
  ReleaseAllTexturesNow();
  ClearTextureTable();
  ResetTriangleQueue();
  gClipRect = {0, 0, 640, 480};
  gDepthBase = 0.95f;
  gTranslucentQuadRequest = 0;
  gNightTint = gNightGlows = gScreenFlashStrength = gGlowCount = 0;
}

RecordingDevice::~RecordingDevice() {
  // Done while the recording backend is still set, because the live textures carry its numbers.
  ReleaseAllTexturesNow();
  ClearTextureTable();
  ResetTriangleQueue();
  gD3DDeviceOpen = 0;
  gHardware3D = gSavedHardware3D;
  gClipRect = gSavedClip;
  gScreenWidth = gSavedW, gScreenHeight = gSavedH;
  gGfx3dBackend = &gOpenGlBackend;
  OsGfxSetTestDevices(nullptr, -1);
  OsGfxSetTestTextureMemory(-1);
  OsGfxSetTestTextureFormats(nullptr, -1);
}
