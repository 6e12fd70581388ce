// The audio device: moves the program's own mix to SDL's audio device. The
// mixing is done by the caller's function, on SDL's audio thread.
#pragma once
#include <cstdint>

// Fills frames interleaved stereo 16-bit frames at the device rate.
using OsAudioMixer = void (*)(int16_t* out, int32_t frames);

enum OsAudioResult : int32_t {
  OS_AUDIO_FAILED = -1,  // no device could be opened
  OS_AUDIO_NULL = 0,     // SDL_AUDIODRIVER=dummy: no device, the caller keeps time itself
  OS_AUDIO_OPEN = 1,     // the device plays and calls mixer
};

// Opens the device for stereo 16-bit at rate Hz and starts it.
OsAudioResult OsOpenAudio(int32_t rate, OsAudioMixer mixer);
void OsCloseAudio();
// Held around every change of what the mixer reads; no-ops without a device.
void OsLockAudio();
void OsUnlockAudio();
