#include "render/view_transform.h"

#include "platform/angles.h"

Matrix3 gViewTiltMatrix;
float gCameraZoom = 1.0f;
float gDrawScale = 1.0f;
int32_t gDrawLift = 0;
int32_t gShadowShade = 0;
int32_t gCameraFollowMode = 0;
int32_t gCameraFollowObject = 0;
int32_t gCameraMode = 0;
int32_t gCameraTargetObject = -1;
int32_t gCameraX, gCameraY;
float gViewCentreX;
float gViewCentreY;

namespace {

constexpr int32_t kViewTiltAngle = 650;
bool gViewTiltMade = false;

float DrawScaleAt(int32_t altitude, float zoom, int32_t groundOffset) {
  if (altitude > 1000) return zoom + 16.666666f / (30.0f / zoom);
  if (altitude > 0) return zoom + static_cast<float>(altitude / 60) / (30.0f / zoom);
  return static_cast<float>(groundOffset / 6 + 128) * 0.0078125f * zoom;
}

int32_t DrawLiftAt(int32_t altitude, float scale) {
  if (altitude == 0) return 0;
  if (altitude >= 1000) return static_cast<int32_t>(scale * 250.0f);
  return static_cast<int32_t>(static_cast<float>(altitude) * 0.25f * scale);
}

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
  gDrawLift = DrawLiftAt(a, gDrawScale);
  gShadowShade = ShadowShadeAt(a);
}
