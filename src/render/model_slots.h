// The model store's slot table. A model is named everywhere by its slot
// (the low bits of a GRAPHIC_3D graphic word). Until the model readers exist a
// slot is handed out for every base name that has a model file, and holds no
// mesh yet; the readers fill the slot they are given.
//
// Table: for the program; emptied by ReleaseAllModels at every mission
// teardown and before the front end.
#pragma once
#include <cstdint>

#include "platform/image.h"

constexpr int32_t MODEL_SLOTS = 250;
constexpr int32_t MODEL_TEXTURE_LEVELS = 3;
constexpr int32_t MODEL_NAME_SIZE = 256;
// The scale a loaded model's vertices are stored at, per unit of the scale asked for.
constexpr float MODEL_SCALE_FACTOR = 1.35f;

struct ModelSlot {
  uint32_t inUse;
  ImageRecord textures[MODEL_TEXTURE_LEVELS];
  float scale;
  uint32_t fromBse;
  char fileName[MODEL_NAME_SIZE];  // the name with .BSE for mesh formats, the .KMD path for legacy models
};

extern ModelSlot gModelSlots[MODEL_SLOTS];

// The slot of the model named by file (its extension ignored), or -1 when no
// model file of that base name exists or no slot is free. The detail level and
// slot are for the legacy reader.
int32_t LoadModel(const char* file, float scale, int32_t detailLevel, int32_t slot);
// Frees the slot's textures and marks it free; out-of-range slots are ignored.
void ReleaseModelSlot(int32_t slot);
// Frees every slot and texture, and clears the current team pattern.
void ReleaseAllModels();
// The model base name: up to the first "." at position 2 or later, or the
// first byte of 32 or less (bytes of 128 and above count as such), at most
// 256 characters.
void ModelBaseName(const char* file, char* out, int32_t outSize);
