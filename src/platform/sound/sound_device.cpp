/*
 * Keeps a fixed pool of mono sample buffers behind small integer handles, and opens the device
 * whose callback mixes them. A handle is resolved through Find, and changes to a playing buffer
 * are made under the device lock because the mixer runs on another thread. Without a real device,
 * the calls that start, stop or query a buffer first move the positions on by the clock through
 * CatchUpNullDevice. The device must be open before buffers can be created, and opening or closing
 * it empties the pool.
 */
#include "sound_device.h"

#include <cmath>
#include <cstring>

#include "os/os_audio.h"
#include "os/os_clock.h"
#include "platform/memory.h"
#include "sound_buffers.h"

// Entry 0 stays unused, so a handle is its own index and 0 can mean none.
SoundBuffer gSoundBuffers[SOUND_BUFFER_COUNT + 1];

namespace {

SoundDeviceKind gKind = SOUND_DEVICE_CLOSED;
bool gManual = false;
uint32_t gLastTick = 0;
uint32_t gTickRemainder = 0;  // thousandths of a frame carried between catch-ups

// The device lock for one call; the mixer never sees a half-made change.
struct DeviceLock {
  DeviceLock() { OsLockAudio(); }
  ~DeviceLock() { OsUnlockAudio(); }
};

// A handle that is 0, out of range or released gives null, and the callers then do nothing.
SoundBuffer* Find(int32_t buffer) {
  if (buffer < 1 || buffer > SOUND_BUFFER_COUNT || !gSoundBuffers[buffer].used) return nullptr;
  return &gSoundBuffers[buffer];
}

int32_t GainOf(float decibelHundredths) {
  // Unity gain is 16,384, matching the mixer's shift by 14: 0 gives 16,384, -600 gives 8,211 and
  // -10,000 rounds to 0.
  return static_cast<int32_t>(std::lround(16384.0 * std::pow(10.0, decibelHundredths / 2000.0)));
}

// Pan can only attenuate one side: volume -600 with pan 1000 gives -1,600 on the left and -600 on
// the right.
void UpdateGains(SoundBuffer* b) {
  float pan = static_cast<float>(b->pan);
  float volume = static_cast<float>(b->volume);
  b->gainLeft = GainOf(volume + (pan > 0 ? -pan : 0.0f));
  b->gainRight = GainOf(volume + (pan < 0 ? pan : 0.0f));
}

void SetFrequency(SoundBuffer* b, uint32_t hz) {
  if (hz < SOUND_MIN_FREQUENCY) hz = SOUND_MIN_FREQUENCY;
  if (hz > SOUND_MAX_FREQUENCY) hz = SOUND_MAX_FREQUENCY;
  b->frequency = hz;
  // The step is 16.16 source frames per output frame: 22,050 Hz gives 32,768, half a frame. The
  // shift needs 64 bits, since 100,000 << 16 overflows 32.
  b->step = static_cast<uint32_t>((static_cast<uint64_t>(hz) << 16) / SOUND_DEVICE_RATE);
}

void FreeAllBuffers() {
  for (int32_t i = 1; i <= SOUND_BUFFER_COUNT; ++i)
    if (gSoundBuffers[i].used) FreeMemory(gSoundBuffers[i].samples);
  std::memset(gSoundBuffers, 0, sizeof gSoundBuffers);
}

// The null device keeps time: positions move by the milliseconds since the
// last look, at most a few seconds at once.
void CatchUpNullDevice() {
  if (gKind != SOUND_DEVICE_NULL || gManual) return;
  uint32_t now = OsGetTickCount();
  // Unsigned subtraction stays right when the tick count wraps.
  uint32_t elapsed = now - gLastTick;
  gLastTick = now;
  // The cap also keeps the product below within 32 bits. For example, 16 ms is 705,600
  // thousandths: 705 frames now and 600 carried over.
  if (elapsed > 5000) elapsed = 5000;
  uint32_t thousandths = elapsed * SOUND_DEVICE_RATE + gTickRemainder;
  gTickRemainder = thousandths % 1000;
  if (thousandths >= 1000) MixSoundBuffers(nullptr, static_cast<int32_t>(thousandths / 1000));
}

void MixFromDevice(int16_t* out, int32_t frames) { MixSoundBuffers(out, frames); }

}  // namespace

bool OpenSoundDevice() {
  CloseSoundDevice();
  OsAudioResult r = OsOpenAudio(SOUND_DEVICE_RATE, MixFromDevice);
  gKind = r == OS_AUDIO_OPEN ? SOUND_DEVICE_AUDIO : SOUND_DEVICE_NULL;
  gLastTick = OsGetTickCount();
  gTickRemainder = 0;
  // A result that is neither open nor failed still runs the null device, but counts as success.
  return r != OS_AUDIO_FAILED;
}

