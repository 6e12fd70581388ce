/*
 * Steps a shared linear congruential state; from the initial state 1 the first result is 41.
 */
#include "platform/random.h"

uint32_t gRandomState = 1;

void SeedRandom(uint32_t seed) { gRandomState = seed; }

int32_t RandomFrom(uint32_t* state) {
  *state = *state * 214013u + 2531011u;
  return static_cast<int32_t>((*state >> 16) & 32767u);
}

int32_t Random() { return RandomFrom(&gRandomState); }
