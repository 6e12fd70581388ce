// The null display device: surfaces in memory, nothing on a screen. Headless
// runs present through it, and tests read what it shows and make it fail.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "os/os_display_device.h"

namespace {

OsNullDisplayFaults gFaults = {};
uint8_t* gSurface = nullptr;  // what the frame is written into
uint8_t* gFront = nullptr;    // what the last flip showed
int32_t gWidth = 0, gHeight = 0, gPitch = 0;
int32_t gFlips = 0, gFullscreen = 0;
int32_t gPaints = 0, gPaintX = 0, gPaintY = 0, gPaintW = 0, gPaintH = 0;
uint16_t gPaintFirstPixel = 0;

// The faults are read afresh on each call, but gPitch keeps the width from the mode set, so choose
// the format flags before SetFullscreen.
int32_t BytesPerPixel() { return gFaults.format888 || gFaults.format101010 ? 4 : 2; }

// Runs twice without harm, since free accepts null and the pointers are cleared. The flip and
// paint counts stay, so they can still be read after a shutdown.
void FreeSurfaces() {
  std::free(gSurface);
  std::free(gFront);
  gSurface = gFront = nullptr;
  gWidth = gHeight = gPitch = 0;
  gFullscreen = 0;
}

bool ModeFails(int32_t w, int32_t h) {
  // The w > 0 test keeps zeroed entries from matching a 0 x 0 mode.
  for (const auto& mode : gFaults.failModes)
    if (mode[0] == w && mode[1] == h && w > 0) return true;
  return false;
}

bool Init() {
  gFlips = gPaints = 0;
  return !gFaults.failDevice;
}

void Shutdown() { FreeSurfaces(); }

bool SetFullscreen(int32_t w, int32_t h, int32_t bpp) {
  // The old surfaces go before the checks, so a refused mode leaves none and Lock, Upload and
  // LockFront fail.
  FreeSurfaces();
  if (gFaults.failFullscreen || bpp != 16 || ModeFails(w, h)) return false;
  // A pitch wider than the row, as display surfaces often have.
  gPitch = w * BytesPerPixel() + 64;
  // For 640 x 480 at 2 bytes the pitch is 640 * 2 + 64 = 1344, and each surface takes 1344 * 480 =
  // 645120 bytes.
  size_t bytes = static_cast<size_t>(gPitch) * static_cast<size_t>(h);
  gSurface = static_cast<uint8_t*>(std::calloc(bytes, 1));
  gFront = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!gSurface || !gFront) {
    FreeSurfaces();
    return false;
  }
  gWidth = w;
  gHeight = h;
  gFullscreen = 1;
  return true;
}

bool SetWindowed(int32_t, int32_t) {
  FreeSurfaces();
  return true;
}

void RestoreSurfaces() {}

void Describe(uint8_t* pixels, OsSurfaceLock* out) {
  out->pixels = pixels;
  out->pitch = gPitch;
  out->bytesPerPixel = BytesPerPixel();
  // When several format flags are set the first match wins; BytesPerPixel gives 4 for the first
  // two, in step with their masks.
  if (gFaults.format888) {
    out->redMask = 0xFF0000, out->greenMask = 0x00FF00, out->blueMask = 0x0000FF;
  } else if (gFaults.format101010) {
    out->redMask = 0x3FF00000, out->greenMask = 0x000FFC00, out->blueMask = 0x000003FF;
  } else if (gFaults.format565) {
    out->redMask = 0xF800, out->greenMask = 0x07E0, out->blueMask = 0x001F;
  } else {
    out->redMask = 0x7C00, out->greenMask = 0x03E0, out->blueMask = 0x001F;
  }
}

bool Lock(OsSurfaceLock* out) {
  if (!gSurface || gFaults.failLock) return false;
  // No lock state is kept. After a Flip this pointer addresses the front surface, so lock again
  // for each frame.
  Describe(gSurface, out);
  return true;
}

void Unlock() {}

bool Upload(const uint16_t* pixels, int32_t pitch) {
  // Rows are copied without conversion, so only a 5-5-5 surface qualifies.
  if (!gSurface || gFaults.failLock || gFaults.format565 || BytesPerPixel() != 2) return false;
  size_t row = static_cast<size_t>(gWidth) * 2;
  const auto* src = reinterpret_cast<const uint8_t*>(pixels);
  // Row by row, because the two pitches may differ; the 64 spare bytes of each surface row stay
  // untouched.
  for (int32_t y = 0; y < gHeight; ++y)
    std::memcpy(gSurface + static_cast<size_t>(y) * gPitch, src + static_cast<size_t>(y) * pitch, row);
  return true;
}

// A page flip: the written surface becomes the front and the old front is
// written next, so a frame is copied once, not twice.
void Flip() {
  // The surface written next still holds an older frame, as nothing clears it. Flips are counted
  // even with no surface.
  if (gSurface) std::swap(gSurface, gFront);
  ++gFlips;
}

void WaitIdle() {}

bool LockFront(OsSurfaceLock* out) {
  if (!gFront || gFaults.failFrontLock) return false;
  Describe(gFront, out);
  return true;
}

void UnlockFront() {}

void PaintWindow(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y) {
  ++gPaints;
  gPaintX = x, gPaintY = y, gPaintW = w, gPaintH = h;
  // Needs at least one pixel, even if w or h is 0.
  gPaintFirstPixel = pixels[0];
}

void Viewport(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* sw, int32_t* sh) {
  *x = *y = 0;
  *w = *sw = gWidth;
  *h = *sh = gHeight;
}

// Filled by position, so the order must follow the fields of OsDisplayDevice.
const OsDisplayDevice kNullDevice = {Init,   Shutdown, SetFullscreen, SetWindowed, FreeSurfaces, RestoreSurfaces,
                                     Lock,   Unlock,   Upload, Flip,          WaitIdle,    LockFront,    UnlockFront,
                                     PaintWindow, Viewport};

}  // namespace

const OsDisplayDevice* OsNullDisplayDevice() { return &kNullDevice; }

void OsSetNullDisplayFaults(const OsNullDisplayFaults& faults) { gFaults = faults; }

OsNullDisplayState OsGetNullDisplayState() {
  // The front pointer is borrowed: the next mode change or shutdown frees it, and a flip makes it
  // the surface being written.
  return {gFront, gPitch, gWidth, gHeight, gFlips, gFullscreen, gPaints, gPaintX, gPaintY, gPaintW, gPaintH,
          gPaintFirstPixel};
}
