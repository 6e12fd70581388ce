#include "os/os_display.h"

#include <SDL.h>

#include "os/os_window.h"

namespace {

SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
int gTexW = 0, gTexH = 0;

bool EnsureTexture(int w, int h) {
  SDL_Window* win = static_cast<SDL_Window*>(OsGetMainWindowHandle());
  if (!win) return false;
  if (!gRenderer) {
    gRenderer = SDL_CreateRenderer(win, -1, 0);
    if (!gRenderer) return false;
  }
  if (!gTexture || gTexW != w || gTexH != h) {
    if (gTexture) SDL_DestroyTexture(gTexture);
    gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB1555, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (gTexture) SDL_SetTextureBlendMode(gTexture, SDL_BLENDMODE_NONE);  // bit 15 is unused, not alpha
    gTexW = w;
    gTexH = h;
  }
  return gTexture != nullptr;
}

}  // namespace

void OsPresentFrame555(const uint16_t* pixels, int w, int h, int pitch) {
  if (OsIsHeadless() || !pixels || w <= 0 || h <= 0) return;
  if (!EnsureTexture(w, h)) return;
  SDL_UpdateTexture(gTexture, nullptr, pixels, pitch * 2);
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
  SDL_RenderPresent(gRenderer);
}

void OsReleaseDisplay() {
  if (gTexture) SDL_DestroyTexture(gTexture);
  if (gRenderer) SDL_DestroyRenderer(gRenderer);
  gTexture = nullptr;
  gRenderer = nullptr;
}
