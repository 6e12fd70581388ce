// The sound device as the channels and streams see it: secondary buffers of
// 16-bit mono PCM with volume, pan and frequency, mixed by our own mixer.
//
// With a real device the mixer runs on the audio thread, so every call here
// takes the device lock. The null device (SDL_AUDIODRIVER=dummy, or no device)
// mixes nothing but moves play positions on with the clock, so a sound still
// ends. Tests can stop the clock and advance the device by hand.
//
// Tables: the buffer pool is cleared by OpenSoundDevice and CloseSoundDevice.
#pragma once
#include <cstdint>

constexpr int32_t SOUND_DEVICE_RATE = 44100;
constexpr int32_t SOUND_BUFFER_COUNT = 40;  // handles 1..40; 0 is none
constexpr uint32_t SOUND_MIN_FREQUENCY = 100;
constexpr uint32_t SOUND_MAX_FREQUENCY = 100000;

enum SoundDeviceKind : int32_t {
  SOUND_DEVICE_CLOSED = 0,
  SOUND_DEVICE_NULL = 1,
  SOUND_DEVICE_AUDIO = 2,
};

// Opens the audio device, or the null device. False when a real device was
// wanted and could not be opened (the null device then runs instead).
bool OpenSoundDevice();
void CloseSoundDevice();

// A silent buffer of bytes / 2 samples at rateHz; 0 when none is free.
int32_t CreateSoundBuffer(uint32_t bytes, uint32_t rateHz);
void ReleaseSoundBuffer(int32_t buffer);
// Copies bytes of PCM to the buffer at a byte offset, clipped to the buffer.
void WriteSoundBufferAt(int32_t buffer, uint32_t offset, const void* data, uint32_t bytes);
void PlaySoundBuffer(int32_t buffer, bool looping);
void StopSoundBuffer(int32_t buffer);
bool IsSoundBufferPlaying(int32_t buffer);
// The play position in bytes.
uint32_t GetSoundBufferPosition(int32_t buffer);
void SetSoundBufferPosition(int32_t buffer, uint32_t bytes);
// Attenuation in hundredths of a decibel (0 full, -10,000 silent).
void SetSoundBufferVolume(int32_t buffer, int32_t hundredthsDb);
// Negative attenuates the right side, positive the left side.
void SetSoundBufferPan(int32_t buffer, int32_t hundredthsDb);
// Playback rate in Hz, held within 100..100,000.
void SetSoundBufferFrequency(int32_t buffer, uint32_t hz);
uint32_t GetSoundBufferFrequency(int32_t buffer);

// Mixes every playing buffer into frames interleaved stereo frames at
// SOUND_DEVICE_RATE (left first). out may be null: positions only move.
// The caller holds the device lock (the audio callback does).
void MixSoundBuffers(int16_t* out, int32_t frames);

// Test hooks: with manual set the null device ignores the clock and moves
// only through AdvanceSoundDevice.
void SetSoundDeviceManual(bool manual);
void AdvanceSoundDevice(int32_t frames);
