// The sample data set's sounds that stand for something: explosions by size,
// engines (tracks, wheels, rotors, jets, propellers, boats), speech cues
// (a voiced "yes sir" of formants), ambiences (river, surf, wind, jungle) and
// music that loops without a seam. Everything is synthesised from code.
#pragma once
#include <cstdint>
#include <vector>

// The samples of built-in cue id, or empty when the cue has no sound of
// this kind (the caller then makes its own). stereo is set for the stereo ones.
std::vector<int16_t> SynthesiseNamedCue(int32_t id, uint32_t rate, bool* stereo);

// A music track of `seconds` whose end joins its start: every voice is
// periodic over the whole length and nothing falls silent between notes.
// attack: the fast track (stereo), else the calm one; set 0 or 1 transposes.
std::vector<int16_t> SynthesiseLoopingMusic(bool attack, int32_t set, uint32_t rate, uint32_t seconds);
