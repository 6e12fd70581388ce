// The 3D device as the display and the 2D drawing use it: device start and
// stop, texture save and restore, the z-mask, the triangle queue's flush and
// its screen quads, and the depth layers of 2D draws. Declared here by its
// users in the platform; render implements it: the depth layers in
// render/depth_layers.cpp, the z-mask in render/z_mask.cpp, the device in
// render/device3d.cpp, the pages in render/texture_pages.cpp, the queue in
// render/triangle_queue.cpp and the atlases in render/sprite_sheets.cpp.
//
// State: for the program; the flags are the display's (platform/display.cpp),
// the depths the depth layers'.
#pragma once
#include <cstdint>

extern int32_t gHardware3D;
extern int32_t g3DUnavailable;
// Depth of the next 2D draw in the triangle queue: PresentFrame sets 0.00001
// for the cursor and 0.95 after it; a mode change sets 0.95; each layer
// lowers it by the step (render/depth_layers.h).
extern float gDepthBase;
extern float gDepthStep;
// Triangles queued this frame; taken over and zeroed by PresentFrame.
extern int32_t gFrameTriangleCount;

// Nonzero when a usable hardware 3D driver exists.
int32_t InitDirect3D();
void CheckTextureMemory();
int32_t QueryDirect3D();
int32_t CreateDirect3DDevice();
void ShutdownDirect3D();
void SaveAllTextures();
void RecreateSavedTextures();
void ReleaseAllTextures();
void ReleaseTexture(int32_t handle);
void FreeSoftwareZBuffer();
void UploadZMask();
void FlushTriangleQueue(int32_t triangleCount);
void ClearZMask();
void ReserveZMaskRect(int32_t x, int32_t y, int32_t w, int32_t h);
void SetZBufferEnabled(int32_t on);
// The z-masked keyed blit of hardware 3D: the plain keyed blit, and the
// image's rectangle reserved in the z-mask.
struct ImageRecord;
void BlitImageKeyedWithZMask(ImageRecord* image, int32_t x, int32_t y);

// Texture creation and queued quads (0: no page made, nothing queued).
// The page size allocated for a texture handle; 0 x 0 for none.
void GetTexturePageSize(int32_t handle, int32_t* width, int32_t* height);
int32_t CreateAlphaTexturePage(const uint16_t* colour, const uint16_t* alpha, int32_t w, int32_t h,
                               int32_t handle);
int32_t CreateSpriteSheetTexture(const void* animation, int32_t kind);
int32_t QueueScreenQuad(int32_t texture, float x, float y, float w, float h, float u0, float v0, float u1,
                        float v1);
int32_t QueueSpriteFrame(int32_t texture, float x, float y, float w, float h, int32_t frame);
int32_t QueueRotatedScreenQuad(int32_t texture, float x, float y, float w, float h, int32_t angle);
int32_t QueueTranslucentGlowQuad(int32_t texture, float x, float y, float w, float h, int32_t r, int32_t g,
                                 int32_t b);

void NextDepthLayer();
void ResetFrameDepth();

// Set when 2D art was changed in place (the map tint), so the 3D drawing
// re-uploads the textures made from it.
extern int32_t gArtChanged;

// Sprite-sheet frame sizes and the one-shot translucency request of the next
// queued rectangle (set by the sprite drawing; any nonzero value asks).
extern int32_t gTranslucentQuadRequest;
int32_t GetSpriteFrameCount(int32_t handle);
int32_t GetSpriteFrameWidth(int32_t handle);
int32_t GetSpriteFrameHeight(int32_t handle);

// Told when the texture-memory check switches hardware 3D off for good, so
// the stored settings forget it too. Implemented by the shell's settings.
void NoteHardware3DSwitchedOff();
