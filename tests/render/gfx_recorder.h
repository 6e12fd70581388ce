// A recording 3D device for tests: every texture, state, clip, bind and draw
// call in order, textures numbered from 1 with their last upload kept. Set
// it with the RecordingDevice scope; the OpenGL device comes back after.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "render/gfx_backend.h"
#include "render/triangle_queue.h"

enum GfxCallKind : int32_t { GFX_STATE, GFX_CLIP, GFX_BIND, GFX_DRAW, GFX_UPLOAD_VERTICES, GFX_DEPTH };

struct GfxCall {
  GfxCallKind kind;
  int32_t a, b, c, d;  // state: a state, b value; clip: x, y, w, h; bind: a texture; draw: first, count
};

struct GfxRecord {
  std::vector<GfxCall> calls;
  std::map<uint32_t, std::vector<uint16_t>> textures;  // live textures and their last upload
  std::map<uint32_t, int32_t> formats;
  uint32_t next = 1;
  int32_t opens = 0, closes = 0;
  bool failOpen = false;
  std::vector<QueueVertex> vertices;

  std::vector<GfxCall> Draws() const {
    std::vector<GfxCall> out;
    for (const GfxCall& c : calls)
      if (c.kind == GFX_DRAW) out.push_back(c);
    return out;
  }
  // The last value set for a state before call index end.
  int32_t StateBefore(size_t end, OsGfxState s) const {
    int32_t v = -1;
    for (size_t i = 0; i < end && i < calls.size(); ++i)
      if (calls[i].kind == GFX_STATE && calls[i].a == s) v = calls[i].b;
    return v;
  }
  size_t IndexOfDraw(size_t n) const {
    size_t seen = 0;
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == GFX_DRAW && seen++ == n) return i;
    return calls.size();
  }
};

inline GfxRecord& Gfx() {
  static GfxRecord r;
  return r;
}

inline const Gfx3dBackend kRecordingBackend = {
    [](int32_t, int32_t) {
      ++Gfx().opens;
      return !Gfx().failOpen;
    },
    [] { ++Gfx().closes; },
    [](int32_t w, int32_t h, int32_t format) {
      uint32_t t = Gfx().next++;
      Gfx().textures[t] = std::vector<uint16_t>(static_cast<size_t>(w) * h, 0);
      Gfx().formats[t] = format;
      return t;
    },
    [](uint32_t t, int32_t w, int32_t h, int32_t, const uint16_t* pixels) {
      Gfx().textures[t].assign(pixels, pixels + static_cast<size_t>(w) * h);
    },
    [](uint32_t t) {
      Gfx().textures.erase(t);
      Gfx().formats.erase(t);
    },
    [](const uint16_t*, int32_t w, int32_t h) { Gfx().calls.push_back({GFX_DEPTH, w, h, 0, 0}); },
    [](OsGfxState s, int32_t v) { Gfx().calls.push_back({GFX_STATE, s, v, 0, 0}); },
    [](int32_t x, int32_t y, int32_t w, int32_t h) { Gfx().calls.push_back({GFX_CLIP, x, y, w, h}); },
    [](uint32_t t) { Gfx().calls.push_back({GFX_BIND, static_cast<int32_t>(t), 0, 0, 0}); },
    [](const QueueVertex* v, int32_t n) {
      Gfx().vertices.assign(v, v + n);
      Gfx().calls.push_back({GFX_UPLOAD_VERTICES, n, 0, 0, 0});
    },
    [](int32_t first, int32_t count) { Gfx().calls.push_back({GFX_DRAW, first, count, 0, 0}); },
};

// While it lives the recording device is the device, hardware 3D is on and
// the tables start empty; it leaves them empty.
class RecordingDevice {
 public:
  RecordingDevice();
  ~RecordingDevice();
};
