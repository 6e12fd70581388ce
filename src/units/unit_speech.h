// Voice lines of the player's units and the network taunts.
#pragma once
#include <cstdint>

#include "world/unit_services.h"  // PlayUnitSpeech, answered here

constexpr int32_t TAUNT_ROWS = 4;
constexpr int32_t TAUNTS_PER_ROW = 6;
extern const int32_t kTauntTable[TAUNT_ROWS * TAUNTS_PER_ROW];

// The taunt file n (.vag, else a 16-bit .wav) as cue 255 at the effects
// volume less attenuation; nothing when neither exists.
void PlayTaunt(int32_t n, int32_t attenuation);
// One of the six taunts of a row, unless the side-speech switch is set.
void PlayRandomTaunt(int32_t group);
