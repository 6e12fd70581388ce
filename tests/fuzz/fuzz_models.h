// What the model readers' fuzz targets share: a small software target to
// draw into and a model store emptied after every input.
#pragma once

// The fuzz process, the angle tables and a 64 x 48 software target.
void InitModelFuzzing();
// Every slot released and cleared, with its textures, shadow textures and
// keyframe blocks.
void EmptyModelStore();
