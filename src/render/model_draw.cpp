/*
 * Draws one model slot at a screen point. RenderModel fixes the mode in a DrawFrame, turns and
 * scales the slot's vertices and shadow corners when the pose differs from the cached one, and
 * links the faces that pass the cull into depth buckets. The shadow goes out first, then the
 * buckets far to near, as queue triangles in hardware mode or polygon records for the software
 * rasterizer. The bucket arrays are shared by all models, so a draw must leave its heads at -1. A
 * face may take its texture, flags and colours from another slot than the one that holds its
 * corners.
 */
#include "render/model_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/rasterizer.h"
#include "render/triangle_queue.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/soft_target.h"
#include "render/view_transform.h"

// Static storage starts at 0, which would read as face 0, so the heads are empty lists only once
// ResetBuckets has set them to -1.
int32_t gDepthBuckets[DEPTH_BUCKETS];
int32_t gNegDepthBuckets[DEPTH_BUCKETS];
int32_t gRetransformModels = 1;
float gModelDrawScale = 1.0f;
int32_t gTranslucencyLevel = 0;
int32_t gShadowCaster = 0;
int32_t gModelExtentX = 0, gModelExtentY = 0;
int32_t gModelTransformCount = 0;
int32_t gShadowModeFlag = 1;

namespace {

int32_t ZBufferEnabled() { return gZBufferEnabled; }

}  // namespace

// The order must follow the fields of ModelRasterizer. The four drawing functions share one
// signature, so a swapped pair would still compile.
const ModelRasterizer MODEL_RASTERIZER = {RasterTexturedZ, RasterShadedZ, RasterTextured, RasterShaded, ZBufferEnabled};
ModelRasterizer gModelRasterizer = MODEL_RASTERIZER;

