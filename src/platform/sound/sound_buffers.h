// The buffer pool shared by the device calls and the mixer (sound-private).
#pragma once
#include <cstdint>

#include "sound_device.h"

struct SoundBuffer {
  int16_t* samples;
  uint32_t frames;
  uint32_t frequency;
  uint64_t position;  // frames, 16.16 fixed point
  uint32_t step;      // position change per output frame, 16.16
  int32_t volume;     // hundredths of a decibel
  int32_t pan;
  int32_t gainLeft;   // 1.14 fixed point
  int32_t gainRight;
  uint8_t used;
  uint8_t playing;
  uint8_t looping;
};

// Index 0 is never used, so a handle is its own index.
extern SoundBuffer gSoundBuffers[SOUND_BUFFER_COUNT + 1];
