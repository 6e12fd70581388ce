/*
 * Loads the button pictures into the first four slots of gHudButtons and frees the whole array.
 * Loading frees first, so a repeated load does not leak the old pixels.
 */
#include "view/hud.h"

#include "platform/memory.h"
#include "platform/graphics/targa.h"

ImageRecord gHudButtons[HUD_BUTTON_SLOTS];
int32_t gHudButtonsLoaded = 0;

namespace {

constexpr const char* kHudButtonFiles[] = {"data\\tgas\\but1.tga", "data\\tgas\\buts3.tga", "data\\tgas\\buts1.tga",
                                           "data\\tgas\\buts2.tga"};

}  // namespace

void LoadHudButtonImages() {
  FreeHudButtonImages();
  // Kept for the program: the sweep of a game's blocks must not take them.
  const uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  for (int32_t i = 0; i < 4; ++i)
    if (TargaFileExists(kHudButtonFiles[i])) LoadTarga(kHudButtonFiles[i], &gHudButtons[i]);
  // Puts the caller's tag back, or later allocations would be marked permanent too.
  SetAllocTag(tag);
  gHudButtonsLoaded = 1;
}

void FreeHudButtonImages() {
  for (ImageRecord& image : gHudButtons) {
    if (image.pixels) FreeMemory(image.pixels);
    image = ImageRecord{};
  }
  gHudButtonsLoaded = 0;
}
