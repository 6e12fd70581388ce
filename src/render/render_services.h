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

// Renderer state and calls of the display's mode changes and presents.
// Depth base of the next 2D-over-3D drawing; the cursor lies at 0.00001.
extern float gDepthBase;
// Vertices queued for this frame; PresentFrame takes the count and zeroes it.
extern int32_t gTriangleQueueCount;
// Marks hardware 3D unusable when the device lacks texture memory.
void CheckTextureMemory();
int32_t QueryDirect3D();
int32_t CreateDirect3DDevice();
void SaveAllTextures();
void RecreateSavedTextures();
void ResetFrameDepth();
void UploadZMask();
void FlushTriangleQueue(int32_t count);
void ClearZMask();
void FreeSoftwareZBuffer();
