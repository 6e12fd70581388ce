// Normals, levels of detail and animation poses of a loaded model. Several
// objects share one model slot, so whoever draws an animated model poses its
// mesh with SetModelFrame just before the draw and then sets the slot's dirty
// flag; the normals follow every pose.
#pragma once
#include <cstdint>

#include "render/model_records.h"

// The requested detail level 0..2 (the interface's resource boxes raise it);
// for the program.
extern int32_t gModelDetailLevel;

// Face normals (b - a) x (c - a) scaled to length 256. A face whose corners
// lie on a line gets (0, 0, 0). The buffer is made once per mesh and reused.
void ComputeFaceNormals(MeshRecord* mesh);
// Per vertex, the mean of the unit normals of every corner that uses it
// (a vertex used twice by one face counts twice) times 256, not renormalised:
// a crease vertex is shorter than 256. Unused vertices keep (0, 0, 0).
void ComputeVertexNormals(MeshRecord* mesh);

// gModelDetailLevel when the slot has a list there, else the nearest lower
// level that has one, else 0. The second argument is not used.
int32_t GetModelDetailLevel(int32_t slot, int32_t unused);

// Poses the mesh from keys (keyFrames frames of vertexCount vertices, frame
// after frame) and recomputes both normal sets:
//  - from <= 0, steps < 1: frame counter as it is;
//  - from <= 0, steps >= 1: n = steps + 1, frame = counter / n (at most
//    frames - 1), next = frame + 1 or wrap when that reaches frames,
//    t = counter % n; each coordinate a + (b - a) / n * t;
//  - from >= 1 (blending out of another animation, frames being the blend
//    count left): t = (steps - frames + 1) % n with C's sign, so a count past
//    steps + 1 extrapolates; from frame from - 1 toward frame counter.
// Animated UVs take frame `frame` while interpolating, frame counter otherwise.
// Every keyframe index is kept inside 0..keyFrames - 1 (counters come from
// saves and peers); nothing happens without keys.
void SetModelFrame(MeshRecord* mesh, const float* keys, int32_t counter, int32_t frames, int32_t steps,
                   int32_t wrap, int32_t from, int32_t keyFrames);
