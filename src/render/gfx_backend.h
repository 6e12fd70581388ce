// What the texture pages and the triangle queue ask of the device: the
// OpenGL layer of src/os in the game, a recording device in tests.
//
// State: gGfx3dBackend is for the program; tests set their own and put the
// OpenGL one back.
#pragma once
#include <cstdint>

#include "os/os_gfx3d.h"

struct QueueVertex;

struct Gfx3dBackend {
  bool (*open)(int32_t w, int32_t h);
  void (*close)();
  uint32_t (*createTexture)(int32_t w, int32_t h, int32_t format);
  void (*uploadTexture)(uint32_t texture, int32_t w, int32_t h, int32_t format, const uint16_t* pixels);
  void (*deleteTexture)(uint32_t texture);
  void (*uploadDepth)(const uint16_t* depths, int32_t w, int32_t h);
  void (*setState)(OsGfxState state, int32_t value);
  void (*setClip)(int32_t x, int32_t y, int32_t w, int32_t h);
  void (*bindTexture)(uint32_t texture);
  void (*uploadVertices)(const QueueVertex* vertices, int32_t count);
  void (*drawTriangles)(int32_t firstVertex, int32_t vertexCount);
};

extern const Gfx3dBackend gOpenGlBackend;
extern const Gfx3dBackend* gGfx3dBackend;
