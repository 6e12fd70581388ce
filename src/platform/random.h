// The program's one random generator.
#pragma once
#include <cstdint>

extern uint32_t gRandomState;

void SeedRandom(uint32_t seed);
// x := x * 214013 + 2531011 (mod 2^32); returns (x >> 16) & 32767.
int32_t Random();
// The same generator on a state of the caller's: what only the picture uses
// (light flicker) keeps its own state, so that the frame rate and the lights in
// view never move the simulation's sequence.
int32_t RandomFrom(uint32_t* state);
