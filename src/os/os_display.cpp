/*
 * Keeps a pointer to the one current device and forwards the display calls to it. Creation picks
 * the device from two flags and the headless test, and release clears the pointer. Without a
 * device the calls fail or do nothing, so callers need not test for one first. The two coordinate
 * conversions work from the device's viewport and return their input unchanged when it has no
 * area.
 */
#include "os/os_display.h"

#include "os/os_display_device.h"
#include "os/os_window.h"

namespace {

const OsDisplayDevice* gDevice = nullptr;
bool gForceNull = false;
bool gWantHardware3D = false;

}  // namespace

bool OsDisplayCreateDevice() {
  if (gDevice) return true;
  // Forced null or a headless run wins over the hardware 3D wish, which counts only when a real
  // display is used.
  const OsDisplayDevice* d = (gForceNull || OsIsHeadless()) ? OsNullDisplayDevice()
                             : gWantHardware3D                ? OsGlDisplayDevice()
                                                              : OsSdlDisplayDevice();
  // The pointer is stored only after init succeeds, so a failed attempt leaves no device and the
  // next call chooses afresh.
  if (!d->init()) return false;
  gDevice = d;
  return true;
}

void OsDisplayReleaseDevice() {
  if (!gDevice) return;
  gDevice->releaseSurfaces();
  gDevice->shutdown();
  gDevice = nullptr;
}

bool OsDisplayHasDevice() { return gDevice != nullptr; }

// A null device survives the switch, as it stands in for both kinds.
void OsDisplayUseHardware3D(bool on) {
  if (on == gWantHardware3D) return;
  gWantHardware3D = on;
  // A device of the other kind goes; the next change makes the right one.
  if (gDevice && gDevice != OsNullDisplayDevice()) OsDisplayReleaseDevice();
}

bool OsDisplaySetFullscreen(int32_t w, int32_t h, int32_t bpp) {
  return gDevice && w > 0 && h > 0 && gDevice->setFullscreen(w, h, bpp);
}

bool OsDisplaySetWindowed(int32_t w, int32_t h) { return gDevice && w > 0 && h > 0 && gDevice->setWindowed(w, h); }

void OsDisplayReleaseSurfaces() {
  if (gDevice) gDevice->releaseSurfaces();
}

void OsDisplayRestoreSurfaces() {
  if (gDevice) gDevice->restoreSurfaces();
}

bool OsDisplayLock(OsSurfaceLock* out) { return gDevice && gDevice->lock(out); }

void OsDisplayUnlock() {
  if (gDevice) gDevice->unlock();
}

bool OsDisplayUpload(const uint16_t* pixels, int32_t pitch) {
  return gDevice && pixels && gDevice->upload(pixels, pitch);
}

void OsDisplayFlip() {
  if (gDevice) gDevice->flip();
}

void OsDisplayWaitIdle() {
  if (gDevice) gDevice->waitIdle();
}

bool OsDisplayLockFront(OsSurfaceLock* out) { return gDevice && gDevice->lockFront(out); }

void OsDisplayUnlockFront() {
  if (gDevice) gDevice->unlockFront();
}

void OsDisplayPaintWindow(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y) {
  if (gDevice && pixels && w > 0 && h > 0) gDevice->paintWindow(pixels, w, h, x, y);
}

// With a viewport at x 100, 800 wide, showing 400 buffer columns, window x 99 gives -400 / 800,
// floored to -1 where plain division would give 0.
void OsDisplayWindowToBuffer(int32_t wx, int32_t wy, int32_t* bx, int32_t* by) {
  int32_t x = 0, y = 0, w = 0, h = 0, sw = 0, sh = 0;
  if (gDevice) gDevice->viewport(&x, &y, &w, &h, &sw, &sh);
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
    *bx = wx;
    *by = wy;
    return;
  }
  // Floor division, so a pointer left of the picture stays negative.
  int64_t dx = static_cast<int64_t>(wx - x) * sw, dy = static_cast<int64_t>(wy - y) * sh;
  *bx = static_cast<int32_t>((dx >= 0 ? dx : dx - w + 1) / w);
  *by = static_cast<int32_t>((dy >= 0 ? dy : dy - h + 1) / h);
}

// With the same viewport, buffer x 10 gives (8000 + 400) / 400 = 21, so window x 121, which
// OsDisplayWindowToBuffer turns back into 10.
void OsDisplayBufferToWindow(int32_t bx, int32_t by, int32_t* wx, int32_t* wy) {
  int32_t x = 0, y = 0, w = 0, h = 0, sw = 0, sh = 0;
  if (gDevice) gDevice->viewport(&x, &y, &w, &h, &sw, &sh);
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
    *wx = bx;
    *wy = by;
    return;
  }
  // The centre of the buffer pixel's area in the window.
  *wx = x + static_cast<int32_t>((static_cast<int64_t>(bx) * w + w / 2) / sw);
  *wy = y + static_cast<int32_t>((static_cast<int64_t>(by) * h + h / 2) / sh);
}

void OsForceNullDisplay(bool on) { gForceNull = on; }
