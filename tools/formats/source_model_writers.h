// Writers of the source model formats the game reads besides BSE: LightWave
// objects (IFF FORM LWOB, big-endian) with their .uv companion text, ASE
// scene text with mesh animation blocks, and legacy KMD polygon lists. Each
// holds its model in the file's own shape, so fixtures can also write what
// the game's own tools never would; the *FromBse functions turn a BSE model
// into the file that loads back into the same mesh.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bse_writer.h"

// --- LightWave ---------------------------------------------------------
struct LwobModel {
  std::vector<float> points;                     // (x, y, z) per point, as stored
  std::vector<std::vector<uint16_t>> polygons;   // point indices of each polygon
  std::vector<int16_t> surfaces;                 // surface number per polygon (1 when missing)
  std::string formType = "LWOB";
};
// One IFF chunk: tag, big-endian size, payload, a pad byte when the size is odd.
std::vector<uint8_t> IffChunk(const char* tag, const std::vector<uint8_t>& payload);
// FORM, size, type, then the chunks SRFS, PNTS, POLS.
std::vector<uint8_t> MakeLwobFile(const LwobModel& model);

// The .uv companion: per polygon (in POLS order) the UV of each of its first
// three points in the file's corner order, and whether it is translucent.
struct UvPolygon {
  float uv[3][2];
  bool translucent = false;
};
std::string MakeUvFile(const std::vector<UvPolygon>& polygons);

// --- ASE -------------------------------------------------------------------
struct AseObject {
  std::string name;
  std::vector<float> vertices;      // V x 3, as stored
  std::vector<int32_t> faces;       // F x 3 local vertex indices
  std::vector<int32_t> materials;   // F material ids, -1 writes no *MESH_MTLID
  std::vector<float> textureVertices;  // T x 3 (u, v, w) as stored
  std::vector<int32_t> textureFaces;   // F x 3 indices, or empty
  std::vector<float> colourVertices;   // C x 3
  std::vector<int32_t> colourFaces;    // F x 3, or empty
  std::vector<std::vector<float>> frames;  // per keyframe V x 3 (the animation block), or none
};
struct AseSubmaterial {
  std::string bitmap;  // "" no *BITMAP
  float transparency = 0.0f;
  float selfIllumination = 0.0f;
};
struct AseScene {
  std::vector<AseSubmaterial> submaterials;
  std::vector<AseObject> objects;
};
std::string MakeAseFile(const AseScene& scene);

// --- KMD -------------------------------------------------------------------
struct KmdPolygon {
  uint8_t countAndStep = 3;
  uint8_t textured = 0xFF;
  int16_t u[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};
  float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0};
  uint16_t textureWidth = 128, textureHeight = 128;
};
// A u32 count, then 128 bytes per polygon (the texture key written as 0).
std::vector<uint8_t> MakeKmdFile(const std::vector<KmdPolygon>& polygons, uint32_t countOverride = ~0u);

// --- Twins of a BSE model -----------------------------------------------
// The files that load back (at any scale) into the mesh the BSE model loads
// into: same vertices, corners, UVs and textured/translucent flags (LightWave
// keeps only those two flags and no colours; KMD keeps the textured flag,
// texels rounded to the 127 steps of a 128-texel texture, and unshared
// corners). `bitmap` is the texture the ASE scene names.
LwobModel LwobFromBse(const BseModel& model);
std::vector<UvPolygon> UvFromBse(const BseModel& model);
AseScene AseFromBse(const BseModel& model, const std::string& objectName, const std::string& bitmap);
std::vector<KmdPolygon> KmdFromBse(const BseModel& model);
