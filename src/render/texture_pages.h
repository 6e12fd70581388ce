// Texture pages: the fixed table of device textures that every image drawn by
// hardware 3D lives in (model textures, alpha pictures, cursor frames, fog
// tiles, sprite-sheet atlases). A page is named by its handle, record index
// + 1 (0 = none); ImageRecord.texture carries it.
//
// A page holds a surface (its pixels in memory, page width x page height,
// in the device format) and the device texture made from it; each change to
// the surface is uploaded. Across a display change the pixels are kept
// (SaveAllTextures) and the textures made again (RecreateSavedTextures), so
// handles stay valid.
//
// Table: gTextures for the program; emptied by the driver probe while no
// device exists; records become free again when released.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

constexpr int32_t TEXTURE_RECORDS = 2048;
constexpr int32_t TEXTURE_TILES = 32;

struct TextureRecord {
  uintptr_t key;           // the source pixels (an atlas: the animation block); kept after release
  int32_t sourceWidth, sourceHeight;
  int32_t pageWidth, pageHeight;
  float cellWidth, cellHeight;   // atlases only
  int32_t frameWidth, frameHeight, frameCount;
  int32_t alpha;           // 1: A4R4G4B4 page
  int32_t tilesAcross, tilesDown;
  int32_t tiles[TEXTURE_TILES];  // record indexes of a tiled atlas's pages; entry 0 the record itself
  uint16_t* surface;       // page width x page height texels while the page has a surface
  uint32_t texture;        // the device's texture (0 when the device made none)
  int32_t format;          // OS_GFX_FORMAT_* of the surface
  uint16_t* savedPixels;   // only between SaveAllTextures and RecreateSavedTextures
};

extern TextureRecord gTextures[TEXTURE_RECORDS];
extern int32_t gTexturesSaved;

// An opaque page from an X1R5G5B5 image (handle 0: a new page; above 0: that
// page refilled). 0 when no record is free.
int32_t CreateTexturePage(const char* name, const uint16_t* pixels, int32_t w, int32_t h, int32_t handle);
void ReleaseTextureSurfaces(int32_t handle);
void ReleaseAllTextureSurfaces();
// ReleaseAllTextures without its wait for the driver.
void ReleaseAllTexturesNow();
// Every record zeroed, nothing released (the caller released first).
void ClearTextureTable();
// The record of a key, -1 when none: a live record before a released one
// (a released record keeps its key, and a key can be reused by a new image).
int32_t FindTextureByKey(uintptr_t key);
uint16_t* SaveTexturePixels(int32_t index);
void RecreateTexturePage(int32_t index);
uint32_t GetTextureMemoryInUse();
// Records that hold a surface.
int32_t CountLiveTexturePages();
// The record of a handle with a surface, else nullptr.
TextureRecord* LiveTexture(int32_t handle);

// The rules of the page fill, for the atlases and tests.
// Page size of a w x h image: rounded up to the granule, lowered to the limit.
void TexturePageSize(int32_t w, int32_t h, int32_t* pageW, int32_t* pageH);
// The A4R4G4B4 texel of a colour and an alpha pixel (both X1R5G5B5).
uint16_t AlphaPageTexel(uint16_t colour, uint16_t alpha);
// A free record (lowest index) given a surface of the size and format, -1
// when no record is free ("No more Texture pages available." shown).
int32_t TakeTextureRecord(int32_t pageW, int32_t pageH, int32_t format);
// The surface's texels sent to the device.
void UploadTextureSurface(int32_t index);
// The format of an opaque page on this device.
int32_t OpaquePageFormat();
