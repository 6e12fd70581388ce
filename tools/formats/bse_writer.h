// The writer of BSE model files: a 16-byte header ("BSE1", polygon, vertex and
// keyframe counts), then the tagged chunks VERT, POLY, COLR, UVS0, FLAG,
// [FRMS], SCAL, [AUVS] in that order, with no chunk lengths. The model is held
// here in the file's own shape, so fixtures can also write files the game's
// writer never would (a missing SCAL, counts that lie, wrong tags).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t BSE_POLYGON_WORDS = 8;

struct BseModel {
  std::vector<float> vertices;     // V x (x, y, z)
  std::vector<int32_t> polygons;   // P x 8 words: corners 0..2 (3 x vertex index), material, source slot,
                                   // source index, link, reserved
  std::vector<uint8_t> colours;    // P x 9 (r, g, b of corners 0..2); empty writes 0xFF everywhere
  std::vector<float> uvs;          // P x 6 (u, v of corners 0..2)
  std::vector<uint32_t> flags;     // P polygon flags
  uint32_t frameCount = 0;         // F
  std::vector<float> keyframes;    // F x V x 3
  float scale = 1.35f;             // the scale the vertices are stored at
  std::vector<float> animatedUvs;  // F x P x 6, or empty

  uint32_t PolygonCount() const { return static_cast<uint32_t>(polygons.size() / BSE_POLYGON_WORDS); }
  uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size() / 3); }
};

// What a fixture may change about the file written.
struct BseWriteOptions {
  bool writeScale = true;        // false leaves the SCAL chunk out
  uint32_t polygonCount = ~0u;   // the header's counts; ~0u writes the model's own
  uint32_t vertexCount = ~0u;
  const char* vertexTag = "VERT";
};

std::vector<uint8_t> MakeBseFile(const BseModel& model, const BseWriteOptions& options = {});
bool WriteBseFile(const std::string& path, const BseModel& model, std::string* error);
