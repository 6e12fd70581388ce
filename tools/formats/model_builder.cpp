/*
 * Collects triangles into flat arrays and hands them over as a model. The shapes break down into
 * quads and triangles, and each face ends in Triangle, which turns it away from a point inside the
 * part, so callers need not care about winding. Triangle appends to the polygon, colour, texture
 * and flag arrays in step, while AddVertex lets faces share corners. Shapes may be added in any
 * order before Finish, which copies the arrays and leaves the builder unchanged.
 */
#include "model_builder.h"

#include <cmath>

namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Mid(const std::vector<Vec3>& points) {
  Vec3 m{0, 0, 0};
  for (Vec3 p : points) m = {m.x + p.x, m.y + p.y, m.z + p.z};
  float n = static_cast<float>(points.size());
  return {m.x / n, m.y / n, m.z / n};
}

}  // namespace

// Corners are shared only when all three coordinates are exactly equal, so points that differ by
// rounding stay apart.
int32_t ModelBuilder::AddVertex(Vec3 p) {
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const Vec3& q = vertices_[i];
    if (q.x == p.x && q.y == p.y && q.z == p.z) return static_cast<int32_t>(i);
  }
  vertices_.push_back(p);
  return static_cast<int32_t>(vertices_.size() - 1);
}

void ModelBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, const FaceStyle& style, float ua, float va,
                            float ub, float vb, float uc, float vc) {
  Vec3 n = Cross(Sub(b, a), Sub(c, a));
  Vec3 out = Sub(Mid({a, b, c}), inside);
  // With a = (0,0,0), b = (1,0,0) and c = (0,1,0) the normal is (0,0,1); an inside point at z = 1
  // gives a dot product of -1, so b and c trade places. Their texture coordinates go with them,
  // which keeps the picture where it was.
  if (Dot(n, out) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
    std::swap(vb, vc);
  }
  const int32_t corners[3] = {AddVertex(a), AddVertex(b), AddVertex(c)};
  const int32_t index = static_cast<int32_t>(flags_.size());
  // Corners are stored as offsets into the flat coordinate array that Finish writes, three floats
  // a vertex, so vertex 2 becomes 6.
  for (int32_t k : corners) polygons_.push_back(k * 3);
  // material, source slot, source index (rewritten on load), link, reserved
  polygons_.insert(polygons_.end(), {0, 0, index, -1, 0});
  for (int32_t k = 0; k < 3; ++k) colours_.insert(colours_.end(), {style.r, style.g, style.b});
  const float w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
  uvs_.insert(uvs_.end(), {ua / w, va / h, ub / w, vb / h, uc / w, vc / h});
  flags_.push_back(style.flags);
}

void ModelBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, const FaceStyle& style) {
  const TexRect& t = style.rect;
  // Both triangles share the diagonal a-c and each is turned by itself, so the corners may run
  // either way around the edge.
  Triangle(a, b, c, inside, style, t.u0, t.v0, t.u1, t.v0, t.u1, t.v1);
  Triangle(a, c, d, inside, style, t.u0, t.v0, t.u1, t.v1, t.u0, t.v1);
}

void ModelBuilder::Box(float x0, float x1, float y0, float y1, float z0, float z1, const FaceStyle& side,
                       const FaceStyle& top) {
  Frustum(x0, x1, y0, y1, x0, x1, y0, y1, z0, z1, side, top);
}

