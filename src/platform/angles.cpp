#include "platform/angles.h"

#include <cfenv>
#include <cmath>

Matrix3 gRotationTables[3][ANGLE_UNITS_PER_TURN];
int32_t gScreenHeadingTable[ANGLE_UNITS_PER_TURN];
Matrix3 gScreenTiltMatrix;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kQuarterPi = 0.78539816339744830962;
constexpr double kTanEighthPi = 0.41421356237309504880;
// 2 pi is added in double before the sum is rounded back to f32: only that
// rounding makes (-1, 1) come out as 2559 and (1, 1) as 3583.
constexpr double kTwoPi = 6.283185307;
constexpr float kRadiansToUnits = 651.8986f;
constexpr double kUnitsToRadians = 0.001533980787841797;
constexpr int32_t kScreenTiltAngle = 374;

bool gScreenTiltMade = false;
bool gScreenHeadingMade = false;

// atan(u) for |u| <= tan(pi/8): the alternating series to 23 terms leaves an
// error far below one double unit.
double ArcTangentSeries(double u) {
  constexpr int kTerms = 23;
  double u2 = u * u;
  double p = 0.0;
  for (int k = kTerms - 1; k >= 0; --k) {
    double coefficient = (k % 2 == 0 ? 1.0 : -1.0) / static_cast<double>(2 * k + 1);
    p = p * u2 + coefficient;
  }
  return u * p;
}

// atan(t) for 0 <= t <= 1.
double ArcTangentUnit(double t) {
  if (t > kTanEighthPi) return kQuarterPi + ArcTangentSeries((t - 1.0) / (t + 1.0));
  return ArcTangentSeries(t);
}

// Cosine and sine rounded to f32 from the double routines, so the tables do not
// depend on how a C library implements its float variants.
float FloatCos(float r) { return static_cast<float>(std::cos(static_cast<double>(r))); }
float FloatSin(float r) { return static_cast<float>(std::sin(static_cast<double>(r))); }

// Step 3 of the world angle, without the axis special cases.
int32_t AngleFromAtan(int32_t dx, int32_t dy) {
  // 0.0 - dy keeps a zero dy at +0, so the half turn comes out as +pi.
  float a = static_cast<float>(ArcTangent2(0.0 - static_cast<double>(dy), static_cast<double>(dx)));
  if (a < 0.0f) a = static_cast<float>(static_cast<double>(a) + kTwoPi);
  return static_cast<int32_t>(a * kRadiansToUnits);
}

// Steps 1 and 2 of the world angle; -1 when neither applies.
int32_t AngleOnAxis(int32_t dx, int32_t dy) {
  if (dy == 0) return dx >= 0 ? 0 : 2048;
  if (dx == 0) return dy < 0 ? 1024 : 3072;
  return -1;
}

}  // namespace

void InitAngleMath() {
  ResetFpuControlWord();
  BuildRotationTables();
  EnsureScreenTiltMatrix();
  BuildScreenHeadingTable();
}

void ResetFpuControlWord() { std::fesetround(FE_TONEAREST); }

float AngleToRadians(int32_t angle) {
  return static_cast<float>(static_cast<double>(angle) * kUnitsToRadians);
}

double ArcTangent2(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  double ax = std::fabs(x);
  double ay = std::fabs(y);
  double r = ay > ax ? kHalfPi - ArcTangentUnit(ax / ay) : ArcTangentUnit(ay / ax);
  if (x < 0.0) r = kPi - r;
  return y < 0.0 ? -r : r;
}

void MultiplyMatrix(Matrix3* out, const Matrix3& a, const Matrix3& b) {
  Matrix3 product;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      product.m[i * 3 + j] =
          a.m[i * 3 + 0] * b.m[0 * 3 + j] + a.m[i * 3 + 1] * b.m[1 * 3 + j] + a.m[i * 3 + 2] * b.m[2 * 3 + j];
    }
  }
  *out = product;
}

void MultiplyMatrixInPlace(Matrix3* a, const Matrix3& b) { MultiplyMatrix(a, *a, b); }

