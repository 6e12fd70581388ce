// The model store: loading a model into a slot of gModelSlots
// (render/model_records.h), its texture with the current team pattern
// painted in, the shadow images, and releasing slots. A model is named
// everywhere by its slot (the low bits of a GRAPHIC_3D graphic word).
//
// Loading road (LoadModel): the base name (extension ignored) is probed for
// .BSE, .LWO, .ASE, then .KMD; a mesh format takes the first free slot, clears
// it, loads base.TGA (or base.BMP) into its first texture, then reads the mesh
// and computes both normal sets. A file that is refused (or holds no polygons
// or vertices) gives the slot back and the result is -1.
//
// Tables: the slots are emptied by ReleaseAllModels at every mission teardown
// and before the front end; the shadow images load on the first model draw
// after that.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"
#include "render/model_records.h"

constexpr int32_t SHADOW_IMAGES = 32;
constexpr int32_t MODEL_TEXTURE_WIDTH = 128;

extern ImageRecord gShadowImages[SHADOW_IMAGES];
// The texture key of each shadow image (0 none), what shadow triangles carry.
extern uint32_t gShadowImageKeys[SHADOW_IMAGES];
extern int32_t gShadowsLoaded;
// Set whenever a mesh loads; the model drawing then empties its depth buckets.
extern int32_t gDepthBucketsDirty;
// Why the last model load was refused ("" when it was not), naming the file
// and the value.
extern char gModelLoadError[256];

// The slot of the model named by file (its extension ignored), or -1 when no
// model file of that base name exists, the file is refused, or no slot is
// free. The detail level and slot are for the legacy reader.
int32_t LoadModel(const char* file, float scale, int32_t detailLevel, int32_t slot);
// A BSE, LWO or ASE model (called by LoadModel).
int32_t LoadModelMesh(const char* file, float scale);
// Frees what the slot owns and marks it free; out-of-range slots are ignored.
// Texture pages stay until ReleaseAllModels.
void ReleaseModelSlot(int32_t slot);
// Frees every slot, texture and shadow image, and clears the current team pattern.
void ReleaseAllModels();
// The model base name: up to the first "." at position 2 or later, or the
// first byte of 32 or less (bytes of 128 and above count as such), at most
// 256 characters.
void ModelBaseName(const char* file, char* out, int32_t outSize);

// Textures.
// A Targa (name containing "TGA" after its first ".") resampled to 128 wide
// with the team pattern painted in, or an 8-bit bitmap exactly 128 wide. The
// image's pixels, or 0 when nothing was loaded.
uint16_t* LoadModelTexture(const char* name, ImageRecord* image);
// 256 (red, green, blue) byte triples into 256 X1R5G5B5 words, in place.
void ConvertPaletteTo555(uint8_t* palette);
// Makes the image exactly 128 wide: wider ones sampled at trunc(w / 128 x x),
// narrower ones padded with 0 on the right. Returns its pixels.
uint16_t* ResampleImageTo128Wide(ImageRecord* image);
// Blends the pattern into the texture where the mask allows.
void PaintCammoPattern(ImageRecord* texture, const ImageRecord* mask, const ImageRecord* pattern,
                       const ImageRecord* companion);
void LoadShadowTextures();
void ReleaseShadowTextures();
