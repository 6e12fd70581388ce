// Sprite animations: one .spt or .S16 file of frames kept whole in memory
// behind an image record's pixels, drawn one frame at a time, scaled and
// centred on a point.
//
// Block layout (little-endian, offsets from the block start): u32 header
// (bits 0..29 frame count, bit 30 paletted frames, bit 31 run-length frames),
// u32 offset per frame; each frame u32 width, u32 height, then w x h X1R5G5B5
// pixels, or their DecodeRle16 stream, or (paletted) u16 colour count c, c
// colours, w x h colour indexes and w x h alpha bytes (0..31). Alpha frames
// made by BuildAnimationVariants hold MakeAlphaImage's form (w x h pixels, then
// a plane of 4-bit alpha entries) and carry SPRITE_FRAME_ALPHA in their width
// word, which no file may use: loaded blocks are checked whole on load, so a
// drawn block is always sound.
//
// State: the drawing switches below are for the program, set by callers
// around their drawing; the scratch buffer for run-length frames lives for
// the program.
#pragma once
#include <cstdint>

#include "image.h"

constexpr uint32_t SPRITE_COUNT_MASK = 0x3FFFFFFFu;
constexpr uint32_t SPRITE_PALETTED = 0x40000000u;
constexpr uint32_t SPRITE_RLE = 0x80000000u;
constexpr uint32_t SPRITE_FRAME_ALPHA = 0x80000000u;
// Frames larger than this on a side are refused.
constexpr uint32_t SPRITE_FRAME_SIDE_LIMIT = 16384;
// A file whose frames hold more pixels than this in all (or whose alpha
// frames would) is refused: 32 MB of 16-bit pixels, far more than any
// animation needs, and small enough that no size computed from it overflows.
constexpr uint32_t SPRITE_BLOCK_PIXEL_LIMIT = 1u << 24;
constexpr int32_t COMPRESSED_OBJECTS_TIMER = 24;

// 1: opaque 16-bit frames are drawn keyed.
extern int32_t gSpriteKeyed;
// Image pixels subtracted, scaled, from the point (0, 0: the frame is centred).
extern int32_t gSpriteAnchorX, gSpriteAnchorY;
// The size in pixels of the frame drawn last.
extern int32_t gSpriteDrawnWidth, gSpriteDrawnHeight;

// Checks a block of size bytes: the header, every offset and frame size, run
// streams that end inside the block and could yield their frame's pixels,
// palette indexes below the colour count, the pixel total within the limit.
// 1 when sound; else 0 with the reason (naming the frame and value) in error.
int32_t CheckAnimationBlock(const uint8_t* block, uint32_t size, char* error, int32_t errorSize);
uint32_t AnimationFrameCount(const void* block);

// Loads the animation file into the record (texture 0): the .S16 of the same
// name wins unless a texture is wanted with hardware 3D; the current
// camouflage is painted in; modes 2 and 3 make alpha frames. A missing or
// empty file is fatal ("Bad Anim Filename\n%s"), so is a damaged one.
void LoadAnimation(const char* name, ImageRecord* image, int32_t asTexture, int32_t mode);
void LoadAnimationPlain(const char* name, ImageRecord* image);

// Draws frame `frame` at (x, y) scaled; mode 0 opaque (keyed while
// gSpriteKeyed), above 0 translucent. Returns 1 when the frame drawn is the
// last one (with a texture and hardware 3D: when frame was at or past the count).
int32_t DrawSpriteFrame(const void* block, int32_t x, int32_t y, int32_t frame, float scale, int32_t mode,
                        int32_t texture);
int32_t DrawSpriteFrame2D(const void* block, int32_t x, int32_t y, int32_t frame, float scale, int32_t mode);

// New blocks replace the one given, which is freed.
// Plain 16-bit frames with the camouflage colour painted into every step-th.
uint8_t* ConvertAnimationFrames(uint8_t* block, const ImageRecord* cammo, const ImageRecord* cammoAlpha,
                                int32_t step);
// In place: every palette colour of every paletted frame.
uint8_t* TintAnimationPalettes(uint8_t* block, const ImageRecord* cammo);
// Mode 2: frame pairs (picture, mask) -> n / 2 alpha frames; mode 3: frame 0
// with each later frame as its mask -> n - 1. Other modes, or too few frames
// for one alpha frame, keep the block.
uint8_t* BuildAnimationVariants(uint8_t* block, int32_t mode);
// 1 when the alpha frames of that mode stay within SPRITE_BLOCK_PIXEL_LIMIT;
// else 0 with the frame that passes it in *frame and the total so far in *pixels.
int32_t CheckAnimationVariants(const uint8_t* block, int32_t mode, uint32_t* frame, uint64_t* pixels);

// A paletted frame as the blits read it.
struct PalettedFrame {
  uint32_t width, height, colourCount;
  const uint8_t* colours;  // colourCount little-endian X1R5G5B5 words
  const uint8_t* indexes;  // width x height
  const uint8_t* alpha;    // width x height, 0..31
  uint16_t key;            // the colour the keyed blit leaves out
};
// Scaled into the w x h box at (x, y) with 8.8 steps, within the clip rectangle.
void BlitPalettedFrameAlpha(const PalettedFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h);
void BlitPalettedFrameKeyed(const PalettedFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h);
