// The program's one random generator.
#pragma once
#include <cstdint>

extern uint32_t gRandomState;

void SeedRandom(uint32_t seed);
// x := x * 214013 + 2531011 (mod 2^32); returns (x >> 16) & 32767.
int32_t Random();
