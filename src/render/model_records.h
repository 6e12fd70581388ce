// The model records: the slot table every 3D model lives in, the mesh a slot
// draws, the mesh's 32-byte polygon, and the screen polygon that the software
// rasterizer, the triangle queue and the legacy detail lists all take.
//
// Table: gModelSlots, for the program. A slot is free while inUse is 0; the
// model loaders take the first free slot and clear it whole before filling
// it; ReleaseModelSlot / ReleaseAllModels free what a slot owns.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t MODEL_SLOTS = 250;
constexpr int32_t MODEL_TEXTURE_LEVELS = 3;
constexpr int32_t MODEL_NAME_SIZE = 256;
// The scale a loaded model's vertices are stored at, per unit of the scale asked for.
constexpr float MODEL_SCALE_FACTOR = 1.35f;
constexpr int32_t SHADOW_CORNERS = 4;

// MeshRecord.polygonFlags.
constexpr uint32_t MESH_TEXTURED = 0x01;
constexpr uint32_t MESH_TRANSLUCENT = 0x02;
constexpr uint32_t MESH_SELF_LIT = 0x04;
constexpr uint32_t MESH_ALPHA = 0x10;

// PolygonRecord.flags.
constexpr uint16_t POLY_TRANSLUCENT = 0x80;
constexpr uint16_t POLY_POINT_SAMPLED = 0x200;
constexpr uint16_t POLY_ADDITIVE = 0x800;
// PolygonRecord.textured.
constexpr uint8_t POLY_UNTEXTURED = 0x00;
constexpr uint8_t POLY_TEXTURED = 0xFF;
// PolygonRecord.countAndStep: bits 0-2 the vertex count; bits 3-6 the
// brightness code of flat lighting, its low three bits the amount and its top
// bit (bit 6 of the byte) brighten instead of darken.
constexpr uint8_t POLY_VERTEX_COUNT_MASK = 0x07;
constexpr int32_t POLY_STEP_SHIFT = 3;
constexpr uint8_t POLY_STEP_AMOUNT_MASK = 0x07;  // after the shift
constexpr uint8_t POLY_STEP_BRIGHTEN = 0x40;
constexpr int32_t POLY_MAX_VERTICES = 4;

// ModelSlot.lightType.
constexpr int32_t LIGHT_NONE = 0;
constexpr int32_t LIGHT_FACE = 1;
constexpr int32_t LIGHT_VERTEX = 2;

// One triangle of a mesh: eight 32-bit words, stored whole in BSE files
// (written and read word by word, little-endian).
struct MeshPolygon {
  // 3 x the vertex index of corners 0, 1, 2: the index of the vertex's x in
  // the vertices array viewed as one float array. Kept in this form in memory,
  // in BSE files and in every loop that walks the mesh; loaders check that
  // each is a multiple of 3 and below 3 x vertexCount.
  int32_t corners[3];
  int32_t material;     // ASE material id, LWOB surface number, 0 for KMD; not drawn
  int32_t sourceSlot;   // slot whose uvs, flags, colours, texture and light type this polygon uses
  int32_t sourceIndex;  // the polygon's index in the source slot's mesh
  int32_t link;         // next polygon of the same depth bucket while a model is sorted, -1 end
  int32_t reserved;     // unused, carried through BSE files unchanged
};
static_assert(sizeof(MeshPolygon) == 32);
static_assert(offsetof(MeshPolygon, corners) == 0);
static_assert(offsetof(MeshPolygon, material) == 12);
static_assert(offsetof(MeshPolygon, sourceSlot) == 16);
static_assert(offsetof(MeshPolygon, sourceIndex) == 20);
static_assert(offsetof(MeshPolygon, link) == 24);
static_assert(offsetof(MeshPolygon, reserved) == 28);

constexpr int32_t MESH_COLOUR_BYTES = 9;  // per polygon: r, g, b of corner 0, then 1, then 2
constexpr int32_t MESH_UV_FLOATS = 6;     // per polygon: u, v of corner 0, then 1, then 2

// The mesh a slot draws. Every buffer but texturePixels is a tracked block
// owned by the slot; all are flat float arrays so the drawing loops stay
// simple. Counts are set by the loaders, which refuse a mesh with no
// polygons or no vertices.
struct MeshRecord {
  int32_t polygonCount;
  int32_t vertexCount;
  float* vertices;             // vertexCount x (x, y, z), model units at the slot's scale
  float* vertexNormals;        // vertexCount x 3, length about 256
  float* transformed;          // vertexCount x 3, as the last transform left them
  float* turnedVertexNormals;  // vertexCount x 3, turned by the model matrix
  MeshPolygon* polygons;       // polygonCount
  float* faceNormals;          // polygonCount x 3, length 256
  float* turnedFaceNormals;    // polygonCount x 3, turned by the model matrix and the view tilt
  uint8_t* colours;            // polygonCount x 9, or null: every corner 255, 255, 255
  uint16_t* texturePixels;     // pixels of the slot's first texture image; not owned
  float* uvs;                  // polygonCount x 6, each 0..1 across the texture
  uint32_t* polygonFlags;      // polygonCount x MESH_* bits
  float* animatedUvs;          // frameCount x polygonCount x 6, or null (ASE only)
  int32_t textureWidth;
  int32_t textureHeight;
};

