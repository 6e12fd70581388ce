// The display device of hardware 3D: the frame is written into memory of our
// own, drawn into the OpenGL frame buffer when it is unlocked, the frame's
// triangles are drawn over it, and the flip shows the frame buffer scaled
// into the window. Only full screen: the window's picture is software's.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "os/os_display_device.h"
#include "os/os_gfx3d.h"
#include "os/os_window.h"

namespace {

std::vector<uint16_t> gFrame;
std::vector<uint16_t> gFront;
int32_t gWidth = 0, gHeight = 0;
bool gLocked = false;

SDL_Window* Window() { return static_cast<SDL_Window*>(OsGetMainWindowHandle()); }

bool Init() { return Window() != nullptr && (SDL_GetWindowFlags(Window()) & SDL_WINDOW_OPENGL) != 0; }

void ReleaseSurfaces() {
  gFrame.clear();
  gFrame.shrink_to_fit();
  gFront.clear();
  gFront.shrink_to_fit();
  gWidth = gHeight = 0;
  gLocked = false;
}

void Shutdown() {
  ReleaseSurfaces();
  OsGfxDropContext();
}

bool SetFullscreen(int32_t w, int32_t h, int32_t bpp) {
  ReleaseSurfaces();
  if (bpp != 16) return false;
  SDL_Window* win = Window();
  OsCoverDisplayWithMainWindow();
  if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  SDL_ShowWindow(win);
  gFrame.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  gWidth = w, gHeight = h;
  return true;
}

bool SetWindowed(int32_t, int32_t) { return false; }

void RestoreSurfaces() {}

bool Lock(OsSurfaceLock* out) {
  if (gFrame.empty() || gLocked) return false;
  gLocked = true;
  out->pixels = gFrame.data();
  out->pitch = gWidth * 2;
  out->redMask = 0x7C00, out->greenMask = 0x03E0, out->blueMask = 0x001F;
  out->bytesPerPixel = 2;
  return true;
}

void Unlock() {
  if (!gLocked) return;
  gLocked = false;
  OsGfxDrawPicture(gFrame.data(), gWidth, gHeight);
}

bool Upload(const uint16_t* pixels, int32_t pitch) {
  if (gFrame.empty() || gLocked || pitch != gWidth * 2) return false;
  OsGfxDrawPicture(pixels, gWidth, gHeight);
  return true;
}

void Flip() { OsGfxPresent(); }

void WaitIdle() {}

bool LockFront(OsSurfaceLock* out) {
  if (gFrame.empty()) return false;
  gFront.resize(gFrame.size());
  if (!OsGfxReadPicture(gFront.data(), gWidth, gHeight)) return false;
  out->pixels = gFront.data();
  out->pitch = gWidth * 2;
  out->redMask = 0x7C00, out->greenMask = 0x03E0, out->blueMask = 0x001F;
  out->bytesPerPixel = 2;
  return true;
}

void UnlockFront() {}

void PaintWindow(const uint16_t*, int32_t, int32_t, int32_t, int32_t) {}

void Viewport(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* sw, int32_t* sh) {
  if (gFrame.empty() || !OsGfxIsOpen()) {
    *x = *y = *w = *h = *sw = *sh = 0;
    return;
  }
  OsGfxPictureRect(x, y, w, h);
  // Window pixels may differ from drawable pixels on scaled desktops.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(Window(), &ww, &wh);
  SDL_GL_GetDrawableSize(Window(), &ow, &oh);
  if (ow > 0 && oh > 0 && ww > 0 && wh > 0 && (ow != ww || oh != wh)) {
    *x = *x * ww / ow, *w = *w * ww / ow;
    *y = *y * wh / oh, *h = *h * wh / oh;
  }
  *sw = gWidth, *sh = gHeight;
}

const OsDisplayDevice kGlDevice = {Init,   Shutdown, SetFullscreen, SetWindowed, ReleaseSurfaces, RestoreSurfaces,
                                   Lock,   Unlock,   Upload,        Flip,        WaitIdle,        LockFront,
                                   UnlockFront, PaintWindow, Viewport};

}  // namespace

const OsDisplayDevice* OsGlDisplayDevice() { return &kGlDevice; }
