// The readers of the source model formats the model store hands a slot to:
// LightWave objects with their .uv companion, ASE scenes, and the legacy KMD
// loader. Each fills the slot it is given (already cleared, its scale set and
// its texture loaded) and returns 1, or 0 with the reason in error, naming
// the file and the chunk or line at fault. The files are outside input: every
// count, index and offset is checked before it is used.
//   LightWave: render/lwob_model.cpp; ASE: render/ase_model.cpp; KMD:
//   render/kmd_model.cpp (the record layout is in render/kmd_model.h).
#pragma once
#include <cstdint>

#include "platform/angles.h"

int32_t ReadLightwaveMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                          int32_t errorSize);
int32_t ReadAseMesh(const char* name, int32_t slot, float scale, const Matrix3& orientation, char* error,
                    int32_t errorSize);
// The object tables the last ASE scene read left: object i's name (its
// NODE_NAME; empty for a skipped one) and the mesh's vertex and polygon
// counts when it began. gAseFrameCount: the keyframes the last
// ReadAseAnimation found. Overwritten by every read.
constexpr int32_t ASE_MAX_OBJECTS = 128;
constexpr int32_t ASE_NAME_SIZE = 256;
extern uint8_t gAseObjectCount;
extern char gAseObjectNames[ASE_MAX_OBJECTS][ASE_NAME_SIZE];
extern int32_t gAseObjectVertexBase[ASE_MAX_OBJECTS];
extern int32_t gAseObjectPolygonBase[ASE_MAX_OBJECTS];
extern int32_t gAseFrameCount;
// The mesh animation blocks of the scene as keyframes. With keyframes null it
// only counts them (gAseFrameCount). Otherwise keyframes holds maxFrames x
// vertexCount vertices (made by the caller after a counting call): they are
// zeroed and filled, and *animatedUvs (freed first) becomes maxFrames x
// polygonCount x 6 floats of per-frame UVs. Objects are found by name
// through tables taken from this file, so the call does not depend on which
// scene was read last; the blocks of objects the mesh does not hold are skipped.
void ReadAseAnimation(const char* name, float* keyframes, int32_t vertexCount, float scale, int32_t maxFrames,
                      int32_t polygonCount, float** animatedUvs, int32_t slot);
// A KMD model: the slot it took (or the slot that already holds this file
// at this scale, for level 0), or -1 when it has no texture (base.BMP or
// base.TGA), no slot is free, or the file is refused (gModelLoadError says
// why). Levels 1 and 2 (3DMIPS) join the model in the given slot, which must
// be in use: they replace only that level's polygon list and texture.
int32_t LoadLegacyModel(const char* name, float scale, int32_t detailLevel, int32_t slot);
