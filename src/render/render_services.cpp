#include "render/render_services.h"

int32_t gHardware3D;
int32_t g3DUnavailable;

int32_t InitDirect3D() { return 0; }
void ShutdownDirect3D() {}
void ReleaseAllTextures() {}

float gDepthBase = 0.95f;
int32_t gTriangleQueueCount;

// No hardware path yet: every mode change finds 3D unusable.
void CheckTextureMemory() {
  gHardware3D = 0;
  g3DUnavailable = 1;
}
int32_t QueryDirect3D() { return 0; }
int32_t CreateDirect3DDevice() { return 0; }
void SaveAllTextures() {}
void RecreateSavedTextures() {}
void ResetFrameDepth() { gDepthBase = 0.95f; }
void UploadZMask() {}
void FlushTriangleQueue(int32_t) {}
void ClearZMask() {}
void FreeSoftwareZBuffer() {}
