/*
 * Turns object offsets into the fixed oblique view and derives how large, how high and how dark an
 * object at an altitude is drawn. Offsets and measured models go through the object's own rotation
 * first and the shared tilt matrix second. SetDrawAltitude leaves its results in globals, so it
 * must run before the drawing that reads them. DrawModel lends the slot's light type to
 * RenderModel through another global for the length of one draw.
 */
#include "render/view_transform.h"

#include "platform/angles.h"
#include "platform/sound/sound_listener.h"
#include "render/model_draw.h"
#include "render/model_frames.h"
#include "render/model_records.h"

Matrix3 gViewTiltMatrix;
float gCameraZoom = 1.0f;
float gDrawScale = 1.0f;
int32_t gDrawLift = 0;
int32_t gShadowShade = 0;
int32_t gCameraMode = 0;
int32_t gCameraTargetObject = -1;
uint32_t gFollowObjectId = 0;
int32_t gCameraGlanceFrames = 0;
int32_t gCameraX, gCameraY;
float gViewCentreX;
float gViewCentreY;
int32_t gCurrentLightType = LIGHT_NONE;
int32_t gShadowsEnabled = 1;
int32_t gModelScreenWidth, gModelScreenHeight;

namespace {

constexpr int32_t kViewTiltAngle = 650;
bool gViewTiltMade = false;

float DrawScaleAt(int32_t altitude, float zoom, int32_t groundOffset) {
  // Above 1000 the growth stops at 16.67 / 30, about 1.56 times the zoom.
  if (altitude > 1000) return zoom + 16.666666f / (30.0f / zoom);
  // The integer division makes the scale grow in steps of 60 units: altitude 600 at zoom 1 gives 1
  // + 10 / 30, about 1.33.
  if (altitude > 0) return zoom + static_cast<float>(altitude / 60) / (30.0f / zoom);
  // On the ground 0.0078125 is 1 / 128, so an offset of 0 gives the plain zoom and 48 gives 136 /
  // 128 = 1.0625 times it.
  return static_cast<float>(groundOffset / 6 + 128) * 0.0078125f * zoom;
}

// A quarter of the altitude times the scale, held from 1000 up: altitude 400 at scale 1.5 lifts by
// 150.
int32_t DrawLiftAt(int32_t altitude, float scale) {
  if (altitude == 0) return 0;
  if (altitude >= 1000) return static_cast<int32_t>(scale * 250.0f);
  return static_cast<int32_t>(static_cast<float>(altitude) * 0.25f * scale);
}

// Runs from -14 on the ground through -9 at 100 to -2 at 240, and stays at -2 above that.
int32_t ShadowShadeAt(int32_t altitude) {
  int32_t shade = altitude / 20 - 14;
  return shade >= -1 ? -2 : shade;
}

}  // namespace

void EnsureViewTiltMatrix() {
  if (gViewTiltMade) return;
  gViewTiltMade = true;
  // Built directly so that the tilt exists even before the tables are filled.
  BuildAxisRotation(&gViewTiltMatrix, AXIS_X, kViewTiltAngle);
}

void TransformOffsetToView(float* x, float* y, float* z, int32_t angleAboutY, int32_t heading, int32_t angleAboutX) {
  int32_t screenHeading = gScreenHeadingTable[WrapAngle(heading)];
  Matrix3 m, factor;
  GetRotationMatrix(&m, AXIS_Z, screenHeading);
  GetRotationMatrix(&factor, AXIS_X, angleAboutX);
  // Matrix products depend on their order, so heading, X and Y must be combined in this sequence;
  // MeasureModelScreenSize repeats it to get the same pose.
  MultiplyMatrixInPlace(&m, factor);
  GetRotationMatrix(&factor, AXIS_Y, angleAboutY);
  MultiplyMatrixInPlace(&m, factor);
  RotateVector(m, x, y, z);
  EnsureViewTiltMatrix();
  RotateVector(gViewTiltMatrix, x, y, z);
}

