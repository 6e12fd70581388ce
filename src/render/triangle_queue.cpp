/*
 * Collects a frame's textured triangles in fixed arrays and hands them to the device in two
 * passes. Each append checks for room, writes three vertices at gFrameTriangleCount * 3, stores
 * texture, flags and the current clip rectangle, then raises the count. Model faces take two
 * steps: SetQueueVertexColours colours the slot at the count, and QueueTriangle adds the positions
 * and claims it. FlushTriangleQueue uploads the vertices once and draws neighbouring triangles of
 * equal state as one run; it leaves the count to ResetTriangleQueue.
 */
#include "render/triangle_queue.h"

#include <climits>
#include <cstring>

#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "render/gfx_backend.h"
#include "render/model_draw.h"
#include "render/texture_pages.h"
#include "render/z_mask.h"

// Triangle t owns vertices t * 3 to t * 3 + 2 and entry t of the three arrays below, so the four
// must stay in step.
QueueVertex gQueueVertices[QUEUE_TRIANGLES * 3];
int32_t gQueueTextures[QUEUE_TRIANGLES];
uint32_t gQueueFlags[QUEUE_TRIANGLES];
int32_t gQueueClips[QUEUE_TRIANGLES][4];
int32_t gGlowCount;
int32_t gScreenFlashStrength;
int32_t gNightTint;
int32_t gNightGlows;

