// KMD, the program's older model format: a u32 polygon count N, then N
// 128-byte polygon records (little-endian):
//   0 u8 vertex count (bits 0-2, 3 or 4) and brightness code | 1 u8 textured
//   (0xFC..0xFF) | 2..49 unused | 50 4 x i16 u texels | 58 4 x i16 v texels |
//   66..67 unused | 68 4 x f32 x | 84 4 x f32 y | 100 4 x f32 z |
//   116 u16 texture width | 118 u16 height | 120 u16 row length |
//   122 u16 reserved | 124 u32 texture key (a stored pointer, replaced on load)
// LoadLegacyModel (render/model_sources.h) keeps the records as the slot's
// detail list of the level asked for, and builds the slot's mesh from them.
#pragma once
#include <cstdint>

#include "render/model_records.h"

constexpr uint32_t KMD_RECORD_SIZE = 128;
constexpr uint32_t KMD_HEADER_SIZE = 4;
// The 3DMIPS levels of a legacy model.
constexpr int32_t KMD_DETAIL_LEVELS = 3;

// Mirrors every polygon of the list in x and restores its winding: x of
// vertices 0..c-1 negated, then for c = 3 vertices 0 and 2 swap, for c = 4
// vertices 0 and 1 and vertices 2 and 3 swap (world x, y, z and texels u, v).
void MirrorLegacyPolygons(LegacyPolygonList* list);
// The unit normal (b - a) x (c - a) / |...| of world vertices 0, 1, 2 into
// n[3]; (0, 0, 0) when they lie on a line.
void ComputePolygonPlane(const PolygonRecord& polygon, float n[3]);
// Decodes a KMD file in memory into a new list (AllocateMemory, all other
// fields zero). 1 on success; 0 with the reason in error, nothing allocated.
int32_t ParseKmdPolygons(const uint8_t* bytes, uint32_t size, const char* name, LegacyPolygonList* list,
                         char* error, int32_t errorSize);
