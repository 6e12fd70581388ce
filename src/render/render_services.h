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

// The zoom of the terrain view (screen pixels per world unit), 1.0 at start;
// read by the positional sound.
extern float gCameraZoom;
