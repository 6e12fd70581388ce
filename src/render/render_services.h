// The 3D device, texture pages and triangle queue as the rest of the program
// sees them. Until the hardware path exists, hardware 3D is reported unusable:
// with gHardware3D at 0 none of these is reached from play, and the texture
// and queue calls only record what they were asked so tests can look.
//
// State: for the program; the recorded calls are cleared by ResetRenderRecorder.
#pragma once
#include <cstdint>

extern int32_t gHardware3D;
extern int32_t g3DUnavailable;
// Depth of the next 2D draw in the triangle queue: PresentFrame sets 0.00001
// for the cursor and 0.95 after it; a mode change sets 0.95.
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

// Texture creation and queued quads: 0 until the hardware path exists.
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

// How many texture and queue calls were made since the last reset (tests).
struct RenderRecorder {
  int32_t alphaPages, spriteSheets, screenQuads, spriteFrames, rotatedQuads, glowQuads;
};
extern RenderRecorder gRenderRecorder;
void ResetRenderRecorder();

// Frees every light of the light table (owned by render/lights.h).
void ClearLightTable();

// Set when 2D art was changed in place (the map tint), so the 3D drawing
// re-uploads the textures made from it.
extern int32_t gArtChanged;

// Sprite-sheet frame sizes and the one-shot translucency request of the next
// queued rectangle (set by the sprite drawing): 0 until the hardware path exists.
extern int32_t gTranslucentQuadRequest;
int32_t GetSpriteFrameCount(int32_t handle);
int32_t GetSpriteFrameWidth(int32_t handle);
int32_t GetSpriteFrameHeight(int32_t handle);

// ---- What the mission file's model lines hand the model store. Stand-ins
// until the model readers exist: the pending values are plain globals (the
// parser sets them around one CreateResource and puts them back to 0), the
// slot setters record the last call so tests can look.
extern float gPendingShadowBelowGround;  // 3DFILE's fourth value
extern int32_t gPendingChildModel;       // 1 while a 3DCHILD model loads
// The eight 3DFILE values after the load parameter: light type, light colour
// (red, green, blue), light divisors (three) and the shadow image.
struct ModelLineValues {
  int32_t lightType;
  float lightColour[3];
  float lightDivisors[3];
  int32_t shadowImage;
};
void SetModelLineValues(int32_t slot, const ModelLineValues& values);
void SetModelShadowTolerance(int32_t slot, float tolerance);
// ACTION's sixth value.
void SetModelActionValue(int32_t slot, int32_t value);
void SetModelTweenSteps(int32_t slot, int32_t steps);
// The key frames of the model file's animation for the slot's mesh (read, or
// copied when the slot holds its own); a handle, 0 none.
uint32_t LoadModelKeyframes(const char* file, int32_t slot, int32_t frameCount);
struct ModelLineRecorder {
  int32_t lineValuesSlot, toleranceSlot, actionSlot, tweenSlot, keyframeCalls;
  ModelLineValues lineValues;
  float tolerance;
  int32_t actionValue, tweenSteps;
};
extern ModelLineRecorder gModelLineRecorder;
