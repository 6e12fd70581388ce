// The 3D device as the rest of the program sees it. Until the hardware path
// exists, hardware 3D is reported unusable and these do nothing.
#pragma once
#include <cstdint>

extern int32_t gHardware3D;
extern int32_t g3DUnavailable;

// Nonzero when a usable hardware 3D driver exists.
int32_t InitDirect3D();
void ShutdownDirect3D();
void ReleaseAllTextures();

// Queues a textured screen rectangle (texture coordinates in texels) at the
// current depth base, clipped to the 2D clip rectangle; NextDepthLayer moves the
// depth base in front. Nothing until the 3D triangle queue exists.
void QueueScreenQuad(int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h, float left, float top, float right,
                     float bottom);
void NextDepthLayer();
