/*
 * Reports no usable 3D driver; shutdown and texture release do nothing.
 */
#include "render/render_services.h"

int32_t gHardware3D;
int32_t g3DUnavailable;

int32_t InitDirect3D() { return 0; }
void ShutdownDirect3D() {}
void ReleaseAllTextures() {}
float gCameraZoom = 1.0f;