void CloseSoundDevice() {
  // The device is closed before the pool is freed, as FreeAllBuffers takes no lock.
  OsCloseAudio();
  FreeAllBuffers();
  gKind = SOUND_DEVICE_CLOSED;
}

int32_t CreateSoundBuffer(uint32_t bytes, uint32_t rateHz) {
  if (gKind == SOUND_DEVICE_CLOSED || bytes < 2 || bytes > 0x40000000u) return 0;
  int32_t slot = 0;
  for (int32_t i = 1; i <= SOUND_BUFFER_COUNT && !slot; ++i)
    if (!gSoundBuffers[i].used) slot = i;
  if (!slot) return 0;
  uint32_t frames = bytes / 2;
  // Buffers outlive any game: they must not go with the game-data sweep while the mixer reads them.
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  int16_t* samples = static_cast<int16_t*>(AllocateMemory(frames * 2));
  SetAllocTag(tag);
  std::memset(samples, 0, frames * 2);
  // The memory is allocated and cleared before the lock is taken, so the audio thread is not held
  // up by it.
  DeviceLock lock;
  SoundBuffer* b = &gSoundBuffers[slot];
  *b = SoundBuffer{};
  b->samples = samples;
  b->frames = frames;
  b->used = 1;
  // The mixer reads the cached gains and step, so both are worked out before the buffer can play.
  UpdateGains(b);
  SetFrequency(b, rateHz);
  return slot;
}

void ReleaseSoundBuffer(int32_t buffer) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  int16_t* samples;
  {
    // The slot is emptied under the lock before the memory goes, so the mixer cannot reach freed
    // samples.
    DeviceLock lock;
    samples = b->samples;
    *b = SoundBuffer{};
  }
  FreeMemory(samples);
}

void WriteSoundBufferAt(int32_t buffer, uint32_t offset, const void* data, uint32_t bytes) {
  SoundBuffer* b = Find(buffer);
  uint32_t size = b ? b->frames * 2 : 0;
  if (!b || offset >= size) return;
  if (bytes > size - offset) bytes = size - offset;
  DeviceLock lock;
  std::memcpy(reinterpret_cast<uint8_t*>(b->samples) + offset, data, bytes);
}

void PlaySoundBuffer(int32_t buffer, bool looping) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  // Catching up first keeps time that passed before this call from moving the new sound.
  CatchUpNullDevice();
  DeviceLock lock;
  b->playing = 1;
  b->looping = looping ? 1 : 0;
}

void StopSoundBuffer(int32_t buffer) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  CatchUpNullDevice();
  DeviceLock lock;
  // The position is kept, so a later PlaySoundBuffer goes on from here.
  b->playing = 0;
}

bool IsSoundBufferPlaying(int32_t buffer) {
  SoundBuffer* b = Find(buffer);
  if (!b) return false;
  CatchUpNullDevice();
  DeviceLock lock;
  return b->playing != 0;
}

uint32_t GetSoundBufferPosition(int32_t buffer) {
  SoundBuffer* b = Find(buffer);
  if (!b) return 0;
  CatchUpNullDevice();
  DeviceLock lock;
  // Drops the 16 fraction bits and counts two bytes a frame: frame 3.5 reads as byte 6.
  return static_cast<uint32_t>(b->position >> 16) * 2;
}

void SetSoundBufferPosition(int32_t buffer, uint32_t bytes) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  uint32_t frame = bytes / 2;
  DeviceLock lock;
  // A position at or past the end becomes 0, since the mixer indexes the samples by it unchecked.
  b->position = static_cast<uint64_t>(frame < b->frames ? frame : 0) << 16;
}

void SetSoundBufferVolume(int32_t buffer, int32_t hundredthsDb) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  DeviceLock lock;
  b->volume = hundredthsDb > 0 ? 0 : (hundredthsDb < -10000 ? -10000 : hundredthsDb);
  UpdateGains(b);
}

void SetSoundBufferPan(int32_t buffer, int32_t hundredthsDb) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  DeviceLock lock;
  b->pan = hundredthsDb < -10000 ? -10000 : (hundredthsDb > 10000 ? 10000 : hundredthsDb);
  UpdateGains(b);
}

void SetSoundBufferFrequency(int32_t buffer, uint32_t hz) {
  SoundBuffer* b = Find(buffer);
  if (!b) return;
  DeviceLock lock;
  SetFrequency(b, hz);
}

uint32_t GetSoundBufferFrequency(int32_t buffer) {
  SoundBuffer* b = Find(buffer);
  return b ? b->frequency : 0;
}

void SetSoundDeviceManual(bool manual) {
  gManual = manual;
  // Restarting the clock keeps the time spent in manual mode from being played in one leap
  // afterwards.
  gLastTick = OsGetTickCount();
  gTickRemainder = 0;
}

void AdvanceSoundDevice(int32_t frames) {
  DeviceLock lock;
  MixSoundBuffers(nullptr, frames);
}