namespace {

constexpr float kColourFull = 280.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// Truncates rather than rounds and holds the result to 0..255: 0.15 gives 38.25 and so 38, and a
// negative alpha becomes 0.
int32_t Byte(float f) {
  const int32_t v = static_cast<int32_t>(f * 255.0f);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The array writes have no check of their own, so room is tested first. With 16383 triangles
// queued one more fits, a pair does not.
bool Fits(int32_t triangles) { return gFrameTriangleCount + triangles <= QUEUE_TRIANGLES; }

// The triangle's texture index, flags and the clip rectangle as it stands.
void Finish(int32_t t, int32_t texture, uint32_t flags) {
  gQueueTextures[t] = texture;
  gQueueFlags[t] = flags;
  // Copied now because gClipRect may change before the flush, which draws each triangle under the
  // rectangle it was queued with.
  gQueueClips[t][0] = gClipRect.left;
  gQueueClips[t][1] = gClipRect.top;
  gQueueClips[t][2] = gClipRect.right;
  gQueueClips[t][3] = gClipRect.bottom;
}

QueueVertex Corner(float x, float y, float z, uint32_t diffuse, uint32_t specular, float u, float v) {
  return QueueVertex{x, y, z, 1.0f, diffuse, specular, u, v};
}

// Page size - 1, the divisor of texture coordinates; 1 without a page.
void PageDivisors(int32_t index, float* du, float* dv) {
  *du = *dv = 1.0f;
  const TextureRecord* r = LiveTexture(index + 1);
  if (!r) return;
  // A page one texel wide keeps the divisor 1, as size - 1 would be zero. On a 256-wide page texel
  // 255 maps to 255 / 255 = 1.0.
  if (r->pageWidth > 1) *du = static_cast<float>(r->pageWidth - 1);
  if (r->pageHeight > 1) *dv = static_cast<float>(r->pageHeight - 1);
}

// A translucent rectangle is asked for by any nonzero request: the sprite
// drawing sets 1 for its translucent modes, and those should show translucent.
bool TakeTranslucentRequestNow() {
  const bool on = gTranslucentQuadRequest != 0;
  gTranslucentQuadRequest = 0;
  return on;
}

// The night factors give bytes 102, 153 and 229, the same that NightTinted leaves of full
// channels.
uint32_t QuadDiffuse(float alpha) {
  if (gNightTint) return Argb(Byte(alpha), Byte(0.4f), Byte(0.6f), Byte(0.9f));
  return Argb(Byte(alpha), 255, 255, 255);
}

// Two triangles of a screen rectangle, wound counter-clockwise on the screen.
void PutQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, uint32_t diffuse,
             int32_t texture, uint32_t flags) {
  // The caller must have checked room for two triangles. They share the diagonal from top left to
  // bottom right, so v[0] and v[2] come again as v[3] and v[4].
  const int32_t t = gFrameTriangleCount;
  QueueVertex* v = gQueueVertices + t * 3;
  const float z = gDepthBase;
  v[0] = Corner(x, y, z, diffuse, 0, u0, v0);
  v[1] = Corner(x, y + h, z, diffuse, 0, u0, v1);
  v[2] = Corner(x + w, y + h, z, diffuse, 0, u1, v1);
  v[3] = Corner(x, y, z, diffuse, 0, u0, v0);
  v[4] = Corner(x + w, y + h, z, diffuse, 0, u1, v1);
  v[5] = Corner(x + w, y, z, diffuse, 0, u1, v0);
  Finish(t, texture, flags);
  Finish(t + 1, texture, flags);
  gFrameTriangleCount += 2;
}

// One glow triangle in the manner of a polygon append: texels with the half
// texel, colours by the colour rule.
struct GlowCorner {
  float x, y;
  int32_t u, v;
  int32_t r, g, b;
};

void PutGlowTriangle(const GlowCorner c[3], int32_t texture, uint16_t polyFlags) {
  if (!Fits(1)) return;
  float du, dv;
  PageDivisors(texture, &du, &dv);
  // The additive flag wins over the screen flash: the alpha byte is 38 for additive, 204 during a
  // flash and 102 otherwise.
  const float alpha = (polyFlags & POLY_ADDITIVE) ? 0.15f : gScreenFlashStrength ? 0.8f : 0.4f;
  const int32_t a = Byte(alpha);
  const int32_t t = gFrameTriangleCount;
  for (int32_t k = 0; k < 3; ++k) {
    int32_t dr, sr, dg, sg, db, sb;
    QueueColourOfValue(0, static_cast<float>(c[k].r), &dr, &sr);
    QueueColourOfValue(1, static_cast<float>(c[k].g), &dg, &sg);
    QueueColourOfValue(2, static_cast<float>(c[k].b), &db, &sb);
    gQueueVertices[t * 3 + k] =
        Corner(c[k].x, c[k].y, gDepthBase, Argb(a, dr, dg, db), Argb(0, sr, sg, sb),
               texture >= 0 ? (static_cast<float>(c[k].u) + 0.5f) / du : 0.0f,
               texture >= 0 ? (static_cast<float>(c[k].v) + 0.5f) / dv : 0.0f);
  }
  // The mode also picks the pass: during a flash the triangle is drawn in the first, otherwise in
  // the second.
  uint32_t flags = gScreenFlashStrength ? QUEUE_MODE_TRANSLUCENT : QUEUE_MODE_GLOW;
  if (polyFlags & POLY_POINT_SAMPLED) flags |= QUEUE_POINT_SAMPLED;
  Finish(t, texture, flags);
  ++gFrameTriangleCount;
}

// Builds a fan of four triangles about the rectangle's centre, with the corners at a quarter of
// the centre's colour so the light fades outward. gDepthBase is borrowed for this and put back,
// since other queue calls place their triangles by it.
int32_t QueueGlow(int32_t texture, float fx, float fy, float fw, float fh, int32_t r, int32_t g, int32_t b,
                  uint16_t dayFlags) {
  const float savedDepth = gDepthBase;
  // Each glow lies 0.000005 nearer than the one before, so a later one passes the depth test over
  // it: the third, with gGlowCount at 2, is at 0.00029.
  gDepthBase = 0.0003f - static_cast<float>(gGlowCount) * 0.000005f;
  int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
  int32_t w = static_cast<int32_t>(fw), h = static_cast<int32_t>(fh);
  uint16_t flags = dayFlags;
  int32_t scale = 64;
  // At night the caller's flags are replaced, so the additive and translucent forms come out
  // alike.
  if (gNightGlows) {
    flags = POLY_TRANSLUCENT;
    scale = 84;
    // The shift needs the old size, so it comes before the doubling and keeps the centre: x 100
    // and w 20 become 90 and 40, still centred on 110.
    x -= w / 2, y -= h / 2, w *= 2, h *= 2;
  }
  const TextureRecord* page = LiveTexture(texture);
  // Without a live page the index is -1 and the texel values below go unused, as PutGlowTriangle
  // then writes zero coordinates.
  const int32_t index = page ? texture - 1 : -1;
  const int32_t W = page ? page->sourceWidth : 0, H = page ? page->sourceHeight : 0;
  const int32_t cr = r * scale, cg = g * scale, cb = b * scale;
  const float left = static_cast<float>(x), right = static_cast<float>(x + w);
  const float top = static_cast<float>(y), bottom = static_cast<float>(y + h);
  const GlowCorner centre = {static_cast<float>(x + w / 2), static_cast<float>(y + h / 2), W / 2, H / 2, cr, cg, cb};
  const GlowCorner tl = {left, top, 0, 0, cr / 4, cg / 4, cb / 4};
  const GlowCorner tr = {right, top, W - 1, 0, cr / 4, cg / 4, cb / 4};
  const GlowCorner bl = {left, bottom, 0, H - 1, cr / 4, cg / 4, cb / 4};
  const GlowCorner br = {right, bottom, W - 1, H - 1, cr / 4, cg / 4, cb / 4};
  const GlowCorner tris[4][3] = {{centre, tr, tl}, {centre, br, tr}, {centre, bl, br}, {centre, tl, bl}};
  for (const auto& tri : tris) PutGlowTriangle(tri, index, flags);
  ++gGlowCount;
  gDepthBase = savedDepth;
  return 1;
}

// The flush's current state; it carries over from the first pass into the second.
struct FlushState {
  // The last values sent to the device; DrawRun compares against them to skip state calls that
  // would change nothing.
  int32_t clip[4];
  int32_t texture;
  int32_t point;
  int32_t mode;
  int32_t spans;  // the device starts each frame without them
};

bool SameRun(int32_t a, int32_t b) {
  return gQueueFlags[a] == gQueueFlags[b] && gQueueTextures[a] == gQueueTextures[b] &&
         std::memcmp(gQueueClips[a], gQueueClips[b], sizeof gQueueClips[a]) == 0;
}

void SetModeStates(const Gfx3dBackend& b, int32_t mode) {
  if (mode == 4) {
    // The equal test draws only where the stored depth matches, which lays this mode over a
    // surface already drawn at the same depth.
    b.setState(OS_GFX_WRAP, 1);
    b.setState(OS_GFX_SPECULAR, 0);
    b.setState(OS_GFX_DEPTH_FUNC, OS_GFX_EQUAL);
  } else if (mode == 2 || mode == 3 || mode == 5) {
    // Less-or-equal admits a triangle at the depth already stored, which the strict test in the
    // last branch rejects.
    b.setState(OS_GFX_WRAP, 0);
    b.setState(OS_GFX_SPECULAR, 1);
    b.setState(OS_GFX_DEPTH_FUNC, OS_GFX_LESS_EQUAL);
  } else {
    b.setState(OS_GFX_WRAP, 0);
    b.setState(OS_GFX_SPECULAR, 1);
    if (gHasZBuffer) b.setState(OS_GFX_DEPTH_TEST, 1);
    b.setState(OS_GFX_DEPTH_FUNC, OS_GFX_LESS);
  }
}

// Each run gets its own mode's states whenever the mode changes, so a
// second shadow run keeps its own depth test too.
void DrawRun(const Gfx3dBackend& b, FlushState& s, int32_t i, int32_t n) {
  const int32_t* clip = gQueueClips[i];
  if (std::memcmp(clip, s.clip, sizeof s.clip) != 0) {
    // The queue holds edges but the device call takes a size: {10, 20, 110, 70} becomes a clip at
    // 10, 20 of 100 by 50.
    b.setClip(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
    std::memcpy(s.clip, clip, sizeof s.clip);
  }
  b.setState(OS_GFX_BLEND, 1);
  const int32_t mode = static_cast<int32_t>(gQueueFlags[i] & QUEUE_MODE_MASK);
  if (mode != s.mode) {
    SetModeStates(b, mode);
    s.mode = mode;
  }
  if (gQueueTextures[i] != s.texture) {
    // The page is looked up at the flush, not when queued; without a live record texture 0 is
    // bound.
    const TextureRecord* r = gQueueTextures[i] >= 0 ? LiveTexture(gQueueTextures[i] + 1) : nullptr;
    b.bindTexture(r ? r->texture : 0);
    s.texture = gQueueTextures[i];
  }
  const int32_t point = (gQueueFlags[i] & QUEUE_POINT_SAMPLED) ? 1 : 0;
  if (point != s.point) {
    b.setState(OS_GFX_POINT, point);
    s.point = point;
  }
  const int32_t spans = (gQueueFlags[i] & QUEUE_SOFTWARE_SPANS) ? 1 : 0;
  if (spans != s.spans) {
    b.setState(OS_GFX_SOFTWARE_SPANS, spans);
    s.spans = spans;
  }
  b.drawTriangles(i * 3, n * 3);
}

// Draws one pass's triangles in queue order and steps over the others. For modes 0, 0, 5, 0 with
// equal texture and clip, the first pass draws triangles 0 and 1 together, then 3; the second
// draws 2.
void FlushPass(const Gfx3dBackend& b, FlushState& s, int32_t triangles, bool second) {
  int32_t i = 0;
  while (i < triangles) {
    const uint32_t mode = gQueueFlags[i] & QUEUE_MODE_MASK;
    const bool late = mode == 3 || mode == QUEUE_MODE_GLOW;
    if (late != second) {
      ++i;
      continue;
    }
    // SameRun demands equal flags, so a run begun in this pass holds no triangle of the other.
    int32_t n = 1;
    while (i + n < triangles && SameRun(i, i + n)) ++n;
    DrawRun(b, s, i, n);
    i += n;
  }
}

}  // namespace

// Light beyond full goes into specular at two thirds: 1.5 gives diffuse 255 and specular 85, while
// 0.5 gives 127 and 0.
void QueueColourChannel(float c, int32_t* diffuse, int32_t* specular) {
  if (c > 1.0f) {
    *diffuse = 255;
    // Held to its byte: colours above 2.5 times full would overflow it.
    const int32_t s = static_cast<int32_t>((c - 1.0f) * (2.0f / 3.0f) * 255.0f);
    *specular = s > 255 ? 255 : s;
  } else if (c < 0.0f) {
    *diffuse = 0;
    *specular = 0;
  } else {
    *diffuse = static_cast<int32_t>(c * 255.0f);
    *specular = 0;
  }
}

namespace {

// The night tint's loss is taken from the exact decimal, so full red keeps
// 0.4 (102) rather than a float's 0.39999998 (101).
float NightTinted(float c, int32_t channel) {
  // The result may fall below zero, which QueueColourChannel turns into 0: a red of 0.4 becomes
  // -0.2 and so has no red left.
  if (!gNightTint) return c;
  return static_cast<float>(static_cast<double>(c) - (channel == 0 ? 0.6 : channel == 1 ? 0.4 : 0.1));
}

}  // namespace

void QueueColourOfValue(int32_t channel, float v, int32_t* diffuse, int32_t* specular) {
  QueueColourChannel(NightTinted(v / kColourFull, channel), diffuse, specular);
}

// Fills the slot at the count without claiming it, so the matching QueueTriangle must come next;
// another append in between would take the slot. When the queue is full nothing is written, and
// that QueueTriangle refuses too.
void SetQueueVertexColours(uint32_t brightnessCode, float alpha, const int32_t red[3], const int32_t green[3],
                           const int32_t blue[3]) {
  if (gFrameTriangleCount >= QUEUE_TRIANGLES) return;
  float offset = 0.0f;
  if (brightnessCode != 0) {
    // Amounts go in steps of 20 / 256: code 3 darkens by 0.234375 and code 11 brightens by as
    // much. By day a full 280 under code 3 becomes 0.765625, diffuse 195.
    const float amount = static_cast<float>(brightnessCode & 7) * 2.0f * 10.0f / 256.0f;
    offset = (brightnessCode & 8) ? amount : -amount;
  }
  const int32_t a = Byte(alpha);
  QueueVertex* v = gQueueVertices + gFrameTriangleCount * 3;
  for (int32_t k = 0; k < 3; ++k) {
    int32_t d[3], s[3];
    const int32_t values[3] = {red[k], green[k], blue[k]};
    for (int32_t ch = 0; ch < 3; ++ch) {
      QueueColourChannel(NightTinted(static_cast<float>(values[ch]) / kColourFull + offset, ch), &d[ch], &s[ch]);
    }
    v[k].diffuse = Argb(a, d[0], d[1], d[2]);
    v[k].specular = Argb(0, s[0], s[1], s[2]);
  }
}

int32_t QueueTriangle(const QueueVertex corners[3], int32_t textureIndex, uint32_t flags) {
  if (!Fits(1)) return 0;
  const int32_t t = gFrameTriangleCount;
  for (int32_t k = 0; k < 3; ++k) {
    // Diffuse and specular stay untouched, as they hold what SetQueueVertexColours put in this
    // slot; the colours and rhw in corners are ignored.
    QueueVertex& v = gQueueVertices[t * 3 + k];
    v.x = corners[k].x, v.y = corners[k].y, v.z = corners[k].z, v.rhw = 1.0f;
    v.u = corners[k].u, v.v = corners[k].v;
  }
  Finish(t, textureIndex, flags);
  ++gFrameTriangleCount;
  return 1;
}

int32_t QueuePolygon(const PolygonRecord* polygon, int32_t shade, const ImageRecord* image) {
  if (polygon == nullptr || !Fits(1)) return 0;
  int32_t texture = -1;
  if (polygon->textureKey != 0 && polygon->textured != 0) {
    // The polygon's own image carries its page; any other key is looked up.
    texture = image && image->texture > 0 ? image->texture - 1 : FindTextureByKey(polygon->textureKey);
  }
  float du, dv;
  PageDivisors(texture, &du, &dv);
  // Lower shades are more opaque: -14 gives 0.66 and alpha 168, -2 gives 0.18 and alpha 45.
  const int32_t a = Byte(0.1f - static_cast<float>(shade) * 0.04f);
  const uint32_t diffuse = Argb(a, 0x3F, 0x3F, 0x3F);
  const int32_t t = gFrameTriangleCount;
  for (int32_t k = 0; k < 3; ++k) {
    // Screen z 16384 lands 0.5 beyond gDepthBase. The half texel aims at texel centres.
    gQueueVertices[t * 3 + k] =
        Corner(polygon->screenX[k], polygon->screenY[k], polygon->screenZ[k] / 32768.0f + gDepthBase, diffuse, 0,
               texture >= 0 ? (static_cast<float>(polygon->u[k]) + 0.5f) / du : 0.0f,
               texture >= 0 ? (static_cast<float>(polygon->v[k]) + 0.5f) / dv : 0.0f);
  }
  uint32_t flags = gShadowModeFlag == 0 ? QUEUE_MODE_TRANSLUCENT : QUEUE_MODE_SHADOW_SHARED;
  if (polygon->flags & POLY_POINT_SAMPLED) flags |= QUEUE_POINT_SAMPLED;
  Finish(t, texture, flags);
  ++gFrameTriangleCount;
  return 1;
}

int32_t QueuedTriangleCount() { return gFrameTriangleCount; }

bool TakeTranslucentQuadRequest() { return TakeTranslucentRequestNow(); }

// The coordinates must already be divided by the page size, unlike those of QueueScreenQuad, which
// takes texels and a texture handle. The one-shot translucency request is not read here.
int32_t QueueRectTriangles(int32_t textureIndex, float x, float y, float w, float h, float u0, float v0, float u1,
                           float v1, float alpha, uint32_t flags) {
  if (!Fits(2)) return 0;
  PutQuad(x, y, w, h, u0, v0, u1, v1, QuadDiffuse(alpha), textureIndex, flags);
  return 1;
}

void ResetTriangleQueue() { gFrameTriangleCount = 0; }

int32_t QueueScreenQuad(int32_t texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  if (!Fits(2)) return 0;
  float du = 1.0f, dv = 1.0f;
  const int32_t index = texture > 0 ? texture - 1 : -1;
  if (index >= 0) {
    PageDivisors(index, &du, &dv);
  } else {
    u0 = v0 = u1 = v1 = 0.0f;
  }
  uint32_t flags = QUEUE_MODE_OPAQUE | QUEUE_POINT_SAMPLED;
  float alpha = 1.0f;
  if (TakeTranslucentRequestNow()) {
    flags = QUEUE_MODE_TRANSLUCENT | QUEUE_POINT_SAMPLED;
    alpha = 0.15f;
  }
  PutQuad(x, y, w, h, u0 / du, v0 / dv, u1 / du, v1 / dv, QuadDiffuse(alpha), index, flags);
  return 1;
}

int32_t QueueRotatedScreenQuad(int32_t texture, float fx, float fy, float fw, float fh, int32_t angle) {
  if (gFrameTriangleCount + 2 >= QUEUE_TRIANGLES) return 0;
  const int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
  const int32_t w = static_cast<int32_t>(fw), h = static_cast<int32_t>(fh);
  const TextureRecord* page = LiveTexture(texture);
  const int32_t index = page ? texture - 1 : -1;
  const int32_t W = page ? page->sourceWidth : 1, H = page ? page->sourceHeight : 1;
  float du, dv;
  PageDivisors(index, &du, &dv);
  const int32_t cx = x + w / 2, cy = y + h / 2;
  Matrix3 m;
  GetRotationMatrix(&m, AXIS_Z, angle);
  // Each corner is turned as the vector from it to the centre, so at angle
  // 0 it lands on the opposite corner: the picture turns by half a turn more.
  auto turn = [&](int32_t px, int32_t py, int32_t tu, int32_t tv) {
    float vx = static_cast<float>(cx - px), vy = static_cast<float>(cy - py), vz = 0.0f;
    RotateVector(m, &vx, &vy, &vz);
    return Corner(static_cast<float>(static_cast<int32_t>(static_cast<float>(cx) + vx)),
                  static_cast<float>(static_cast<int32_t>(static_cast<float>(cy) + vy)), gDepthBase, kWhite, 0,
                  (static_cast<float>(tu) + 0.5f) / du, (static_cast<float>(tv) + 0.5f) / dv);
  };
  const QueueVertex tl = turn(x, y, 0, 0), tr = turn(x + w, y, W - 1, 0);
  const QueueVertex bl = turn(x, y + h, 0, H - 1), br = turn(x + w, y + h, W - 1, H - 1);
  const int32_t t = gFrameTriangleCount;
  QueueVertex* v = gQueueVertices + t * 3;
  v[0] = tr, v[1] = tl, v[2] = bl;
  v[3] = tr, v[4] = bl, v[5] = br;
  // The glow mode moves both triangles to the second pass, after the rest of the frame.
  Finish(t, index, QUEUE_MODE_GLOW);
  Finish(t + 1, index, QUEUE_MODE_GLOW);
  gFrameTriangleCount += 2;
  return 1;
}

int32_t QueueGlowQuad(int32_t texture, float x, float y, float w, float h, int32_t r, int32_t g, int32_t b) {
  return QueueGlow(texture, x, y, w, h, r, g, b, POLY_ADDITIVE);
}

int32_t QueueTranslucentGlowQuad(int32_t texture, float x, float y, float w, float h, int32_t r, int32_t g,
                                 int32_t b) {
  return QueueGlow(texture, x, y, w, h, r, g, b, POLY_TRANSLUCENT);
}

void FlushTriangleQueue(int32_t triangleCount) {
  if (triangleCount <= 0) return;
  if (triangleCount > QUEUE_TRIANGLES) triangleCount = QUEUE_TRIANGLES;
  const Gfx3dBackend& b = *gGfx3dBackend;
  b.uploadVertices(gQueueVertices, triangleCount * 3);
  // Starts equal to the span and clip calls below. INT_MIN and -1 match no queued value, so the
  // first run sets its texture, sampling and mode.
  FlushState s = {{0, 0, gScreenWidth, gScreenHeight}, INT_MIN, -1, -1, 0};
  b.setState(OS_GFX_SOFTWARE_SPANS, 0);
  b.setClip(0, 0, gScreenWidth, gScreenHeight);
  // Made ready for the next frame's appends; the queued vertices already hold their depths, so the
  // passes below are not affected.
  gDepthBase = 0.95f;
  gGlowCount = 0;
  FlushPass(b, s, triangleCount, false);
  FlushPass(b, s, triangleCount, true);
}
