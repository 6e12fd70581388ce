/*
 * Runs one SDL output device at a time: opening closes the previous one first, and the device's
 * callback then pulls frames from the mixer until closing stops it.
 */
#include "os/os_audio.h"

#include <SDL.h>

#include <cstring>

#include "os/os_env.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
OsAudioMixer gMixer = nullptr;

void AudioCallback(void*, Uint8* stream, int len) {
  if (gMixer)
    gMixer(reinterpret_cast<int16_t*>(stream), len / 4);
  else
    std::memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace

OsAudioResult OsOpenAudio(int32_t rate, OsAudioMixer mixer) {
  OsCloseAudio();
  const char* driver = OsGetEnv("SDL_AUDIODRIVER");
  if (driver && SDL_strcasecmp(driver, "dummy") == 0) return OS_AUDIO_NULL;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return OS_AUDIO_FAILED;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  gMixer = mixer;
  // With no changes allowed, SDL converts to the hardware's format itself, and the callback keeps
  // its four-byte frames.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (gDevice == 0) {
    gMixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return OS_AUDIO_FAILED;
  }
  SDL_PauseAudioDevice(gDevice, 0);
  return OS_AUDIO_OPEN;
}

void OsCloseAudio() {
  if (!gDevice) return;
  // SDL waits here for a running callback, so the mixer is cleared after its last call.
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  gMixer = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void OsLockAudio() {
  if (gDevice) SDL_LockAudioDevice(gDevice);
}

void OsUnlockAudio() {
  if (gDevice) SDL_UnlockAudioDevice(gDevice);
}
