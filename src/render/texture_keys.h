// Texture keys: the 32-bit name a screen polygon (PolygonRecord.textureKey)
// gives its texture image. A key stands for the image's pixels, row length
// and height; the software rasterizer reads texels through it and the queue
// finds the texture page by it. Each key carries a generation, so a key kept
// past its release never finds the slot's next image: it finds nothing.
//
// Table: for the program; keys are registered when a texture image loads and
// released with it (ReleaseModelSlot, ReleaseAllModels, the shadow images).
#pragma once
#include <cstdint>

constexpr int32_t TEXTURE_KEY_SLOTS = 2048;

struct TextureKeyEntry {
  const uint16_t* pixels;  // rowLength x height texels; 0 = transparent
  int32_t rowLength;
  int32_t height;
};

// A new key for the pixels, or 0 when the pixels are null, a size is not
// positive, or the table is full.
uint32_t RegisterTextureKey(const uint16_t* pixels, int32_t rowLength, int32_t height);
// Frees the key's entry; 0, unknown and already released keys are ignored.
void ReleaseTextureKey(uint32_t key);
// The entry of a live key, else nullptr (0, released, or never made).
const TextureKeyEntry* LookUpTextureKey(uint32_t key);
// Releases every key.
void ReleaseAllTextureKeys();
