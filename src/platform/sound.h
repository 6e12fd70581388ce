// The sound device, its channels and streams.
#pragma once

void InitSound();
void ShutdownSound();

#include <cstdint>
// Plays a sound cue (1..67) on a free channel; a larger right volume pans right.
void PlaySoundCue(int32_t cue, int32_t right, int32_t left);