void SetDrawAltitude(int32_t altitude, float zoom, int32_t groundOffset) {
  int32_t a = altitude < 0 ? 0 : altitude;
  gDrawScale = DrawScaleAt(a, zoom, groundOffset);
  // Uses the scale stored one line above, so these two must not be swapped.
  gDrawLift = DrawLiftAt(a, gDrawScale);
  gShadowShade = ShadowShadeAt(a);
}

void SetShadowsEnabled(int32_t flag) { gShadowsEnabled = flag; }

void DrawModel(int32_t slot, int32_t screenX, int32_t screenY, int32_t angleAboutY, int32_t heading,
               int32_t angleAboutX, float scale, int32_t altitude, int32_t groundOffset) {
  if (slot < 0 || slot >= MODEL_SLOTS) return;
  const ModelSlot& s = gModelSlots[slot];
  const int32_t saved = gCurrentLightType;
  gCurrentLightType = s.lightType;
  if (s.inUse != 0 && s.mesh.polygonCount > 0)
    RenderModel(slot, screenX, screenY, angleAboutY, heading, angleAboutX, scale, altitude, groundOffset);
  gCurrentLightType = saved;
}

namespace {

struct ScreenBox {
  // Starts inside out so that the first point replaces all four limits.
  int32_t minX = 16384, minY = 16384, maxX = -16384, maxY = -16384;
  void Add(const Matrix3& m, float x, float y, float z, float scale) {
    RotateVector(m, &x, &y, &z);
    // Reads the tilt directly, so EnsureViewTiltMatrix must have run before the first Add.
    RotateVector(gViewTiltMatrix, &x, &y, &z);
    const int32_t sx = static_cast<int32_t>(x * scale), sy = static_cast<int32_t>(y * scale);
    if (sx < minX) minX = sx;
    if (sx > maxX) maxX = sx;
    if (sy < minY) minY = sy;
    if (sy > maxY) maxY = sy;
  }
};

}  // namespace

void MeasureModelScreenSize(int32_t slot, int32_t, int32_t, int32_t angleAboutY, int32_t heading,
                            int32_t angleAboutX, float scale) {
  ScreenBox box;
  if (slot >= 0 && slot < MODEL_SLOTS && gModelSlots[slot].inUse != 0) {
    const ModelSlot& s = gModelSlots[slot];
    const int32_t level = GetModelDetailLevel(slot, 0);
    Matrix3 m, factor;
    GetRotationMatrix(&m, AXIS_Z, gScreenHeadingTable[WrapAngle(heading)]);
    GetRotationMatrix(&factor, AXIS_X, angleAboutX);
    MultiplyMatrixInPlace(&m, factor);
    GetRotationMatrix(&factor, AXIS_Y, angleAboutY);
    MultiplyMatrixInPlace(&m, factor);
    EnsureViewTiltMatrix();
    // The mesh is measured when it has polygons and vertices, three floats each; otherwise the
    // polygon list of the chosen detail level is used.
    if (s.mesh.polygonCount > 0 && s.mesh.vertices != nullptr) {
      for (int32_t i = 0; i < s.mesh.vertexCount; ++i) {
        const float* v = s.mesh.vertices + i * 3;
        box.Add(m, v[0], v[1], v[2], scale);
      }
    } else if (s.detailLists[level].polygons != nullptr) {
      const LegacyPolygonList& list = s.detailLists[level];
      for (uint32_t p = 0; p < list.count; ++p)
        for (int32_t k = 0; k < 3; ++k)
          box.Add(m, list.polygons[p].worldX[k], list.polygons[p].worldY[k], list.polygons[p].worldZ[k], scale);
    }
  }
  // Both end pixels count: limits of -10 and 10 give a width of 21.
  gModelScreenWidth = box.maxX - box.minX + 1;
  gModelScreenHeight = box.maxY - box.minY + 1;
}

// Positional sounds are heard from the centre of the view.
SoundListener CurrentSoundListener() { return {gViewCentreX, gViewCentreY, gCameraZoom}; }
