// The four team-pattern ("cammo") slots painted into pictures, sprite
// animations and model textures as they load: a pattern image and its
// companion image per slot, loaded from names stored beforehand.
//
// Tables: for the program. The names are kept until replaced; the images
// until the next LoadCammoTexture of their slot; gCurrentCammo goes back to -1
// with every ReleaseAllModels.
#pragma once
#include <cstdint>

#include "image.h"

constexpr int32_t CAMMO_SLOTS = 4;
constexpr int32_t CAMMO_NAME_SIZE = 256;

// The slot painted into what loads now; -1 none.
extern int32_t gCurrentCammo;
extern char gCammoImageNames[CAMMO_SLOTS][CAMMO_NAME_SIZE];
extern char gCammoAlphaImageNames[CAMMO_SLOTS][CAMMO_NAME_SIZE];
extern ImageRecord gCammoImages[CAMMO_SLOTS];
extern ImageRecord gCammoAlphaImages[CAMMO_SLOTS];

// Stores the two names of a slot (at most 255 characters each); a slot
// outside 0..3 is ignored.
void SetCammoTextureNames(const char* pattern, const char* companion, int32_t slot);
// Frees the slot's two images and loads each from its stored name when the
// picture exists; an image whose file is missing stays empty.
void LoadCammoTexture(int32_t slot);

// The current slot's images when one is selected and loaded, else nullptr.
ImageRecord* CurrentCammoImage();
ImageRecord* CurrentCammoAlphaImage();