void TransposeMatrix(Matrix3* m) {
  float* e = m->m;
  float t = e[1]; e[1] = e[3]; e[3] = t;
  t = e[2]; e[2] = e[6]; e[6] = t;
  t = e[5]; e[5] = e[7]; e[7] = t;
}

void BuildAxisRotation(Matrix3* out, int32_t axis, int32_t angle) {
  if (axis < AXIS_X || axis > AXIS_Z) return;
  int64_t a = angle;
  if (a >= ANGLE_UNITS_PER_TURN) a %= ANGLE_UNITS_PER_TURN;
  if (a < 0) a = ANGLE_UNITS_PER_TURN - (-a % ANGLE_UNITS_PER_TURN);
  float r = AngleToRadians(static_cast<int32_t>(a));
  float c = FloatCos(r);
  float s = FloatSin(r);
  switch (axis) {
    case AXIS_X: *out = Matrix3{{1, 0, 0, 0, c, s, 0, -s, c}}; break;
    case AXIS_Y: *out = Matrix3{{c, 0, -s, 0, 1, 0, s, 0, c}}; break;
    default: *out = Matrix3{{c, s, 0, -s, c, 0, 0, 0, 1}}; break;
  }
}

void BuildRotationTables() {
  for (int32_t axis = AXIS_X; axis <= AXIS_Z; ++axis) {
    for (int32_t a = 0; a < ANGLE_UNITS_PER_TURN; ++a) BuildAxisRotation(&gRotationTables[axis][a], axis, a);
  }
}

void GetRotationMatrix(Matrix3* out, int32_t axis, int32_t angle) {
  if (axis < AXIS_X || axis > AXIS_Z) return;
  *out = gRotationTables[axis][static_cast<uint32_t>(angle) & ANGLE_MASK];
}

int32_t AngleFromDelta(int32_t dx, int32_t dy) {
  int32_t axisAngle = AngleOnAxis(dx, dy);
  return axisAngle >= 0 ? axisAngle : AngleFromAtan(dx, dy);
}

int32_t AngleFromVector(float x, float y) {
  return AngleFromDelta(static_cast<int32_t>(x * 1000.0f), static_cast<int32_t>(y * 1000.0f));
}

int32_t ScreenAngleFromDelta(int32_t dx, int32_t dy) {
  int32_t axisAngle = AngleOnAxis(dx, dy);
  if (axisAngle >= 0) return axisAngle;
  float fx = static_cast<float>(dx);
  float fy = static_cast<float>(dy);
  float len = std::sqrt(fx * fx + fy * fy);
  float x = fx / len * 1000.0f;
  float y = fy / len * 1000.0f * 2.0f;
  float z = 0.0f;
  EnsureScreenTiltMatrix();
  RotateVector(gScreenTiltMatrix, &x, &y, &z);
  return AngleFromAtan(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void EnsureScreenTiltMatrix() {
  if (gScreenTiltMade) return;
  gScreenTiltMade = true;
  // Built directly rather than copied from the tables, which may not exist yet.
  BuildAxisRotation(&gScreenTiltMatrix, AXIS_X, kScreenTiltAngle);
}

int32_t BuildScreenHeadingTable() {
  if (gScreenHeadingMade) return 1;
  gScreenHeadingMade = true;
  for (int32_t a = 0; a < ANGLE_UNITS_PER_TURN; ++a) {
    float r = AngleToRadians(a);
    int32_t cx = static_cast<int32_t>(FloatCos(r) * 1000.0f);
    int32_t sy = static_cast<int32_t>(FloatSin(r) * -1000.0f);
    gScreenHeadingTable[a] = ScreenAngleFromDelta(cx, sy);
  }
  return 1;
}

int32_t gCurrentAngle = 0;
float gCurrentAngleRadians = 0.0f;

int32_t WrapAngle(int32_t angle) {
  gCurrentAngle = static_cast<int32_t>(static_cast<uint32_t>(angle) & ANGLE_MASK);
  return gCurrentAngle;
}

void SetCurrentAngle(int32_t angle) {
  WrapAngle(angle);
  gCurrentAngleRadians = AngleToRadians(gCurrentAngle);
}
