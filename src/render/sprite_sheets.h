// The layout rules of sprite-sheet atlases (render/sprite_sheets.cpp), for
// the packer and its tests. CreateSpriteSheetTexture, QueueSpriteFrame and the
// frame getters are declared for the platform in platform/device3d.h.
#pragma once
#include <cstdint>

struct AtlasLayout {
  // Tiled: cells of 128 / (128 div frame size) pixels, a sheet cut into 128 x 128 pages.
  float cellWidthF, cellHeightF;
  int32_t sheetWidth, sheetHeight, tilesAcross, tilesDown;
  // One page: whole-pixel cells and steps in hundredths of a source pixel.
  int32_t pageWidth, pageHeight, cellWidth, cellHeight, stepX, stepY;
};

// Tiled layout of frames of W x H (all zero when a frame is over 128).
AtlasLayout TiledLayout(int32_t W, int32_t H, int32_t frames);
// Where atlas frame k starts on the sheet.
void TiledFramePosition(const AtlasLayout& layout, int32_t k, int32_t* x, int32_t* y);
// One page no larger than limit.
AtlasLayout SinglePageLayout(int32_t W, int32_t H, int32_t frames, int32_t limit);
// 0: tiled; else the single page's limit (256 or 128), from the memory tier,
// the first frame's size and the largest frame's.
int32_t ChooseAtlasBuilder(int32_t tier, int32_t W, int32_t H, int32_t maxW, int32_t maxH, int32_t frames);
// The atlas's A4R4G4B4 texel of a colour and an alpha pixel.
uint16_t AtlasAlphaTexel(uint16_t colour, uint16_t alpha);
