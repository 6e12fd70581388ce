// Directions and rotations: integer angles of 4096 units per turn (0 along +x,
// 1024 toward -y), 3 x 3 rotation matrices and their per-axis tables, and the
// table that maps a world heading to the heading a model shows on screen.
//
// These results feed motion, steering, firing and image rotation, so they must
// be identical on every machine of a network game: all arithmetic is single
// precision float (no FMA contraction, no fast-math), and the arc tangent is
// our own routine rather than the C library's.
#pragma once
#include <cstdint>

constexpr int32_t ANGLE_UNITS_PER_TURN = 4096;
constexpr int32_t ANGLE_MASK = ANGLE_UNITS_PER_TURN - 1;

// Nine floats, row-major; acts on a column vector on its right.
struct Matrix3 {
  float m[9];
};

enum RotationAxis : int32_t { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

// Entry a of table k is the rotation by angle a about axis k. Built by
// InitAngleMath (BuildRotationTables) once at program start; read-only after.
extern Matrix3 gRotationTables[3][ANGLE_UNITS_PER_TURN];
// Entry a: on-screen heading of a model whose world heading is a. Built once,
// on the first BuildScreenHeadingTable call; never rebuilt.
extern int32_t gScreenHeadingTable[ANGLE_UNITS_PER_TURN];
// Rotation about X by 374 units; made on the first EnsureScreenTiltMatrix call.
extern Matrix3 gScreenTiltMatrix;

// Builds the rotation tables and the screen heading table. Called at start-up
// and by every test fixture that moves or draws anything.
void InitAngleMath();

// Sets round-to-nearest single precision with exceptions masked (on SSE
// hardware float arithmetic already is single precision).
void ResetFpuControlWord();

// angle x 0.001533980787841797, rounded to f32.
float AngleToRadians(int32_t angle);

// Our own arc tangent in double precision (one routine for every machine).
double ArcTangent2(double y, double x);

// Inline: the model drawing turns every vertex through it twice a frame.
inline void RotateVector(const Matrix3& m, float* x, float* y, float* z) {
  const float ox = *x, oy = *y, oz = *z;
  *x = m.m[0] * ox + m.m[1] * oy + m.m[2] * oz;
  *y = m.m[3] * ox + m.m[4] * oy + m.m[5] * oz;
  *z = m.m[6] * ox + m.m[7] * oy + m.m[8] * oz;
}
// out = a x b; out may be a or b.
void MultiplyMatrix(Matrix3* out, const Matrix3& a, const Matrix3& b);
void MultiplyMatrixInPlace(Matrix3* a, const Matrix3& b);
void TransposeMatrix(Matrix3* m);
// Any angle (wrapped); an axis other than 0, 1, 2 leaves out untouched.
void BuildAxisRotation(Matrix3* out, int32_t axis, int32_t angle);
void BuildRotationTables();
// Copies the table entry of the wrapped angle; an axis other than 0, 1, 2
// leaves out untouched.
void GetRotationMatrix(Matrix3* out, int32_t axis, int32_t angle);

// Angle 0..4095 of the world direction (dx, dy).
int32_t AngleFromDelta(int32_t dx, int32_t dy);
// AngleFromDelta of the components x 1000, truncated toward zero.
int32_t AngleFromVector(float x, float y);
// Angle 0..4095 that the direction (dx, dy) shows on screen through the tilt.
int32_t ScreenAngleFromDelta(int32_t dx, int32_t dy);

void EnsureScreenTiltMatrix();
// Fills gScreenHeadingTable on its first call; always returns 1.
int32_t BuildScreenHeadingTable();

// The angle scratch pad: one value shared by every caller of WrapAngle and
// SetCurrentAngle (callers take cos and sin of gCurrentAngleRadians). Never
// cleared; each call overwrites it.
extern int32_t gCurrentAngle;
extern float gCurrentAngleRadians;

// angle & 4095 in two's complement (-1 gives 4095, -4096 gives 0); also
// stored in gCurrentAngle.
int32_t WrapAngle(int32_t angle);
// WrapAngle, and the wrapped angle in radians (rounded to f32) in
// gCurrentAngleRadians.
void SetCurrentAngle(int32_t angle);
