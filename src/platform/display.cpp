// Display modes: building and releasing the full-screen and windowed displays.
#include "platform/display.h"

#include <cstddef>

#include "os/os_display.h"
#include "platform/graphics/cursors.h"
#include "platform/memory.h"
#include "platform/device3d.h"

int32_t gScreenWidth, gScreenHeight, gScreenBpp;
uint16_t* gBackBuffer;
uint32_t gBackBufferBytes;
uint16_t gRgb555To565[65536];
int32_t gDisplay555 = 1;
int32_t gWindowedDib;
int32_t gDisplayChangeFlag;
int32_t gModeForceCounter;
int32_t gPresentTriangleCount;
uint32_t gLastCopyTime;
// The 3D device's use flags (platform/device3d.h); the depths of 2D draws
// belong to the depth layers (render/depth_layers.cpp).
int32_t gHardware3D;
int32_t g3DUnavailable;
int32_t gFrameTriangleCount;
int32_t gArtChanged;
int32_t gTranslucentQuadRequest;
int32_t gLastLockResult;

namespace {

// The windowed picture's pixels; while it exists gBackBuffer points at them.
uint16_t* gDibPixels = nullptr;
// Only with hardware 3D is there a surface behind the displayed one.
bool gHasBackSurface = false;

// The owner tag is 0 while the display changes, and restored on every way out.
class PermanentTagScope {
 public:
  PermanentTagScope() : saved_(GetAllocTag()) { SetAllocTag(ALLOC_TAG_PERMANENT); }
  ~PermanentTagScope() { SetAllocTag(saved_); }

 private:
  uint32_t saved_;
};

void StoreMode(int32_t width, int32_t height, int32_t bpp) {
  gScreenWidth = width;
  gScreenHeight = height;
  gScreenBpp = bpp;
  gBackBufferBytes = static_cast<uint32_t>(bpp / 8) * static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
}

void ClearStoredMode() { StoreMode(0, 0, 0); }

void DetectSurfacePixelFormat() {
  OsSurfaceLock lock;
  if (!OsDisplayLock(&lock)) return;
  OsDisplayUnlock();
  bool is565 = lock.redMask == 0xF800 && lock.greenMask == 0x07E0 && lock.blueMask == 0x001F;
  gDisplay555 = is565 ? 0 : 1;
}

// Colour-fill of the whole display surface. Without a back surface the
// displayed one is written directly, so it is shown at once.
void ClearSurface(uint16_t colour) {
  OsSurfaceLock lock;
  if (!OsDisplayLock(&lock)) return;
  auto* row = static_cast<uint8_t*>(lock.pixels);
  for (int32_t y = 0; y < gScreenHeight; ++y) FillWords(row + static_cast<size_t>(y) * lock.pitch, colour, gScreenWidth);
  OsDisplayUnlock();
  OsDisplayWaitIdle();
  OsDisplayFlip();
}

void CreateDibSection555() {
  gDibPixels = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(gScreenWidth * gScreenHeight * 2)));
  FillWords(gDibPixels, 0, gScreenWidth * gScreenHeight);
}

void DeleteDibSection() {
  if (gBackBuffer == gDibPixels) gBackBuffer = nullptr;
  FreeMemory(gDibPixels);
}

// A failed change stores no mode, so nothing draws into a buffer that does
// not exist and the same mode asked again is built rather than taken as set.
int32_t FailModeChange() {
  ClearStoredMode();
  return 0;
}

}  // namespace

void BuildRgb555To565() {
  for (uint32_t v = 0; v < 65536; ++v) {
    uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    gRgb555To565[v] = static_cast<uint16_t>((r << 11) | (g << 6) | b);
  }
}

namespace {

// A device that cannot be made leaves the game on the software rasterizer
// rather than without a display: its pages go, and the mode is built again.
int32_t FallBackToSoftware(int32_t width, int32_t height, int32_t bpp) {
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
  ReleaseAllTextures();
  gHardware3D = 0;
  ClearStoredMode();
  return SetScreenMode(width, height, bpp);
}

}  // namespace

