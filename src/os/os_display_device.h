// Private to the display devices: the operations one device supplies.
#pragma once
#include "os/os_display.h"

struct OsDisplayDevice {
  bool (*init)();
  void (*shutdown)();
  bool (*setFullscreen)(int32_t w, int32_t h, int32_t bpp);
  bool (*setWindowed)(int32_t w, int32_t h);
  void (*releaseSurfaces)();
  void (*restoreSurfaces)();
  bool (*lock)(OsSurfaceLock* out);
  void (*unlock)();
  bool (*upload)(const uint16_t* pixels, int32_t pitch);
  void (*flip)();
  void (*waitIdle)();
  bool (*lockFront)(OsSurfaceLock* out);
  void (*unlockFront)();
  void (*paintWindow)(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y);
  // Where the w x h picture lands in the window: x, y, width, height.
  void (*viewport)(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* srcW, int32_t* srcH);
};

const OsDisplayDevice* OsSdlDisplayDevice();
const OsDisplayDevice* OsNullDisplayDevice();
const OsDisplayDevice* OsGlDisplayDevice();
