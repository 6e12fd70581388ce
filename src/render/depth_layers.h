// Depth layers: the falling depth base that puts later drawing in front of
// earlier drawing, and the software rasterizer's 16-bit depth buffer.
//
// Every drawn model, world object, sprite frame and alpha blit calls
// NextDepthLayer afterwards. With hardware 3D the base runs from 0.95 down in
// steps of 0.002375 (the queue's z, 0 nearest); in software from 32685.08 in
// steps of 81.9175 on the 0..32767 scale of gSoftwareZBuffer, with a separate
// integer copy that the rasterizer adds to each face's z. A frame takes at
// most DEPTH_LAYER_LIMIT layers: after that every further layer shares the
// last one, so the base never reaches the interface's and the cursor's
// depths (hardware) nor goes negative (software).
//
// State: gDepthBase and gDepthStep are declared for the platform in
// platform/device3d.h; everything is for the program and set again every
// frame by ResetFrameDepth. The software buffer lives from the first layered
// software frame until layering is switched off or the display is released.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

constexpr float HARDWARE_DEPTH_BASE = 0.95f;
constexpr float HARDWARE_DEPTH_STEP = 0.002375f;
constexpr float SOFTWARE_DEPTH_BASE = 32685.08f;
constexpr float SOFTWARE_DEPTH_STEP = 81.9175f;
// What the software buffer holds before anything is drawn: the farthest depth.
constexpr int16_t SOFTWARE_DEPTH_FAR = 0x7FFF;
// The layers one frame may take; the software integer copy of the last is 49.
constexpr int32_t DEPTH_LAYER_LIMIT = 398;

extern int32_t gDepthBaseInt;     // integer copy of the base for the software rasterizer
extern int32_t gZBufferEnabled;   // depth layering on (missions) or off (menus, video)
// The software depth buffer: one value per pixel of gSoftTarget, row length
// gSoftwareZBufferWidth; smaller is nearer. Null while layering is off.
extern int16_t* gSoftwareZBuffer;
extern int32_t gSoftwareZBufferWidth;
extern int32_t gSoftwareZBufferHeight;
// Layers taken this frame, and layers that had to share the last one (the
// debug display shows both).
extern int32_t gDepthLayersTaken;
extern int32_t gDepthLayersShared;

void SetDepthBase(float base);
void SetDepthStep(float step);
// Declared for the platform in platform/device3d.h: NextDepthLayer;
// ResetFrameDepth (every present: with layering off it frees the software
// buffer; with hardware 3D it starts the base at 0.95; in software it makes
// the buffer at the software target's size (render/soft_target.h) when it is
// absent or of another size, fills it with SOFTWARE_DEPTH_FAR and starts the
// base at 32685.08); FreeSoftwareZBuffer; SetZBufferEnabled.