int32_t SetScreenMode(int32_t width, int32_t height, int32_t bpp) {
  PermanentTagScope tag;
  ForgetCursorBackground();
  // The force counter only returns to 0 after the options screen set it to 1,
  // so until then even the same mode is built again: intended.
  if (width == gScreenWidth && height == gScreenHeight && bpp == gScreenBpp && gModeForceCounter == 0) return 1;

  gDisplayChangeFlag = 1;
  FreeAllCursors();
  if (gHardware3D) SaveAllTextures();
  ReleaseDisplay();
  gDisplayChangeFlag = 0;

  StoreMode(width, height, bpp);
  // The memory query needs no device, so the check comes before the device
  // is chosen: hardware 3D switched off here gets the plain display.
  CheckTextureMemory();
  OsDisplayUseHardware3D(gHardware3D != 0);
  if (!OsDisplayHasDevice() && !OsDisplayCreateDevice()) return FailModeChange();
  if (gHardware3D && !g3DUnavailable && !QueryDirect3D()) return FailModeChange();
  if (!OsDisplaySetFullscreen(width, height, bpp)) return FailModeChange();
  gHasBackSurface = gHardware3D != 0;
  if (gHasBackSurface && !CreateDirect3DDevice()) return FallBackToSoftware(width, height, bpp);

  gBackBuffer = static_cast<uint16_t*>(AllocateMemory(gBackBufferBytes));
  if (bpp == 16) BuildRgb555To565();
  DetectSurfacePixelFormat();
  ClearBackBuffer();
  ClearSurface(0);
  if (gHardware3D) RecreateSavedTextures();
  LoadAllCursors();
  --gModeForceCounter;
  gDepthBase = 0.95f;
  gFrameTriangleCount = 0;
  gPresentTriangleCount = 0;
  return 1;
}

int32_t SetWindowedMode(int32_t width, int32_t height, int32_t bpp) {
  PermanentTagScope tag;
  ForgetCursorBackground();
  gDisplayChangeFlag = 0;
  // The window's picture is painted by the processor: hardware 3D, which
  // draws only into the full-screen display here, is switched off, so no
  // picture is queued for a flush that never comes.
  gHardware3D = 0;
  ReleaseDisplay();  // a full release: the full-screen device goes too
  StoreMode(width, height, bpp);
  OsDisplayUseHardware3D(false);
  // The window's picture needs the device only to reach the window.
  if (OsDisplayCreateDevice()) OsDisplaySetWindowed(width, height);
  CreateDibSection555();
  gWindowedDib = 1;
  gBackBuffer = gDibPixels;
  gDisplay555 = 1;
  return 1;
}

void ReleaseDisplay() {
  if (gWindowedDib) {
    DeleteDibSection();
    gWindowedDib = 0;
  }
  ClearStoredMode();
  FreeSoftwareZBuffer();
  OsDisplayRestoreSurfaces();
  FreeMemory(gBackBuffer);
  ShutdownDirect3D();
  OsDisplayReleaseSurfaces();
  gHasBackSurface = false;
  if (!gDisplayChangeFlag) OsDisplayReleaseDevice();
}

void ClearBackBuffer() {
  if (gBackBuffer) FillWords(gBackBuffer, 0, static_cast<int32_t>(gBackBufferBytes / 2));
}

uint16_t* GetBackBuffer(int32_t* width, int32_t* height) {
  if (width) *width = gScreenWidth;
  if (height) *height = gScreenHeight;
  return gBackBuffer;
}

void RestoreDisplaySurfaces() { OsDisplayRestoreSurfaces(); }

// SDL shows system message boxes above a desktop full-screen window, so
// there is no separate system surface to flip to.
void FlipToGdiSurface() {}
