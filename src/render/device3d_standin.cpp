// Stand-in for the 3D device until the hardware path exists: no driver is
// found, the device calls do nothing, there is no device depth buffer for
// the z-mask, and texture and queue calls count themselves and answer 0.
#include "platform/device3d.h"
#include "platform/image.h"
#include "render/device3d_standin.h"
#include "render/z_mask.h"

RenderRecorder gRenderRecorder;

int32_t InitDirect3D() { return 0; }
void CheckTextureMemory() {}
int32_t QueryDirect3D() { return 1; }
int32_t CreateDirect3DDevice() {
  CreateZBuffer();
  return 1;
}
void ShutdownDirect3D() { FreeZMask(); }
void SaveAllTextures() {}
void RecreateSavedTextures() {}
void ReleaseAllTextures() {}
void ReleaseTexture(int32_t) {}
void FlushTriangleQueue(int32_t) {}

int32_t DeviceCreateDepthBuffer(int32_t, int32_t) { return 0; }
void DeviceUploadDepth(const uint16_t*, int32_t, int32_t) {}

int32_t CreateAlphaTexturePage(const uint16_t*, const uint16_t*, int32_t, int32_t, int32_t) {
  ++gRenderRecorder.alphaPages;
  return 0;
}
int32_t CreateSpriteSheetTexture(const void*, int32_t) {
  ++gRenderRecorder.spriteSheets;
  return 0;
}
int32_t QueueScreenQuad(int32_t, float, float, float, float, float, float, float, float) {
  ++gRenderRecorder.screenQuads;
  return 0;
}
int32_t QueueSpriteFrame(int32_t, float, float, float, float, int32_t) {
  ++gRenderRecorder.spriteFrames;
  return 0;
}
int32_t QueueRotatedScreenQuad(int32_t, float, float, float, float, int32_t) {
  ++gRenderRecorder.rotatedQuads;
  return 0;
}
int32_t QueueTranslucentGlowQuad(int32_t, float, float, float, float, int32_t, int32_t, int32_t) {
  ++gRenderRecorder.glowQuads;
  return 0;
}

void ResetRenderRecorder() { gRenderRecorder = RenderRecorder{}; }

int32_t GetSpriteFrameCount(int32_t) { return 0; }
int32_t GetSpriteFrameWidth(int32_t) { return 0; }
int32_t GetSpriteFrameHeight(int32_t) { return 0; }

void GetTexturePageSize(int32_t, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
}
