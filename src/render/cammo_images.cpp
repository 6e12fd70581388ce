/*
 * Keeps the pattern images and their alpha images in parallel slots under one current index; a
 * lookup gives null when the index is out of range or the image has no pixels.
 */
#include "render/cammo_images.h"

int32_t gCurrentCammo = -1;
ImageRecord gCammoImages[CAMMO_SLOTS];
ImageRecord gCammoAlphaImages[CAMMO_SLOTS];

namespace {

bool HasCurrentCammo() { return gCurrentCammo >= 0 && gCurrentCammo < CAMMO_SLOTS; }

}  // namespace

ImageRecord* CurrentCammoImage() {
  if (!HasCurrentCammo() || gCammoImages[gCurrentCammo].pixels == nullptr) return nullptr;
  return &gCammoImages[gCurrentCammo];
}

ImageRecord* CurrentCammoAlphaImage() {
  if (!HasCurrentCammo() || gCammoAlphaImages[gCurrentCammo].pixels == nullptr) return nullptr;
  return &gCammoAlphaImages[gCurrentCammo];
}
