// The SDL display device. Full screen is the desktop's own mode with the
// picture scaled and letterboxed, so every game mode works on any monitor; the
// frame goes into a streaming texture of the mode's size in a format the
// renderer takes as it is, one copy per frame. On the real clock presents wait
// for the display's refresh, so no screen loop spins a core.
#include <SDL.h>

#include "os/os_clock.h"
#include "os/os_display_device.h"
#include "os/os_window.h"

namespace {

SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;   // the full-screen surface
SDL_Texture* gWindowTexture = nullptr;  // the windowed picture
Uint32 gFormat = SDL_PIXELFORMAT_RGB555;
int32_t gTexW = 0, gTexH = 0, gWinTexW = 0, gWinTexH = 0;
bool gFullscreen = false;
bool gLocked = false;

SDL_Window* Window() { return static_cast<SDL_Window*>(OsGetMainWindowHandle()); }

bool Offers(const SDL_RendererInfo& info, Uint32 format) {
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) return true;
  return false;
}

bool IsWide(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

// The first of these the renderer lists as its own: X1R5G5B5 takes the frame
// as it is, 5-6-5 and X8R8G8B8 take one conversion per pixel while it is
// copied. ARGB1555 is never asked for: few renderers hold it natively, and
// SDL would then convert every frame again behind our back. A software
// renderer draws the texture into the window surface by the CPU, scaled, and
// only a texture in the window's own format takes its fast stretch; there the
// window's 32-bit format comes first (one table lookup per pixel is far less
// than a converting stretch).
Uint32 ChooseFormat() {
  static const Uint32 kPreferred[] = {SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888,
                                      SDL_PIXELFORMAT_ARGB8888};
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(gRenderer, &info) != 0) return SDL_PIXELFORMAT_RGB555;
  Uint32 windowFormat = SDL_GetWindowPixelFormat(Window());
  if ((info.flags & SDL_RENDERER_SOFTWARE) && IsWide(windowFormat) && Offers(info, windowFormat)) return windowFormat;
  for (Uint32 f : kPreferred)
    if (Offers(info, f)) return f;
  return SDL_PIXELFORMAT_RGB555;
}

SDL_Renderer* MakeRenderer(SDL_Window* win, Uint32 flags) {
  if (!OsClockIsVirtual()) flags |= SDL_RENDERER_PRESENTVSYNC;
  return SDL_CreateRenderer(win, -1, flags);
}

bool Init() {
  SDL_Window* win = Window();
  if (!win) return false;
  gRenderer = MakeRenderer(win, SDL_RENDERER_ACCELERATED);
  if (!gRenderer) gRenderer = MakeRenderer(win, SDL_RENDERER_SOFTWARE);
  if (!gRenderer) return false;
  gFormat = ChooseFormat();
  return true;
}

void DestroyTextures() {
  if (gLocked && gTexture) SDL_UnlockTexture(gTexture);
  gLocked = false;
  if (gTexture) SDL_DestroyTexture(gTexture);
  if (gWindowTexture) SDL_DestroyTexture(gWindowTexture);
  gTexture = gWindowTexture = nullptr;
  gTexW = gTexH = gWinTexW = gWinTexH = 0;
}

void Shutdown() {
  DestroyTextures();
  if (gRenderer) SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
}

SDL_Texture* MakeTexture(int32_t w, int32_t h) {
  SDL_Texture* t = SDL_CreateTexture(gRenderer, gFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // bit 15 is unused, not alpha
  return t;
}

bool SetFullscreen(int32_t w, int32_t h, int32_t bpp) {
  DestroyTextures();
  if (bpp != 16) return false;
  SDL_Window* win = Window();
  OsCoverDisplayWithMainWindow();
  if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  SDL_ShowWindow(win);
  gTexture = MakeTexture(w, h);
  if (!gTexture) return false;
  gTexW = w;
  gTexH = h;
  gFullscreen = true;
  return true;
}

bool SetWindowed(int32_t, int32_t) {
  DestroyTextures();
  SDL_Window* win = Window();
  gFullscreen = false;
  if (SDL_SetWindowFullscreen(win, 0) != 0) return false;
  SDL_SetWindowBordered(win, SDL_TRUE);
  SDL_SetWindowSize(win, 800, 600);
  SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(win);
  return true;
}

// SDL keeps streaming textures across a lost device itself.
void RestoreSurfaces() {}

void Describe(void* pixels, int pitch, OsSurfaceLock* out) {
  out->pixels = pixels;
  out->pitch = pitch;
  out->bytesPerPixel = 2;
  if (gFormat == SDL_PIXELFORMAT_RGB565) {
    out->redMask = 0xF800, out->greenMask = 0x07E0, out->blueMask = 0x001F;
  } else if (IsWide(gFormat)) {
    out->redMask = 0xFF0000, out->greenMask = 0x00FF00, out->blueMask = 0x0000FF;
    out->bytesPerPixel = 4;
  } else {
    out->redMask = 0x7C00, out->greenMask = 0x03E0, out->blueMask = 0x001F;
  }
}

bool Lock(OsSurfaceLock* out) {
  if (!gTexture || gLocked) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(gTexture, nullptr, &pixels, &pitch) != 0) return false;
  gLocked = true;
  Describe(pixels, pitch, out);
  return true;
}