void ModelBuilder::Frustum(float x0, float x1, float y0, float y1, float tx0, float tx1, float ty0, float ty1,
                           float z0, float z1, const FaceStyle& side, const FaceStyle& top) {
  // Bottom corners at z1, top corners at z0.
  const Vec3 b00{x0, y0, z1}, b10{x1, y0, z1}, b11{x1, y1, z1}, b01{x0, y1, z1};
  const Vec3 t00{tx0, ty0, z0}, t10{tx1, ty0, z0}, t11{tx1, ty1, z0}, t01{tx0, ty1, z0};
  // Halfway up, over the middle of the bottom rectangle; all six faces are turned away from this
  // point.
  const Vec3 inside{(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
  Quad(t00, t10, t11, t01, inside, top);
  Quad(t00, t10, b10, b00, inside, side);
  Quad(t10, t11, b11, b10, inside, side);
  Quad(t11, t01, b01, b11, inside, side);
  Quad(t01, t00, b00, b01, inside, side);
  Quad(b00, b10, b11, b01, inside, side);
}

void ModelBuilder::Roof(float x0, float x1, float y0, float y1, float zEaves, float zRidge,
                        const FaceStyle& slope, const FaceStyle& gable) {
  const float ym = (y0 + y1) / 2;
  const Vec3 e00{x0, y0, zEaves}, e10{x1, y0, zEaves}, e11{x1, y1, zEaves}, e01{x0, y1, zEaves};
  const Vec3 r0{x0, ym, zRidge}, r1{x1, ym, zRidge};
  // The point lies a quarter of the way from eaves to ridge: with zEaves -10 and zRidge -20 it is
  // -15 + 2.5 = -12.5. That keeps it under both slopes and between the gables.
  const Vec3 inside{(x0 + x1) / 2, ym, (zEaves + zRidge) / 2 + (zEaves - zRidge) * 0.25f};
  Quad(r0, r1, e10, e00, inside, slope);
  Quad(r1, r0, e01, e11, inside, slope);
  const TexRect& t = gable.rect;
  Triangle(e00, e01, r0, inside, gable, t.u0, t.v1, t.u1, t.v1, (t.u0 + t.u1) / 2, t.v0);
  Triangle(e10, e11, r1, inside, gable, t.u0, t.v1, t.u1, t.v1, (t.u0 + t.u1) / 2, t.v0);
}

void ModelBuilder::PrismX(float x0, float x1, float y, float z, float r0, float r1, int32_t sides,
                          const FaceStyle& style) {
  const Vec3 inside{(x0 + x1) / 2, y, z};
  std::vector<Vec3> ring0, ring1;
  for (int32_t k = 0; k < sides; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
    ring0.push_back({x0, y + r0 * std::cos(a), z + r0 * std::sin(a)});
    ring1.push_back({x1, y + r1 * std::cos(a), z + r1 * std::sin(a)});
  }
  for (int32_t k = 0; k < sides; ++k) {
    const int32_t n = (k + 1) % sides;
    Quad(ring0[k], ring1[k], ring1[n], ring0[n], inside, style);
  }
  const TexRect& t = style.rect;
  // Each end is closed by a fan from corner 0 with sides - 2 triangles, so six sides make four.
  for (int32_t k = 1; k + 1 < sides; ++k) {
    Triangle(ring0[0], ring0[k], ring0[k + 1], inside, style, t.u0, t.v0, t.u1, t.v0, t.u1, t.v1);
    Triangle(ring1[0], ring1[k], ring1[k + 1], inside, style, t.u0, t.v0, t.u1, t.v0, t.u1, t.v1);
  }
}

void ModelBuilder::Plate(const std::vector<Vec3>& outline, const FaceStyle& style) {
  // A fan over the outline, once for each side: the "inside" point is pushed
  // off the plate along its normal, then to the other side.
  const Vec3 mid = Mid(outline);
  // The first three corners give the normal, so the outline needs at least three, and these must
  // not lie on one line or len is 0.
  const Vec3 n = Cross(Sub(outline[1], outline[0]), Sub(outline[2], outline[0]));
  const float len = std::sqrt(Dot(n, n));
  const Vec3 off{n.x / len * 0.01f, n.y / len * 0.01f, n.z / len * 0.01f};
  const TexRect& t = style.rect;
  for (int32_t sideSign = -1; sideSign <= 1; sideSign += 2) {
    const Vec3 inside{mid.x + off.x * sideSign, mid.y + off.y * sideSign, mid.z + off.z * sideSign};
    for (size_t k = 1; k + 1 < outline.size(); ++k)
      Triangle(outline[0], outline[k], outline[k + 1], inside, style, t.u0, t.v0, t.u1, t.v0, t.u1, t.v1);
  }
}

BseModel ModelBuilder::Finish(float scale) const {
  BseModel m;
  for (Vec3 v : vertices_) m.vertices.insert(m.vertices.end(), {v.x * scale, v.y * scale, v.z * scale});
  m.polygons = polygons_;
  m.colours = colours_;
  m.uvs = uvs_;
  m.flags = flags_;
  m.scale = scale;
  return m;
}