namespace {

constexpr float kFarCorner = 16384.0f;
constexpr int32_t kExtentStart = 16384;

// Per slot: no vertex reached the shadow band, so the quad would still span
// the whole +-16384 box; such a shadow is not drawn.
bool gShadowFootprintEmpty[MODEL_SLOTS];

// The settings of a single draw, filled by RenderModel before any step reads them. The hardware
// and zbuffer flags are never both true; with both false the bucket order alone decides what
// covers what.
struct DrawFrame {
  int32_t slot;
  int32_t screenX, screenY;
  int32_t halfW, halfH;
  // Factor on the transformed z: 1 in hardware or with the software depth buffer, 1000 when faces
  // are ordered by bucket alone.
  float zf;
  bool hardware;
  bool zbuffer;
};

// Works on local copies, so in and out may be the same array, as in the second turn of
// TransformSlot.
void Turn(const Matrix3& m, const float* in, float* out) {
  float x = in[0], y = in[1], z = in[2];
  RotateVector(m, &x, &y, &z);
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// The count is in vectors of three floats, 12 bytes each: 100 vertices take 1200 bytes. The block
// is stored through the reference and reused at its first size, so a mesh whose counts grow needs
// its pointers cleared first.
float* ZeroedFloats(float*& block, int32_t count) {
  if (block == nullptr) block = static_cast<float*>(AllocateZeroedMemory(static_cast<uint32_t>(count) * 12u));
  return block;
}

// A cache-key hit: nothing about the pose changed since the last transform.
bool NeedsTransform(const ModelSlot& s, int32_t tilt2, int32_t screenHeading, int32_t tilt1, int32_t altitude,
                    float scale) {
  // Returns true on a miss. The target size, the z factor and the light type also shape the cached
  // data but are not compared, so a change of one of them needs gRetransformModels or the slot's
  // dirty flag.
  return gRetransformModels != 0 || s.dirty != 0 || tilt2 != s.cachedTilt2 || screenHeading != s.cachedHeading ||
         tilt1 != s.cachedTilt1 || altitude != s.cachedAltitude || scale != s.cachedScale;
}

// Below zero altitude the shadow grows by one percent per ten units, with whole-number division:
// -200 gives 120 / 100 = 1.2, while -5 still gives 1.0.
float ShadowSizeFactor(int32_t altitude) {
  if (altitude >= 0) return 1.0f;
  return static_cast<float>(100 - altitude / 10) / 100.0f;
}

// Builds the box around the vertices near maxZ, in model space before any turn. Corners 0 to 3 are
// (min x, min y), (max x, min y), (max x, max y) and (min x, max y); DrawShadow relies on that
// order. Each starts at the opposite extreme, so the first vertex in the band replaces all of
// them.
void FindShadowFootprint(ModelSlot& s) {
  const float cx[4] = {kFarCorner, -kFarCorner, -kFarCorner, kFarCorner};
  const float cy[4] = {kFarCorner, kFarCorner, -kFarCorner, -kFarCorner};
  for (int32_t k = 0; k < SHADOW_CORNERS; ++k) {
    s.shadowCornerX[k] = cx[k];
    s.shadowCornerY[k] = cy[k];
    s.shadowCornerZ[k] = s.maxZ;
  }
  // The band reaches down from the largest z by the tolerance times the slot's own scale, not the
  // draw scale. With maxZ 50, scale 2 and tolerance 5, vertices with z of 40 or more count.
  const float threshold = s.maxZ - s.scale * s.shadowTolerance;
  bool found = false;
  const MeshRecord& m = s.mesh;
  for (int32_t i = 0; i < m.vertexCount; ++i) {
    const float x = m.vertices[i * 3], y = m.vertices[i * 3 + 1], z = m.vertices[i * 3 + 2];
    if (!(z >= threshold)) continue;
    found = true;
    if (x <= s.shadowCornerX[0]) s.shadowCornerX[0] = x;
    if (y <= s.shadowCornerY[0]) s.shadowCornerY[0] = y;
    if (x >= s.shadowCornerX[1]) s.shadowCornerX[1] = x;
    if (y <= s.shadowCornerY[1]) s.shadowCornerY[1] = y;
    if (x >= s.shadowCornerX[2]) s.shadowCornerX[2] = x;
    if (y >= s.shadowCornerY[2]) s.shadowCornerY[2] = y;
    if (x <= s.shadowCornerX[3]) s.shadowCornerX[3] = x;
    if (y >= s.shadowCornerY[3]) s.shadowCornerY[3] = y;
  }
  // The index comes from pointer arithmetic, so s must be an element of gModelSlots and not a
  // copy.
  gShadowFootprintEmpty[&s - gModelSlots] = !found;
}

void TransformSlot(ModelSlot& s, const DrawFrame& f, const Matrix3& m, float scale, int32_t altitude) {
  ++gModelTransformCount;
  MeshRecord& mesh = s.mesh;
  // Found once from the unturned vertices and then kept; new vertex data needs maxZKnown set back
  // to 0.
  if (s.maxZKnown == 0) {
    s.maxZ = -10000.0f;
    for (int32_t i = 0; i < mesh.vertexCount; ++i)
      if (mesh.vertices[i * 3 + 2] > s.maxZ) s.maxZ = mesh.vertices[i * 3 + 2];
    s.maxZKnown = 1;
  }
  float* t = ZeroedFloats(mesh.transformed, mesh.vertexCount);
  if (mesh.faceNormals != nullptr) ZeroedFloats(mesh.turnedFaceNormals, mesh.polygonCount);
  if (mesh.vertexNormals != nullptr) ZeroedFloats(mesh.turnedVertexNormals, mesh.vertexCount);
  // Must follow the maxZ search, and restarts the corners from model space: the loop at the end
  // turns them in place, so without this they would be turned again on top of the last pose.
  FindShadowFootprint(s);
  const bool turnNormals = gCurrentLightType != LIGHT_NONE && mesh.vertexNormals != nullptr;
  const float halfW = static_cast<float>(f.halfW), halfH = static_cast<float>(f.halfH);
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    float* o = t + i * 3;
    Turn(m, mesh.vertices + i * 3, o);
    // The model's own turn comes first, then the view tilt; swapping them would tilt the model
    // about the wrong axes.
    Turn(gViewTiltMatrix, o, o);
    // The half unit makes the later truncation round to the nearest pixel for positive values.
    // Subtracting half the target size makes software coordinates relative to the target's centre.
    o[0] = scale * o[0] + 0.5f - halfW;
    o[1] = scale * o[1] + 0.5f - halfH;
    o[2] = scale * o[2] * f.zf;
    // Vertex normals get the model turn without the view tilt, unlike the face normals in
    // SortFaces.
    if (turnNormals) Turn(m, mesh.vertexNormals + i * 3, mesh.turnedVertexNormals + i * 3);
  }
  // The shadow corners are turned and scaled here, with every transform: a
  // slot shared by a caster and a non-caster must not keep corners that were
  // turned but never scaled.
  const float size = ShadowSizeFactor(altitude);
  for (int32_t k = 0; k < SHADOW_CORNERS; ++k) {
    float c[3] = {s.shadowCornerX[k], s.shadowCornerY[k], s.shadowCornerZ[k]};
    Turn(m, c, c);
    // The pose may have moved the corner in z; putting it back at maxZ keeps the quad flat under a
    // tilted model before the view tilt is applied.
    c[2] = s.maxZ;
    Turn(gViewTiltMatrix, c, c);
    s.shadowCornerX[k] = size * scale * c[0] + 0.5f - halfW;
    s.shadowCornerY[k] = size * scale * c[1] + 0.5f - halfH;
    s.shadowCornerZ[k] = scale * c[2] * f.zf;
  }
}

// With a depth test the key is four times the largest corner z, otherwise four times the mean. For
// corner depths 10, 20 and 30 that is 120 or 80. Values too large for a cast go to a limit by
// their sign, and NaN goes to the negative limit.
int32_t DepthKey(const DrawFrame& f, float maxZ, float sum) {
  const float z = f.hardware || f.zbuffer ? 4.0f * maxZ : 4.0f * sum / 3.0f;
  if (!(z > -1.0e9f && z < 1.0e9f)) return z > 0 ? DEPTH_KEY_LIMIT : -DEPTH_KEY_LIMIT;
  return static_cast<int32_t>(z);
}

// Key 0 belongs to the positive array, so entry 0 of the negative one is never a target. The key
// must already be within -511..511.
int32_t& BucketHead(int32_t key) { return key >= 0 ? gDepthBuckets[key] : gNegDepthBuckets[-key]; }

// Truncates toward zero and bounds the result at a million either way, since casting an
// out-of-range float is undefined. NaN gives -1000000.
int32_t ToPixel(float v) {
  if (!(v > -1.0e6f && v < 1.0e6f)) return v > 0 ? 1000000 : -1000000;
  return static_cast<int32_t>(v);
}

// The polygon's source slot and index when both are sound, else false.
bool SourceOf(const MeshPolygon& p, const ModelSlot** source, int32_t* index) {
  // The slot range is checked before the slot is read, and the face index against that slot's own
  // polygon count.
  if (p.sourceSlot < 0 || p.sourceSlot >= MODEL_SLOTS) return false;
  const ModelSlot& s = gModelSlots[p.sourceSlot];
  if (s.inUse == 0 || p.sourceIndex < 0 || p.sourceIndex >= s.mesh.polygonCount) return false;
  *source = &s;
  *index = p.sourceIndex;
  return true;
}

uint32_t FlagsOf(const ModelSlot& s, int32_t i) { return s.mesh.polygonFlags ? s.mesh.polygonFlags[i] : 0; }

// The keys SortFaces filled for the model being drawn: every bucket outside
// them is empty, so the draw walks only these (in the same order). With them
// the reach of the sorted faces' turned corners, for the off-target test.
struct FilledKeys {
  // The starting values make both ranges empty: 512 up to -1 and 512 up to 0 give loops that run
  // no step.
  int32_t highPositive = -1, lowPositive = DEPTH_KEY_LIMIT + 1;  // keys 0..511
  int32_t lowNegative = DEPTH_KEY_LIMIT + 1, highNegative = 0;   // keys -1..-511 as 1..511
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  bool any = false;
  bool unbounded = false;  // a corner is not finite
  void Take(int32_t key, const float* const* c) {
    if (key >= 0) {
      if (key > highPositive) highPositive = key;
      if (key < lowPositive) lowPositive = key;
    } else {
      if (-key < lowNegative) lowNegative = -key;
      if (-key > highNegative) highNegative = -key;
    }
    for (int32_t k = 0; k < 3; ++k) {
      const float x = c[k][0], y = c[k][1];
      // Such a corner cannot widen the box, so the flag makes the off-target test give up and the
      // faces are drawn normally.
      if (!std::isfinite(x) || !std::isfinite(y)) {
        unbounded = true;
        continue;
      }
      if (!any) {
        minX = maxX = x;
        minY = maxY = y;
        any = true;
        continue;
      }
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
  }
};

// Culls the faces and links the rest into buckets by depth key. Runs for every accepted draw, even
// with a cached transform, because drawing empties the buckets.
void SortFaces(ModelSlot& s, const DrawFrame& f, const Matrix3& m, bool dirty, FilledKeys* filled) {
  MeshRecord& mesh = s.mesh;
  const float* t = mesh.transformed;
  int32_t minX = kExtentStart, minY = kExtentStart, maxX = -kExtentStart, maxY = -kExtentStart;
  const bool turnFaces = dirty && gCurrentLightType != LIGHT_NONE && mesh.faceNormals != nullptr;
  for (int32_t i = 0; i < mesh.polygonCount; ++i) {
    MeshPolygon& p = mesh.polygons[i];
    // The corners hold float offsets, not vertex numbers: vertex 5 is stored as 15.
    const float* c[3] = {t + p.corners[0], t + p.corners[1], t + p.corners[2]};
    float zmax = c[0][2], sum = 0.0f;
    for (const float* v : c) {
      if (v[2] > zmax) zmax = v[2];
      sum += v[2];
      // The extents are taken before the cull, so faces turned away count towards the model's size
      // too.
      const int32_t x = ToPixel(v[0]), y = ToPixel(v[1]);
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
    // Kept when the doubled area is not positive: degenerate faces are drawn.
    const float area = c[1][0] * (c[2][1] - c[0][1]) + c[2][0] * (c[0][1] - c[1][1]) + c[0][0] * (c[1][1] - c[2][1]);
    // Corners (0,0), (10,0), (0,10) give 100 and are dropped; with the last two swapped the area
    // is -100 and the face is kept. A NaN area is kept as well.
    if (area > 0.0f) continue;
    // Culled faces may keep an old turned normal. It is not read, because the same cached corners
    // are culled again until the next transform turns the normals anew.
    if (turnFaces) {
      float* n = mesh.turnedFaceNormals + i * 3;
      Turn(m, mesh.faceNormals + i * 3, n);
      Turn(gViewTiltMatrix, n, n);
    }
    int32_t key = DepthKey(f, zmax, sum);
    const ModelSlot* source;
    int32_t index;
    // A see-through face in front goes to key -510, which is walked after all others but -511, so
    // what lies behind it is already drawn. Its flags come from the source slot, but its depth
    // from this slot's corners.
    if (SourceOf(p, &source, &index) && (FlagsOf(*source, index) & (MESH_TRANSLUCENT | MESH_ALPHA)) != 0 &&
        c[0][2] < 0.0f) {
      key = DEPTH_KEY_NEAR_TRANSLUCENT;
    } else if (key > DEPTH_KEY_LIMIT) {
      key = DEPTH_KEY_LIMIT;
    } else if (key < -DEPTH_KEY_LIMIT) {
      key = -DEPTH_KEY_LIMIT;
    }
    filled->Take(key, c);
    int32_t& head = BucketHead(key);
    // Each face is pushed at the head, so within one bucket the face sorted last is drawn first.
    p.link = head;
    head = i;
  }
  // A model spanning pixels -10 to 30 gets 40 * 2 + 2 = 82.
  gModelExtentX = (maxX - minX) * 2 + 2;
  gModelExtentY = (maxY - minY) * 2 + 2;
}

// An empty table entry skips the face instead of being called.
void Raster(void (*member)(const PolygonRecord*, int32_t), const PolygonRecord* polygon, int32_t shade) {
  if (member != nullptr) member(polygon, shade);
}

bool ShadowWanted(const ModelSlot& s, int32_t altitude) {
  if (gShadowsEnabled == 0 || gShadowCaster == 0) return false;
  if (altitude < 0 && s.shadowBelowGround == 0.0f) return false;
  // The image index must be checked before the pixels test below uses it.
  if (s.shadowImage < 0 || s.shadowImage >= SHADOW_IMAGES) return false;
  if (gShadowFootprintEmpty[&s - gModelSlots]) return false;
  return gShadowImages[s.shadowImage].pixels != nullptr;
}

void DrawShadow(const ModelSlot& s, const DrawFrame& f) {
  const ImageRecord& image = gShadowImages[s.shadowImage];
  const int32_t w = static_cast<int32_t>(image.width), h = static_cast<int32_t>(image.height);
  PolygonRecord tri[2];
  // The two triangles share the diagonal from corner 1 to corner 3. The texels pair corner 0 with
  // (0, 0) and corner 2 with (w - 2, h - 2).
  const int32_t corners[2][3] = {{1, 0, 3}, {1, 3, 2}};
  const int32_t texels[2][3][2] = {{{w - 2, 0}, {0, 0}, {0, h - 2}}, {{w - 2, 0}, {0, h - 2}, {w - 2, h - 2}}};
  for (int32_t n = 0; n < 2; ++n) {
    PolygonRecord& p = tri[n];
    std::memset(&p, 0, sizeof p);
    p.countAndStep = 3;
    p.textured = POLY_TEXTURED;
    p.textureKey = gShadowImageKeys[s.shadowImage];
    p.textureWidth = static_cast<uint16_t>(w);
    p.textureHeight = static_cast<uint16_t>(h);
    p.textureRowLength = static_cast<uint16_t>(w);
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t c = corners[n][k];
      p.screenX[k] = s.shadowCornerX[c] + static_cast<float>(f.screenX);
      p.screenY[k] = s.shadowCornerY[c] + static_cast<float>(f.screenY);
      // Divided by four like the depth of the faces, so shadow and model are on one depth scale.
      p.screenZ[k] = s.shadowCornerZ[c] / 4.0f;
      p.red[k] = p.green[k] = p.blue[k] = 255;
      p.u[k] = texels[n][k][0];
      p.v[k] = texels[n][k][1];
    }
  }
  gShadowModeFlag = 0;
  for (const PolygonRecord& p : tri) {
    if (f.hardware) {
      QueuePolygon(&p, gShadowShade, &image);
    } else if (f.zbuffer) {
      Raster(gModelRasterizer.texturedZ, &p, gShadowShade);
    } else {
      Raster(gModelRasterizer.textured, &p, gShadowShade);
    }
  }
  gShadowModeFlag = 1;
}

// The lighting of one face into step and the three corner colours.
struct FaceLight {
  // Step stays 0 unless flat lighting applies. The colours have no starting value, so StartColours
  // must run before LightFace, which scales them in place.
  int32_t step = 0;
  int32_t red[3], green[3], blue[3];
};

// The result must fit the int16_t colour fields of PolygonRecord, hence the ceiling of 32767.
int32_t ColourChannel(float c) {
  if (!(c > 0.0f)) return 0;  // negative or NaN
  return c < 32767.0f ? static_cast<int32_t>(c) : 32767;
}

// Normals and light colours come from the drawn slot s by face p; flags and light type come from
// the source slot. A face that meets neither lighting case keeps its starting colours and step 0.
void LightFace(const ModelSlot& s, int32_t p, const ModelSlot& source, int32_t index, bool hardware,
               FaceLight* light) {
  const MeshRecord& mesh = s.mesh;
  const uint32_t flags = FlagsOf(source, index);
  const bool seeThrough = (flags & (MESH_TRANSLUCENT | MESH_ALPHA)) != 0;
  const int32_t l = gCurrentLightType, t = gTranslucencyLevel;
  // Flat lighting needs both the global type and the source's type, and no translucency level. In
  // hardware a see-through face is left out and can only reach the vertex case.
  if (t == 0 && mesh.faceNormals != nullptr && mesh.turnedFaceNormals != nullptr && l == LIGHT_FACE &&
      source.lightType == LIGHT_FACE && !(hardware && seeThrough)) {
    const float* n = mesh.turnedFaceNormals + p * 3;
    light->step = FlatLightStep(n[0], n[1]);
    return;
  }
  if (!(l == LIGHT_VERTEX || (l != LIGHT_NONE && source.lightType == LIGHT_VERTEX))) return;
  const MeshPolygon& poly = mesh.polygons[p];
  for (int32_t k = 0; k < 3; ++k) {
    // With a translucency level set, vertex lighting is replaced by a constant near-white.
    if (t != 0) {
      light->red[k] = light->green[k] = light->blue[k] = 250;
      continue;
    }
    // Without turned normals ny counts as 0, which VertexLightFactor turns into 256 before its
    // bands.
    const float ny = mesh.turnedVertexNormals != nullptr ? mesh.turnedVertexNormals[poly.corners[k] + 1] : 0.0f;
    const float i = VertexLightFactor(ny, s.lightDivisors);
    light->red[k] = ColourChannel(static_cast<float>(light->red[k]) * s.lightColour[0] * i);
    light->green[k] = ColourChannel(static_cast<float>(light->green[k]) * s.lightColour[1] * i);
    light->blue[k] = ColourChannel(static_cast<float>(light->blue[k]) * s.lightColour[2] * i);
  }
}

// Three bytes per corner, taken from the source mesh; without colours, or when they are not
// wanted, the corners start at full white.
void StartColours(const ModelSlot& source, int32_t index, bool useColours, FaceLight* light) {
  const uint8_t* c = useColours && source.mesh.colours ? source.mesh.colours + index * MESH_COLOUR_BYTES : nullptr;
  for (int32_t k = 0; k < 3; ++k) {
    light->red[k] = c ? c[k * 3] : 255;
    light->green[k] = c ? c[k * 3 + 1] : 255;
    light->blue[k] = c ? c[k * 3 + 2] : 255;
  }
}

void DrawSoftwareFace(const ModelSlot& s, int32_t p, const ModelSlot& source, int32_t index, const DrawFrame& f) {
  // One record serves all calls, so it must be cleared each time or a face would inherit the
  // texture and flags of the last one.
  static PolygonRecord poly;
  std::memset(&poly, 0, sizeof poly);
  poly.countAndStep = 3;
  const uint32_t flags = FlagsOf(source, index);
  const MeshPolygon& mp = s.mesh.polygons[p];
  const float* uv = source.mesh.uvs ? source.mesh.uvs + index * MESH_UV_FLOATS : nullptr;
  if ((flags & MESH_TEXTURED) != 0 && source.textureKeys[0] != 0) {
    poly.textureWidth = poly.textureRowLength = static_cast<uint16_t>(source.mesh.textureWidth);
    poly.textureHeight = static_cast<uint16_t>(source.mesh.textureHeight);
    poly.textureKey = source.textureKeys[0];
    poly.textured = POLY_TEXTURED;
    // Turns a 0..1 coordinate into a whole texel: width 64 and u 0.5 give 65.5 * 0.5 = 32.75, cut
    // to 32. DrawHardwareFace repeats this formula and must change with it.
    const float tw = static_cast<float>(source.mesh.textureWidth) + 1.5f;
    const float th = static_cast<float>(source.mesh.textureHeight) + 1.5f;
    for (int32_t k = 0; k < 3; ++k) {
      poly.u[k] = uv ? ToPixel(tw * uv[k * 2]) : 0;
      poly.v[k] = uv ? ToPixel(th * uv[k * 2 + 1]) : 0;
    }
  }
  if (flags & MESH_TRANSLUCENT) poly.flags |= POLY_TRANSLUCENT;
  if (flags & MESH_ALPHA) poly.flags |= POLY_ADDITIVE;
  if (flags & MESH_SELF_LIT) poly.flags |= POLY_POINT_SAMPLED;
  const float* t = s.mesh.transformed;
  for (int32_t k = 0; k < 3; ++k) {
    const float* v = t + mp.corners[k];
    poly.screenX[k] = static_cast<float>(ToPixel(static_cast<float>(f.screenX) + v[0]));
    poly.screenY[k] = static_cast<float>(ToPixel(static_cast<float>(f.screenY) + v[1] - static_cast<float>(gDrawLift)));
    // The truncated depth divided as a float: a quarter unit is kept.
    poly.screenZ[k] = static_cast<float>(ToPixel(v[2])) / 4.0f;
  }
  FaceLight light;
  StartColours(source, index, true, &light);
  LightFace(s, p, source, index, false, &light);
  // The low three bits hold the corner count and the light step sits above them: step 3 gives 27.
  // A step above 31 would not fit the byte.
  poly.countAndStep = static_cast<uint8_t>(light.step * 8 + 3);
  for (int32_t k = 0; k < 3; ++k) {
    poly.red[k] = static_cast<int16_t>(light.red[k]);
    poly.green[k] = static_cast<int16_t>(light.green[k]);
    poly.blue[k] = static_cast<int16_t>(light.blue[k]);
  }
  // The level adds its flag to those of the mesh, whereas the hardware path lets it replace the
  // alpha.
  if (gTranslucencyLevel >= 1 && gTranslucencyLevel <= 8) poly.flags |= POLY_ADDITIVE;
  if (gTranslucencyLevel >= 9 && gTranslucencyLevel <= 16) poly.flags |= POLY_TRANSLUCENT;
  const bool textured = poly.textureKey != 0 && poly.textured != 0;
  if (f.zbuffer) {
    Raster(textured ? gModelRasterizer.texturedZ : gModelRasterizer.shadedZ, &poly, 0);
  } else {
    Raster(textured ? gModelRasterizer.textured : gModelRasterizer.shaded, &poly, 0);
  }
}

// A hardware corner where the software path puts it: the same float steps
// from the turned vertex to a whole pixel (x and y truncated as the
// rasterizer snaps them) and the same whole depth step, a quarter of the
// truncated screen z, floored as under the software path's positive depth
// base. One depth step is 1 / 32768 of the device's depth, as the hardware
// formula has it, so the depth layers keep their places.
void SoftwareCorner(const float* v, const DrawFrame& f, QueueVertex* c) {
  const int32_t hw = gSoftTargetWidth >> 1, hh = gSoftTargetHeight >> 1;
  // Hardware vertices are transformed with a half size of 0, so the centre is subtracted here to
  // reach the value the software transform stores.
  const float x = v[0] - static_cast<float>(gSoftTargetWidth / 2);
  const float y = v[1] - static_cast<float>(gSoftTargetHeight / 2);
  // Truncating around the centre differs from truncating the final position. At width 640 and
  // screenX 0, a vertex at 100.7 becomes -219.3, then -219, then pixel 101 rather than 100.
  const float sx = static_cast<float>(ToPixel(static_cast<float>(f.screenX) + x));
  const float sy = static_cast<float>(ToPixel(static_cast<float>(f.screenY) + y - static_cast<float>(gDrawLift)));
  c->x = static_cast<float>(ToPixel(static_cast<float>(hw) + sx));
  c->y = static_cast<float>(ToPixel(static_cast<float>(hh) + sy));
  // Flooring matters below zero: depth -3 gives -0.75 and so step -1, where a cast would give 0.
  const int32_t step = static_cast<int32_t>(std::floor(static_cast<float>(ToPixel(v[2])) / 4.0f));
  c->z = static_cast<float>(step) / 32768.0f + gDepthBase;
  c->rhw = 1.0f;
}

void DrawHardwareFace(const ModelSlot& s, int32_t p, const ModelSlot& source, int32_t index, const DrawFrame& f) {
  const uint32_t flags = FlagsOf(source, index);
  const float* uv = source.mesh.uvs ? source.mesh.uvs + index * MESH_UV_FLOATS : nullptr;
  const ImageRecord& image = source.textures[0];
  int32_t pageW = 0, pageH = 0;
  // Handle 0 (an image loaded in software mode) has no texture: untextured.
  if ((flags & MESH_TEXTURED) != 0 && image.texture > 0) GetTexturePageSize(image.texture, &pageW, &pageH);
  // A page must be wider and higher than one texel because the coordinates are divided by its size
  // minus one.
  const bool textured = pageW > 1 && pageH > 1 && uv != nullptr;
  // Handles count from 1 but the queue gets an index from 0, with -1 for an untextured face.
  const int32_t texture = textured ? image.texture - 1 : -1;
  float alpha = 1.0f;
  uint32_t queueFlags = 0;
  if (flags & MESH_TRANSLUCENT) {
    alpha = 0.6f;
    queueFlags |= QUEUE_POINT_SAMPLED;
  } else if (flags & MESH_ALPHA) {
    alpha = 0.35f;
    queueFlags |= QUEUE_POINT_SAMPLED;
  }
  if (flags & MESH_SELF_LIT) queueFlags |= QUEUE_POINT_SAMPLED;
  QueueVertex corners[3] = {};
  const MeshPolygon& mp = s.mesh.polygons[p];
  for (int32_t k = 0; k < 3; ++k) {
    QueueVertex& c = corners[k];
    SoftwareCorner(s.mesh.transformed + mp.corners[k], f, &c);
    if (textured) {
      // The software path's whole texel, with the half texel of polygon
      // appends: the device's spans read exactly the texel it reads.
      const float tw = static_cast<float>(source.mesh.textureWidth) + 1.5f;
      const float th = static_cast<float>(source.mesh.textureHeight) + 1.5f;
      c.u = (static_cast<float>(ToPixel(tw * uv[k * 2])) + 0.5f) / static_cast<float>(pageW - 1);
      c.v = (static_cast<float>(ToPixel(th * uv[k * 2 + 1])) + 0.5f) / static_cast<float>(pageH - 1);
    }
  }
  queueFlags |= QUEUE_SOFTWARE_SPANS;
  FaceLight light;
  // See-through faces start from white here and ignore the mesh colours, which the software path
  // does use.
  StartColours(source, index, (flags & (MESH_TRANSLUCENT | MESH_ALPHA)) == 0, &light);
  LightFace(s, p, source, index, true, &light);
  // A translucency level overrides the alpha chosen from the mesh flags.
  if (gTranslucencyLevel >= 1 && gTranslucencyLevel <= 8) alpha = 0.25f;
  if (gTranslucencyLevel >= 9 && gTranslucencyLevel <= 16) alpha = 0.6f;
  SetQueueVertexColours(static_cast<uint32_t>(light.step), alpha, light.red, light.green, light.blue);
  QueueTriangle(corners, texture, queueFlags);
}

void DrawBucket(const ModelSlot& s, int32_t& head, const DrawFrame& f) {
  int32_t p = head;
  // Emptied before the walk, so the next model finds the bucket clear even if the walk stops
  // early.
  head = -1;
  // At most one walk per face: a link that loops stops here.
  for (int32_t guard = 0; p >= 0 && p < s.mesh.polygonCount && guard < s.mesh.polygonCount; ++guard) {
    const MeshPolygon& mp = s.mesh.polygons[p];
    const ModelSlot* source;
    int32_t index;
    // A face whose source slot is gone is skipped, but its link is still followed so the rest of
    // the bucket is drawn.
    if (SourceOf(mp, &source, &index)) {
      f.hardware ? DrawHardwareFace(s, p, *source, index, f) : DrawSoftwareFace(s, p, *source, index, f);
    }
    p = mp.link;
  }
}

// The whole pixel a software face's corner snaps to, as DrawSoftwareFace
// places it and the rasterizer truncates it: every step rises with v, so the
// extreme corners give the extreme pixels.
int32_t SoftwarePixelX(float v, const DrawFrame& f) {
  const float x = static_cast<float>(ToPixel(static_cast<float>(f.screenX) + v));
  return static_cast<int32_t>(static_cast<float>(gSoftTargetWidth >> 1) + x);
}
int32_t SoftwarePixelY(float v, const DrawFrame& f) {
  const float y = static_cast<float>(ToPixel(static_cast<float>(f.screenY) + v - static_cast<float>(gDrawLift)));
  return static_cast<int32_t>(static_cast<float>(gSoftTargetHeight >> 1) + y);
}

// True when no software face of the model can reach a pixel inside the clip:
// the rasterizer draws rows from a face's top corner up to its bottom one and
// spans between its left and right corners, so a model whose corners all lie
// left of, right of, above or below the clip draws nothing, and its faces
// need no set-up. Only the program's own rasterizers are skipped this way.
bool SoftwareFacesOffTarget(const FilledKeys& filled, const DrawFrame& f) {
  // Hardware draws never skip, and with no kept face there is no box to test; the normal walk then
  // finds nothing to do.
  if (f.hardware || filled.unbounded || !filled.any) return false;
  const ModelRasterizer& r = gModelRasterizer;
  if (r.texturedZ != MODEL_RASTERIZER.texturedZ || r.shadedZ != MODEL_RASTERIZER.shadedZ ||
      r.textured != MODEL_RASTERIZER.textured || r.shaded != MODEL_RASTERIZER.shaded)
    return false;
  // Right and bottom are exclusive: a model whose leftmost pixel equals right is outside. The clip
  // is bounded by the target first, so a larger clip does not hide an off-target model.
  const int32_t left = std::clamp(gClipRect.left, 0, gSoftTargetWidth);
  const int32_t right = std::clamp(gClipRect.right, 0, gSoftTargetWidth);
  const int32_t top = std::clamp(gClipRect.top, 0, gSoftTargetHeight);
  const int32_t bottom = std::clamp(gClipRect.bottom, 0, gSoftTargetHeight);
  return SoftwarePixelX(filled.maxX, f) <= left || SoftwarePixelX(filled.minX, f) >= right ||
         SoftwarePixelY(filled.maxY, f) <= top || SoftwarePixelY(filled.minY, f) >= bottom;
}

void ResetBuckets() {
  for (int32_t k = 0; k < DEPTH_BUCKETS; ++k) gDepthBuckets[k] = gNegDepthBuckets[k] = -1;
}

}  // namespace

int32_t FlatLightStep(float nx, float ny) {
  // With ny 90 this is 210 / 42 = 5. With nx -208 the next part is 48 / -24 = -2, so the step is
  // 3; at nx 0 it is -10 and the step ends at 0.
  int32_t a = std::abs(static_cast<int32_t>(-120.0f - ny)) / 42;
  if (a > 6) a = 6;
  const int32_t b = (256 - std::abs(static_cast<int32_t>(nx))) / -24;
  const int32_t step = a + b;
  return step > 0 ? step : 0;
}

// With divisors 200, 300 and 100, ny -156 gives i = 100 and a factor of 0.5, while ny -157 gives
// 99 / 100 = 0.99 from the lowest band. The middle band starts at half of the first divisor.
float VertexLightFactor(float ny, const float divisors[3]) {
  float i = ny + 256.0f;
  if (i < 0.0f) i = 0.0f;
  // Deliberately not monotonic: three bands with their own divisors.
  if (i > divisors[1]) return i / divisors[1];
  if (i >= divisors[0] / 2.0f) return i / divisors[0];
  return i / divisors[2];
}

void RenderModel(int32_t slot, int32_t screenX, int32_t screenY, int32_t tilt1, int32_t heading, int32_t tilt2,
                 float zoom, int32_t altitude, int32_t groundOffset) {
  if (slot < 0 || slot >= MODEL_SLOTS) return;
  ModelSlot& s = gModelSlots[slot];
  MeshRecord& mesh = s.mesh;
  // A rejected slot returns before NextDepthLayer, so it takes up no depth layer and leaves the
  // buckets alone.
  if (s.inUse == 0 || mesh.polygonCount <= 0 || mesh.vertexCount <= 0 || mesh.vertices == nullptr ||
      mesh.polygons == nullptr)
    return;
  if (gShadowsLoaded == 0) LoadShadowTextures();
  DrawFrame f{};
  f.slot = slot;
  f.screenX = screenX;
  f.screenY = screenY;
  f.hardware = gHardware3D != 0;
  f.zbuffer = !f.hardware && gModelRasterizer.zbufferEnabled != nullptr && gModelRasterizer.zbufferEnabled() != 0;
  f.halfW = f.hardware ? 0 : gSoftTargetWidth / 2;
  f.halfH = f.hardware ? 0 : gSoftTargetHeight / 2;
  f.zf = f.hardware || f.zbuffer ? 1.0f : 1000.0f;
  // The cache compares this table value and not the heading, so headings that share an entry also
  // share the transform.
  const int32_t screenHeading = gScreenHeadingTable[WrapAngle(heading)];
  SetDrawAltitude(altitude, zoom, groundOffset);
  // Read after SetDrawAltitude, which has just been given this object's altitude and zoom.
  const float scale = gModelDrawScale * gDrawScale;
  if (gDepthBucketsDirty != 0) {
    ResetBuckets();
    gDepthBucketsDirty = 0;
  }
  Matrix3 m, factor;
  // Rotations do not commute, so the order Z, X, Y is part of the result.
  GetRotationMatrix(&m, AXIS_Z, screenHeading);
  GetRotationMatrix(&factor, AXIS_X, tilt2);
  MultiplyMatrixInPlace(&m, factor);
  GetRotationMatrix(&factor, AXIS_Y, tilt1);
  MultiplyMatrixInPlace(&m, factor);
  // Must come before TransformSlot and SortFaces, which both read gViewTiltMatrix.
  EnsureViewTiltMatrix();
  const bool dirty = NeedsTransform(s, tilt2, screenHeading, tilt1, altitude, scale) || mesh.transformed == nullptr;
  if (dirty) {
    s.cachedTilt2 = tilt2;
    s.cachedHeading = screenHeading;
    s.cachedTilt1 = tilt1;
    s.cachedAltitude = altitude;
    s.cachedScale = scale;
    s.dirty = 0;
    TransformSlot(s, f, m, scale, altitude);
  }
  FilledKeys filled;
  SortFaces(s, f, m, dirty, &filled);
  // Drawn before the faces so that the model covers its shadow without a depth test, and before
  // the off-target test because that box leaves the shadow corners out.
  if (ShadowWanted(s, altitude)) DrawShadow(s, f);
  if (SoftwareFacesOffTarget(filled, f)) {
    // Skipping the faces must still empty their buckets, or the next model would walk these face
    // numbers as its own.
    for (int32_t key = filled.lowPositive; key <= filled.highPositive; ++key) gDepthBuckets[key] = -1;
    for (int32_t key = filled.lowNegative; key <= filled.highNegative; ++key) gNegDepthBuckets[key] = -1;
  } else {
    // Far to near: the positive keys down to 0, then the negative ones.
    for (int32_t key = filled.highPositive; key >= filled.lowPositive; --key) DrawBucket(s, gDepthBuckets[key], f);
    for (int32_t key = filled.lowNegative; key <= filled.highNegative; ++key)
      DrawBucket(s, gNegDepthBuckets[key], f);
  }
  NextDepthLayer();
}