void Unlock() {
  if (gLocked) SDL_UnlockTexture(gTexture);
  gLocked = false;
}

// A 5-5-5 texture takes the frame straight from the caller's rows.
bool Upload(const uint16_t* pixels, int32_t pitch) {
  if (!gTexture || gLocked || gFormat != SDL_PIXELFORMAT_RGB555) return false;
  return SDL_UpdateTexture(gTexture, nullptr, pixels, pitch) == 0;
}

// The picture's place in the window: scaled to fit, centred, aspect kept.
void FullscreenRect(SDL_Rect* r) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(gRenderer, &ow, &oh);
  if (ow <= 0 || oh <= 0 || gTexW <= 0 || gTexH <= 0) {
    *r = {0, 0, gTexW, gTexH};
    return;
  }
  int64_t w = ow, h = static_cast<int64_t>(ow) * gTexH / gTexW;
  if (h > oh) {
    h = oh;
    w = static_cast<int64_t>(oh) * gTexW / gTexH;
  }
  *r = {static_cast<int>((ow - w) / 2), static_cast<int>((oh - h) / 2), static_cast<int>(w), static_cast<int>(h)};
}

void Flip() {
  if (!gTexture) return;
  SDL_Rect r;
  FullscreenRect(&r);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, gTexture, nullptr, &r);
  SDL_RenderPresent(gRenderer);
}

void WaitIdle() {}

// Streaming textures cannot be read back; a hardware 3D device reads its
// front buffer here.
bool LockFront(OsSurfaceLock*) { return false; }
void UnlockFront() {}

void PaintWindow(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y) {
  if (!gWindowTexture || gWinTexW != w || gWinTexH != h) {
    if (gWindowTexture) SDL_DestroyTexture(gWindowTexture);
    // The window's picture is always 5-5-5; SDL converts when it must.
    gWindowTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!gWindowTexture) return;
    SDL_SetTextureBlendMode(gWindowTexture, SDL_BLENDMODE_NONE);
    gWinTexW = w;
    gWinTexH = h;
  }
  SDL_UpdateTexture(gWindowTexture, nullptr, pixels, w * 2);
  SDL_Rect r = {x, y, w, h};
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, gWindowTexture, nullptr, &r);
  SDL_RenderPresent(gRenderer);
}

void Viewport(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* sw, int32_t* sh) {
  if (!gFullscreen || !gTexture) {
    *x = *y = *w = *h = *sw = *sh = 0;
    return;
  }
  SDL_Rect r;
  FullscreenRect(&r);
  // Window pixels may differ from renderer output pixels on scaled desktops.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(Window(), &ww, &wh);
  SDL_GetRendererOutputSize(gRenderer, &ow, &oh);
  if (ow > 0 && oh > 0 && ww > 0 && wh > 0 && (ow != ww || oh != wh)) {
    r.x = r.x * ww / ow, r.w = r.w * ww / ow;
    r.y = r.y * wh / oh, r.h = r.h * wh / oh;
  }
  *x = r.x, *y = r.y, *w = r.w, *h = r.h, *sw = gTexW, *sh = gTexH;
}

const OsDisplayDevice kSdlDevice = {Init,   Shutdown, SetFullscreen, SetWindowed, DestroyTextures, RestoreSurfaces,
                                    Lock,   Unlock,   Upload, Flip,          WaitIdle,    LockFront,       UnlockFront,
                                    PaintWindow, Viewport};

}  // namespace

const OsDisplayDevice* OsSdlDisplayDevice() { return &kSdlDevice; }
