/*
 * Times SDL's streaming texture path on the main window's renderer. An open call picks the
 * renderer and makes the texture, the upload and show calls use both without checking them, and
 * the close releases what was made here. The renderer may belong to the display device, so
 * gOwnRenderer records whether it is ours to destroy.
 */
#include <SDL.h>

#include <string>

#include "bench/baselines/baselines.h"
#include "os/os_window.h"

namespace {

SDL_Texture* gTexture = nullptr;
SDL_Renderer* gRenderer = nullptr;
bool gOwnRenderer = false;
std::string gFormats;
// Set by BaselineSdlOpenLike alone; BaselineSdlShowLike takes the picture's proportions from them.
int32_t gTexW = 0, gTexH = 0;

}  // namespace

bool BaselineSdlOpen(int32_t w, int32_t h) {
  auto* window = static_cast<SDL_Window*>(OsGetMainWindowHandle());
  gRenderer = window ? SDL_GetRenderer(window) : nullptr;
  // With the null display device the window has no renderer: make one.
  gOwnRenderer = window && !gRenderer;
  if (gOwnRenderer) gRenderer = SDL_CreateRenderer(window, -1, 0);
  if (!gRenderer) return false;
  gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (gTexture) SDL_SetTextureBlendMode(gTexture, SDL_BLENDMODE_NONE);
  return gTexture != nullptr;
}

// pitch is in bytes: a packed row of 640 pixels is 1,280.
void BaselineSdlUpload(const uint16_t* pixels, int32_t pitch) { SDL_UpdateTexture(gTexture, nullptr, pixels, pitch); }

void BaselineSdlUploadAndShow(const uint16_t* pixels, int32_t pitch) {
  SDL_UpdateTexture(gTexture, nullptr, pixels, pitch);
  SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
  SDL_RenderPresent(gRenderer);
}

// Uses BaselineSdlOpen to find the renderer, then swaps its texture for one in the wanted format.
// Two bytes with masks 0xF800, 0x07E0 and 0x001F give RGB565.
bool BaselineSdlOpenLike(int32_t w, int32_t h, int32_t bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue) {
  if (!BaselineSdlOpen(w, h)) return false;
  SDL_DestroyTexture(gTexture);
  Uint32 format = SDL_MasksToPixelFormatEnum(bytesPerPixel * 8, red, green, blue, 0);
  gTexture = SDL_CreateTexture(gRenderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (gTexture) SDL_SetTextureBlendMode(gTexture, SDL_BLENDMODE_NONE);
  gTexW = w;
  gTexH = h;
  return gTexture != nullptr;
}

void BaselineSdlShowLike(const void* pixels, int32_t pitch) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(gRenderer, &ow, &oh);
  SDL_Rect r = {0, 0, gTexW, gTexH};
  if (ow > 0 && oh > 0) {
    // Fits the width first, then the height if that is too tall. A 640 x 480 picture on 1920 x
    // 1080 would need 1,440 rows, so it becomes 1440 x 1080 with 240 columns left at each side.
    int64_t w = ow, h = static_cast<int64_t>(ow) * gTexH / gTexW;
    if (h > oh) {
      h = oh;
      w = static_cast<int64_t>(oh) * gTexW / gTexH;
    }
    r = {static_cast<int>((ow - w) / 2), static_cast<int>((oh - h) / 2), static_cast<int>(w), static_cast<int>(h)};
  }
  SDL_UpdateTexture(gTexture, nullptr, pixels, pitch);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, gTexture, nullptr, &r);
  SDL_RenderPresent(gRenderer);
}

void BaselineSdlFinish() {
  Uint32 pixel = 0;
  SDL_Rect one = {0, 0, 1, 1};
  // The 4 is the pitch: one ARGB8888 pixel.
  SDL_RenderReadPixels(gRenderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// The texture goes first, since destroying a renderer also frees its textures.
void BaselineSdlClose() {
  if (gTexture) SDL_DestroyTexture(gTexture);
  gTexture = nullptr;
  if (gOwnRenderer && gRenderer) SDL_DestroyRenderer(gRenderer);
  gOwnRenderer = false;
  gRenderer = nullptr;
}

// Also fills the list BaselineSdlFormats returns, so call this one first.
const char* BaselineSdlRendererName() {
  SDL_RendererInfo info;
  if (!gRenderer || SDL_GetRendererInfo(gRenderer, &info) != 0) return "none";
  gFormats.clear();
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    gFormats += std::string(i ? " " : "") + SDL_GetPixelFormatName(info.texture_formats[i]);
  return info.name;
}

const char* BaselineSdlFormats() { return gFormats.c_str(); }
