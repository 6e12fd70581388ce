// The hardware 3D layer on OpenGL 3.3 core: the device list the driver probe
// reads, the free texture memory, the texture formats, and the device itself
// (the GL context on the main window, one frame buffer of the mode's size
// with a depth buffer, one shader program, one vertex buffer).
//
// Vertices arrive already on screen: x and y in pixels (y down), z in 0..1,
// rhw unused, diffuse and specular as A8R8G8B8 words, u and v across the
// page. The mapping is orthographic, depth is clamped rather than clipped,
// and the clip rectangle of a run is a scissor, never a viewport (a
// viewport would rescale the screen positions). Triangles wound clockwise
// on the screen are culled while culling is on.
//
// Textures hold 16-bit pages: A1R5G5B5 and R5G6B5 pages treat texel 0 as
// transparent (the colour key), A4R4G4B4 pages carry their own alpha.
//
// State: for the program; the device from OsGfxOpen to OsGfxClose.
#pragma once
#include <cstdint>

// What a device reports of itself, as the probe tests it.
struct OsGfxCaps {
  uint32_t colourModel;     // nonzero for a hardware device
  uint32_t renderDepths;    // OS_GFX_DEPTH_* bits
  uint32_t deviceCaps;      // OS_GFX_CAP_* bits
  uint32_t srcBlendCaps, dstBlendCaps;
  uint32_t zBufferDepths;   // OS_GFX_DEPTH_* bits
  int32_t minTextureWidth, minTextureHeight, maxTextureWidth, maxTextureHeight;
};
constexpr uint32_t OS_GFX_DEPTH_16 = 0x400;
constexpr uint32_t OS_GFX_DEPTH_32 = 0x100;
constexpr uint32_t OS_GFX_CAP_TL_VERTEX = 0x40;

constexpr int32_t OS_GFX_NAME_SIZE = 128;
constexpr int32_t OS_GFX_DESCRIPTION_SIZE = 512;
struct OsGfxDevice {
  uint8_t guid[16];
  char name[OS_GFX_NAME_SIZE];
  char description[OS_GFX_DESCRIPTION_SIZE];
  OsGfxCaps hardware, software;
};

// The devices of this machine, at most max: one "OpenGL" device when an
// OpenGL 3.3 core context can be made on the main window, else none (the
// reason then in OsGfxError). The test list instead while one is set.
int32_t OsGfxListDevices(OsGfxDevice* out, int32_t max);
// Test hook: a fake device list (count >= 0), or the machine's again (-1).
void OsGfxSetTestDevices(const OsGfxDevice* list, int32_t count);

// Free texture memory in bytes. GL has no portable query: the value of
// DOVRAK_TEXTURE_MEMORY, else 64 MiB; a test value while one is set. Works
// without a device.
uint32_t OsGfxFreeTextureMemory();
// Test hook: the free memory to report (>= 0), or the normal answer again (-1).
void OsGfxSetTestTextureMemory(int64_t bytes);

// Texture formats, in the order the device lists them.
constexpr int32_t OS_GFX_FORMAT_1555 = 1;  // A1R5G5B5, texel 0 transparent
constexpr int32_t OS_GFX_FORMAT_565 = 2;   // R5G6B5, texel 0 transparent
constexpr int32_t OS_GFX_FORMAT_4444 = 3;  // A4R4G4B4
// The opaque formats: A1R5G5B5 then R5G6B5, or R5G6B5 first when
// DOVRAK_TEXTURE_FORMATS is "565" (or the test order is set). Returns the count.
int32_t OsGfxTextureFormats(int32_t* out, int32_t max);
// Test hook: the order to report (count >= 0), or the normal one again (-1).
void OsGfxSetTestTextureFormats(const int32_t* formats, int32_t count);

// Makes the device for a w x h picture: the context (made current), the
// frame buffer and its depth buffer, the program and the vertex buffer.
// False with the reason in OsGfxError.
bool OsGfxOpen(int32_t w, int32_t h);
void OsGfxClose();
bool OsGfxIsOpen();
const char* OsGfxError();
// Drops the context as well (the display device going away).
void OsGfxDropContext();
// Makes the device's context current again (after another context, as in
// the benchmarks' baselines, was used on this thread).
void OsGfxMakeCurrent();

// Texture pages: 0 when none could be made. Pixels are w x h 16-bit texels
// in the page's format, rows of w.
uint32_t OsGfxCreateTexture(int32_t w, int32_t h, int32_t format);
void OsGfxUploadTexture(uint32_t texture, int32_t w, int32_t h, int32_t format, const uint16_t* pixels);
void OsGfxDeleteTexture(uint32_t texture);

// The frame: the 2D picture (X1R5G5B5, rows of w) fills the frame buffer and
// the depth buffer is cleared to its far end.
void OsGfxDrawPicture(const uint16_t* pixels, int32_t w, int32_t h);
// Depths 0..65535 (rows of w from the top) written into the depth buffer.
void OsGfxUploadDepth(const uint16_t* depths, int32_t w, int32_t h);

enum OsGfxState : int32_t {
  OS_GFX_DEPTH_TEST,   // 0 / 1
  OS_GFX_DEPTH_FUNC,   // OS_GFX_LESS, OS_GFX_LESS_EQUAL, OS_GFX_EQUAL
  OS_GFX_BLEND,        // 0 / 1: source alpha over the picture
  OS_GFX_WRAP,         // 0 clamp, 1 wrap
  OS_GFX_SPECULAR,     // 0 / 1: the specular colour is added
  OS_GFX_POINT,        // 0 linear, 1 point sampling
  OS_GFX_CULL,         // 0 / 1: clockwise triangles culled
  OS_GFX_COLOUR_KEY,   // 0 / 1: transparent texels discarded
  // 0 / 1: triangles filled as the software rasterizer fills them: corners
  // on whole pixels, each row's span from its edges' crossings in 22.10,
  // the texel and depth stepped along it (u, v: the whole texel plus half,
  // over page size - 1; z: the depth base plus whole steps of 1 / 32768).
  OS_GFX_SOFTWARE_SPANS,
};
constexpr int32_t OS_GFX_LESS = 1, OS_GFX_LESS_EQUAL = 2, OS_GFX_EQUAL = 3;
void OsGfxSetState(OsGfxState state, int32_t value);
// The clip rectangle of the following draws, in screen pixels.
void OsGfxSetClip(int32_t x, int32_t y, int32_t w, int32_t h);
// 0: untextured (white).
void OsGfxBindTexture(uint32_t texture);
// count vertices of 32 bytes into the vertex buffer, for the draws that follow.
void OsGfxUploadVertices(const void* vertices, int32_t count);
void OsGfxDrawTriangles(int32_t firstVertex, int32_t vertexCount);

// The frame buffer shown in the window (scaled and letterboxed) and swapped.
void OsGfxPresent();
// Waits until the device has finished.
void OsGfxFinish();
// The frame buffer as X1R5G5B5, rows of w from the top; false without a device.
bool OsGfxReadPicture(uint16_t* out, int32_t w, int32_t h);
// Where the picture lands in the window (for the pointer): x, y, w, h.
void OsGfxPictureRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h);
// Draw calls since the device was opened (benchmarks).
int64_t OsGfxDrawCount();
