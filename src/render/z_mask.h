// The z-mask: a screen-sized image of 16-bit depths that 2D drawing stamps
// while hardware 3D is queued, so that the queued 3D, drawn at present time
// over the copied back buffer, appears behind the interface and sorts against
// world sprites. At present time the mask is copied into the device's depth
// buffer, the queue is drawn with depth testing, and the mask is cleared.
//
// Values: 0xFFFF nothing 2D (every queued triangle may draw); 0x0001 the
// interface (hides everything but the cursor); a world sprite stamps the
// current depth base (trunc(gDepthBase x 65535), held to 1..0xFFFF).
//
// Without hardware 3D, or without a device depth buffer, there is no mask and
// every stamping blit is its plain 2D blit.
//
// State: the mask lives from CreateZBuffer (the 3D device's set-up) to
// FreeZMask (its shutdown); the stamping cursor only inside a bracket.
#pragma once
#include <cstdint>

#include "platform/device3d.h"
#include "platform/graphics/image.h"

constexpr uint16_t ZMASK_CLEAR = 0xFFFF;
constexpr uint16_t ZMASK_INTERFACE = 0x0001;

extern int32_t gHasZBuffer;   // 1 while the device has a depth buffer for the mask
extern uint16_t* gZMask;       // gZMaskWidth x gZMaskHeight, row stride gZMaskWidth
extern int32_t gZMaskWidth, gZMaskHeight;
extern uint16_t* gZMaskTarget;  // gZMask while a stamping bracket is open, else null
extern uint16_t* gZMaskRow;     // the stamping cursor: where stamps go, null when they do not
extern int32_t gZMaskPitch;     // row length of the cursor, in values

// The device side the mask needs, declared here and implemented by the 3D
// device: a depth buffer of the screen's size (1 made, 0 none), and the copy of
// the mask into it.
int32_t DeviceCreateDepthBuffer(int32_t width, int32_t height);
void DeviceUploadDepth(const uint16_t* mask, int32_t width, int32_t height);

// Called by the 3D device's set-up before the device exists: asks for the
// depth buffer and, when there is one, (re)makes the mask at screen size.
void CreateZBuffer();
// Makes the mask at the given size, filled with ZMASK_CLEAR (CreateZBuffer's second half).
void AllocateZMask(int32_t width, int32_t height);
void FreeZMask();

// A stamping bracket; nested opens do nothing, so an inner blit never moves
// the cursor of the caller that opened it. Stamps go only with hardware 3D and a mask.
void BeginZMaskDrawing();
void EndZMaskDrawing();

// The stamping blits (the opaque and keyed ones set the image's last drawn
// position; the world-sprite ones too):
// opaque, clipped to the render target, stamped ZMASK_INTERFACE.
void BlitImageWithZMask(ImageRecord* image, int32_t x, int32_t y);
// The border frame (data\tgas\border.tga, 32 x 32) around (x, y, w, h), each
// non-key pixel stamped ZMASK_INTERFACE. Nothing when the picture is smaller.
void DrawBorderBoxWithZMask(int32_t x, int32_t y, int32_t w, int32_t h);
// A world sprite scaled to w x h (20.12 steps), clipped to gClipRect, the
// source's top bit cleared before the key test, stamped with the depth base.
void BlitImageScaledWithDepth(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h);
// The same with 8.8 steps and each channel moved by (dr, dg, db), held to 0..31.
void BlitImageScaledTintedWithDepth(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr,
                                    int32_t dg, int32_t db);
// The stamp of a world sprite at the current depth base.
uint16_t DepthBaseStamp();
// (ClearZMask, UploadZMask, ReserveZMaskRect and BlitImageKeyedWithZMask are
// declared for the platform in platform/device3d.h.)
