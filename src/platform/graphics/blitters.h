// The 16-bit blitters and 2D primitives: everything drawn in 2D goes through
// here into gRenderTarget (render_target.h).
//
// Shared rules: (x, y) is where the image's top-left pixel (or the scaled box's)
// goes; what falls outside the bounds (the target, or the clip rectangle for the
// clipped routines) is left out, negative x and y included. Keyed routines leave
// out source pixels equal to the image's key colour. Scaled routines step through
// the source with (source size << 8) / box size (8.8), or << 12 (4.12) where
// noted; a box size below 1 draws nothing. An image without pixels is not drawn.
// Every blit records (x, y) as the image's last drawn position.
#pragma once
#include <cstdint>

#include "image.h"

void BlitImage(ImageRecord* image, int32_t x, int32_t y);
void BlitImageClipped(ImageRecord* image, int32_t x, int32_t y);
void BlitImageKeyed(ImageRecord* image, int32_t x, int32_t y);
void BlitImageKeyedClipped(ImageRecord* image, int32_t x, int32_t y);
void BlitImageScaled(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
void BlitImageScaledKeyed(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
// 4.12 steps, clip rectangle.
void BlitImageScaledKeyedClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
void BlitImageScaledClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);

// Blend A over the target. With a mask (same size as the image) each channel is
// (target x (32 - m) >> 5) + (m x source >> 5) for the mask channel m, and a mask
// pixel of 0 leaves the target; without one a source pixel of 0 leaves the target
// and the others are averaged with it. Key-coloured source pixels are left out
// without a mask, or with one while gBlendAlternate is set.
void BlitImageBlended(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y);
void BlitImageScaledMasked(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w, int32_t h);
// Blend B (clip rectangle): as A, but the key test ignores bit 15, the masked
// weight is (target x (32 - m) + (m + 1) x source) >> 5, and without a mask the
// key colour is always left out.
void BlitImageScaledBlended(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w, int32_t h);

// The target pixels under non-key source pixels get level added to each channel.
void BlitImageScaledBright(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level);
void BlitImageScaledBrightClipped(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level);
// Non-key source pixels with dr, dg, db added to their channels (clip rectangle).
void BlitImageScaledTinted(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg,
                           int32_t db);
// Glow C (clip rectangle): the box widened to w x 1.45 and flattened to h x 0.75
// about its centre; under each non-key source pixel each target channel gains
// (source channel x (tint >> 1)) >> 5.
void BlitImageScaledSkewed(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g,
                           int32_t b);
// Rule D (clip rectangle), with the light buffer gBlendMask. colourTable holds
// 32 entries (indexed by the blue of the light pixel, entry 1 without light);
// target pixels equal to reservedColour are never written.
void BlitImageScaledPaletteBlend(ImageRecord* image, const ImageRecord* mask, int32_t x, int32_t y, int32_t w,
                                 int32_t h, const uint16_t* colourTable, uint16_t reservedColour);
// Rule E (clip rectangle): the image is a shadow mask; under its non-key pixels
// nonzero target pixels are darkened by the level the level table gives.
void BlitImageDarken(ImageRecord* image, int32_t x, int32_t y);
// Rule F (clip rectangle): the image is an alpha picture from MakeAlphaImage.
// With hardware 3D and a texture on the image it is queued as a screen quad.
void BlitImageAlpha(ImageRecord* image, int32_t x, int32_t y);
void BlitImageAlphaScaled(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);

// Rectangles, kept within the target.
void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h);
void FillRectColour(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
void AdjustRectRGB(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg, int32_t db);
void AdjustRectRGBClipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg, int32_t db);
// w x h pixels with the top-left at (x - (w + 1) / 2, y - (h + 1) / 2), colour
// ((r << 5 | g) << 5 | b) cut to 16 bits.
void FillRectCentered(int32_t w, int32_t h, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
// Corner brackets with a dark shadow, kept inside the clip rectangle less one
// pixel at the right and bottom.
void DrawBracketFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
// Lines every dx columns and dy rows inside the target's outer one-pixel border,
// in ((r >> 3), (g >> 3), (b >> 3)).
void DrawGridLines(int32_t dx, int32_t dy, int32_t r, int32_t g, int32_t b);

// The frame of "data\tgas\border.tga" (loaded on first use) around a rectangle.
void DrawBorderFrame(int32_t x, int32_t y, int32_t w, int32_t h);
void FreeBorderImage();

// Covers the destination image with copies of the tile drawn by
// BlitImageScaledPaletteBlend; the tile's first row is its colour table.
void TileImageIntoImage(ImageRecord* destination, const uint16_t* lightBuffer, const ImageRecord* tile,
                        const ImageRecord* tileMask);
// Fills the destination (given the source's size) by nearest sampling of the
// source turned by angle (4096 a turn) and scaled; a scale of 0 draws nothing.
void RotateScaleImage(const ImageRecord* source, ImageRecord* destination, int32_t angle, float scale);

// A new block: the image's pixels with alpha bit 4 in bit 15, followed by a plane
// of 4-bit alpha entries (the even pixel in the high half of each byte); the alpha
// of a pixel is the mask pixel's (r + g + b) / 3. 0 when the mask does not cover the image.
uint16_t* MakeAlphaImage(const ImageRecord* image, const ImageRecord* mask);
// Replaces the image's pixels by MakeAlphaImage's block (freeing the old ones).
void ApplyAlphaMask(ImageRecord* image, const ImageRecord* mask);