struct PolygonRecord;
// A detail level's polygon list of a legacy (KMD) model. Held by value in the
// slot: polygons null means the level has no list.
struct LegacyPolygonList {
  uint32_t count;
  PolygonRecord* polygons;  // count records, one tracked block owned by the slot
};

// The screen polygon: filled by the model drawing for software faces and
// shadow triangles, by the legacy loader, and by the queue's glow quads. Only
// ever in memory (the KMD file record is a different, 128-byte layout read
// field by field), so nothing relies on its size.
struct PolygonRecord {
  uint8_t countAndStep;  // POLY_VERTEX_COUNT_MASK, POLY_STEP_*
  uint8_t textured;      // POLY_UNTEXTURED or POLY_TEXTURED
  uint16_t flags;        // POLY_*
  // Projected vertices: x and y relative to the centre of the target; z the
  // depth the z-buffer and the queue use.
  float screenX[POLY_MAX_VERTICES], screenY[POLY_MAX_VERTICES], screenZ[POLY_MAX_VERTICES];
  float worldX[POLY_MAX_VERTICES], worldY[POLY_MAX_VERTICES], worldZ[POLY_MAX_VERTICES];
  // Vertex colours: the software rasterizers take 255 as full, the queue 280.
  int16_t red[POLY_MAX_VERTICES], green[POLY_MAX_VERTICES], blue[POLY_MAX_VERTICES];
  int32_t u[POLY_MAX_VERTICES], v[POLY_MAX_VERTICES];  // texel coordinates
  uint16_t textureWidth;
  uint16_t textureHeight;
  uint16_t textureRowLength;  // the width again
  // The texture image, as a key of the texture key table
  // (render/texture_keys.h), 0 = none. A 32-bit field cannot hold a pixel
  // pointer on a 64-bit machine, so it names the image by key instead; a key
  // outlives nothing it names.
  uint32_t textureKey;
};

// One model. The fields up to shadowTolerance are the model's own; the
// last fields are this program's additions beside them.
struct ModelSlot {
  uint32_t inUse;  // set by the loaders, cleared only by ReleaseModelSlot
  LegacyPolygonList detailLists[MODEL_TEXTURE_LEVELS];  // KMD models only
  MeshRecord mesh;
  ImageRecord textures[MODEL_TEXTURE_LEVELS];  // level 0 for every format; 1, 2 for KMD detail loads; 128 wide
  int32_t tweenSteps;     // interpolation steps between keyframes (3DSFRAMES), 0 none
  int32_t cachedTilt2;    // the last transform's key; -1 after loading
  int32_t cachedHeading;  // screen heading
  int32_t cachedTilt1;
  float scale;  // the scale given to the loader x MODEL_SCALE_FACTOR
  float cachedScale;  // -1 after loading
  float shadowCornerX[SHADOW_CORNERS], shadowCornerY[SHADOW_CORNERS], shadowCornerZ[SHADOW_CORNERS];
  int32_t cachedAltitude;
  uint32_t dirty;        // 1 forces the next draw to transform again; 1 after loading
  int32_t appliedFrame;  // animation counter whose pose the mesh holds, -1 none
  int32_t lightType;     // LIGHT_*; 3DFILE
  float shadowBelowGround;  // 3DFILE's fourth value (BSE, KMD); 0: no shadow below ground
  float maxZ;               // largest vertex z, found at the first draw
  float lightColour[3];     // 3DFILE, default 1.0 each
  float lightDivisors[3];   // 3DFILE, defaults 512, 400, 640
  uint32_t maxZKnown;
  char fileName[MODEL_NAME_SIZE];  // base.BSE for mesh formats, the .KMD path for legacy models
  int32_t frameCount;              // keyframes, 0 not animated
  float* keyframes;                // frameCount x vertexCount x 3, at the slot's scale; owned
  uint32_t fromBse;
  int32_t shadowImage;    // 0..31, negative: no shadow; 3DFILE, default 0
  float shadowTolerance;  // depth band of the shadow footprint, unscaled; default 50, TOLORANCESHADOW
  // Ours: ACTION's sixth value, which the model has no field for.
  int32_t actionValue;
  // Ours: the texture key of each texture image (0 none), what screen
  // polygons carry in textureKey; registered with the image, released with it.
  uint32_t textureKeys[MODEL_TEXTURE_LEVELS];
};

extern ModelSlot gModelSlots[MODEL_SLOTS];

// Frees the mesh's owned buffers (vertices, polygons, both normal sets,
// colours, uvs, flags, animated uvs, transformed vertices and both turned
// normal sets) where set, and nulls each pointer. texturePixels belongs to
// the slot's first texture image and stays; so do the counts.
void FreeMeshBuffers(MeshRecord* mesh);
