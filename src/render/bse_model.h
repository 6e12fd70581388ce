// BSE, the program's own model format: a mesh and its keyframes written out
// field by field. A 16-byte header ("BSE1", u32 polygon count P, vertex count
// V, keyframe count F), then tagged chunks with no lengths, in this order:
//   VERT V x 3 f32 | POLY P x 8 i32 | COLR P x 9 bytes | UVS0 P x 6 f32 |
//   FLAG P x u32 | FRMS F x V x 3 f32 (F > 0) | SCAL f32 | AUVS F x P x 6 f32 (optional)
// Vertices and keyframes are stored at the SCAL scale; a reader at another
// slot scale rescales them. A file without SCAL is read at the slot's scale
// and, as files have always been read, its AUVS chunk is then missed.
#pragma once
#include <cstdint>

#include "render/model_records.h"

constexpr int32_t BSE_ERROR_SIZE = 256;

// Reads the file into the slot's mesh and keyframes. The slot has just been
// cleared and set up by the model store (its scale set, its first texture
// loaded). 1 on success; 0 when the file is missing or refused, with the
// reason, naming the file and the bad value, in error.
int32_t ReadBseModel(const char* name, int32_t slot, char* error, int32_t errorSize);
// The same over bytes in memory (what the reader and the fuzz target share).
int32_t ParseBseModel(const uint8_t* bytes, uint32_t size, const char* name, ModelSlot* slot, char* error,
                      int32_t errorSize);

// Writes the mesh and its keyframes with SCAL = scale to the given name with
// its extension replaced by .BSE (a name without one gets .BSE added). A mesh
// without colours is given a block of 0xFF colours first, which it keeps.
// 1 when written, 0 when the file cannot be created.
int32_t WriteBseModel(MeshRecord* mesh, const char* name, int32_t frameCount, const float* keyframes, float scale);
