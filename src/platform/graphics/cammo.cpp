/*
 * Keeps a pattern picture and a companion picture for each slot and loads them in two steps. Names
 * are stored first and read only by a later load, so new names leave the loaded pictures as they
 * are until then. The getters turn the selected slot into a picture, or nullptr.
 */
#include "cammo.h"

#include <cstring>

#include "platform/memory.h"
#include "targa.h"

int32_t gCurrentCammo = -1;
char gCammoImageNames[CAMMO_SLOTS][CAMMO_NAME_SIZE];
char gCammoAlphaImageNames[CAMMO_SLOTS][CAMMO_NAME_SIZE];
ImageRecord gCammoImages[CAMMO_SLOTS];
ImageRecord gCammoAlphaImages[CAMMO_SLOTS];

namespace {

bool IsCammoSlot(int32_t slot) { return slot >= 0 && slot < CAMMO_SLOTS; }

void CopyName(char* out, const char* name) {
  std::strncpy(out, name != nullptr ? name : "", CAMMO_NAME_SIZE - 1);
  // strncpy writes no terminator when the name fills the count: a 300-character name keeps 255
  // characters and ends here.
  out[CAMMO_NAME_SIZE - 1] = 0;
}

void ReloadImage(ImageRecord* image, const char* name) {
  FreeMemory(image->pixels);
  // Zeroing leaves null pixels when nothing is loaded, which the getters test for.
  std::memset(image, 0, sizeof *image);
  if (name[0] != 0 && TargaFileExists(name)) LoadTarga(name, image);
}

}  // namespace

void SetCammoTextureNames(const char* pattern, const char* companion, int32_t slot) {
  if (!IsCammoSlot(slot)) return;
  CopyName(gCammoImageNames[slot], pattern);
  CopyName(gCammoAlphaImageNames[slot], companion);
}

void LoadCammoTexture(int32_t slot) {
  if (!IsCammoSlot(slot)) return;
  ReloadImage(&gCammoImages[slot], gCammoImageNames[slot]);
  ReloadImage(&gCammoAlphaImages[slot], gCammoAlphaImageNames[slot]);
}

ImageRecord* CurrentCammoImage() {
  if (!IsCammoSlot(gCurrentCammo) || gCammoImages[gCurrentCammo].pixels == nullptr) return nullptr;
  return &gCammoImages[gCurrentCammo];
}

ImageRecord* CurrentCammoAlphaImage() {
  if (!IsCammoSlot(gCurrentCammo) || gCammoAlphaImages[gCurrentCammo].pixels == nullptr) return nullptr;
  return &gCammoAlphaImages[gCurrentCammo];
}
