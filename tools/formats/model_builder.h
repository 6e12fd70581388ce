// Builds low-poly models for the sample data out of boxes, wedges, prisms and
// flat plates, each face mapped onto a rectangle of a 128-pixel-wide texture.
//
// Model frame: x forward, y to the right, z down (the ground is z = 0, the
// model stands at z < 0). Every triangle is wound so that its normal
// (b - a) x (c - a) points out of the part it belongs to, which is the side
// the drawing keeps.
#pragma once
#include <cstdint>
#include <vector>

#include "bse_writer.h"

struct Vec3 {
  float x, y, z;
};

// A rectangle of the texture in texels (u0, v0) .. (u1, v1), and whether the
// face is textured at all.
struct TexRect {
  float u0, v0, u1, v1;
};

struct FaceStyle {
  TexRect rect;
  uint8_t r = 255, g = 255, b = 255;  // corner colours
  uint32_t flags = 0x01;              // MESH_TEXTURED by default
};

class ModelBuilder {
 public:
  explicit ModelBuilder(int32_t textureWidth = 128, int32_t textureHeight = 128)
      : textureWidth_(textureWidth), textureHeight_(textureHeight) {}

  // One triangle; it is turned around when its normal points toward inside.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, const FaceStyle& style, float ua, float va, float ub,
                float vb, float uc, float vc);
  // A quad a-b-c-d (in order around its edge) as two triangles, the texture
  // rectangle laid a->b along u and b->c along v.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, const FaceStyle& style);
  // An axis-aligned box; top is the face at z0 (z0 < z1).
  void Box(float x0, float x1, float y0, float y1, float z0, float z1, const FaceStyle& side,
           const FaceStyle& top);
  // A box whose top face is narrowed to [tx0, tx1] x [ty0, ty1] (sloped sides).
  void Frustum(float x0, float x1, float y0, float y1, float tx0, float tx1, float ty0, float ty1, float z0,
               float z1, const FaceStyle& side, const FaceStyle& top);
  // A roof: a ridge along x at height zRidge over a rectangle at height zEaves.
  void Roof(float x0, float x1, float y0, float y1, float zEaves, float zRidge, const FaceStyle& slope,
            const FaceStyle& gable);
  // An n-sided prism along the x axis (barrels, fuselages), radius r about (y, z).
  void PrismX(float x0, float x1, float y, float z, float r0, float r1, int32_t sides, const FaceStyle& style);
  // A flat plate (wings, rotor blades) given by its corners, visible from both sides.
  void Plate(const std::vector<Vec3>& outline, const FaceStyle& style);

  // The model, its vertices scaled by scale and stored with that SCAL.
  BseModel Finish(float scale) const;

 private:
  int32_t AddVertex(Vec3 p);

  int32_t textureWidth_, textureHeight_;
  std::vector<Vec3> vertices_;
  std::vector<int32_t> polygons_;
  std::vector<uint8_t> colours_;
  std::vector<float> uvs_;
  std::vector<uint32_t> flags_;
};
