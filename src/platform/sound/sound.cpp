/*
 * Decodes ADPCM sounds into device buffers and plays them on the sample slots. PlaySample decodes
 * the whole sound at once, records its buffers in gSoundSlots and starts them; UpdateSounds later
 * frees the ones that have ended and services the two streams. InitSound has to come first,
 * because PlaySample does nothing until gSoundOn is set. Slots 16 and 17 share the table, but
 * StopAndReleaseSlot refuses them and leaves them to the stream code.
 */
#include "sound.h"

#include <cstdio>
#include <cstring>

#include "adpcm.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/trace.h"
#include "sound_device.h"
#include "sound_streams.h"
#include "zeru.h"

SoundSlot gSoundSlots[SOUND_SLOT_COUNT];
uint8_t gSoundOn;

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < SOUND_SLOT_COUNT; }
bool ValidSampleSlot(int32_t slot) { return slot >= 0 && slot < SAMPLE_SLOT_COUNT; }

void ReleaseSlotBuffers(SoundSlot* s) {
  ReleaseSoundBuffer(s->firstBuffer);
  ReleaseSoundBuffer(s->secondBuffer);
  *s = SoundSlot{};
}

int32_t ClampVolume(int32_t v) { return v < 0 ? 0 : (v > SOUND_FULL_VOLUME ? SOUND_FULL_VOLUME : v); }

}  // namespace

void InitSound() {
  std::memset(gSoundSlots, 0, sizeof gSoundSlots);
  ClearSoundStreams();
  // Without a device the null device runs instead, so that every "still
  // playing?" question still ends; the player hears nothing. The notice goes
  // to standard error, not to a box: a modal box would hold the start until
  // someone answers it, and no signal would end the program meanwhile.
  if (!OpenSoundDevice()) {
    const char* shown = LookUpMessage("Sound System Not Initialized", 1);
    std::fprintf(stderr, "dovrak: %s (no sound device; the game runs silent)\n", shown);
    TraceEvent("sound-off %s", shown);
  }
  gSoundOn = 1;
}

void ShutdownSound() {
  // Playback stops before the stream buffers are released, and the device is closed only after
  // that.
  if (gSoundOn) {
    StopAllStreams();
    StopAllSamples();
    ReleaseStreamBuffers();
  }
  CloseSoundDevice();
  std::memset(gSoundSlots, 0, sizeof gSoundSlots);
  ClearSoundStreams();
  gSoundOn = 0;
}

int32_t ScaleVolume(int32_t volume) {
  // A volume above full would come out as a gain; it is held at full.
  if (volume > SOUND_FULL_VOLUME) volume = SOUND_FULL_VOLUME;
  if (volume < 0) volume = 0;  // silent either way; keeps the product in range
  // The scale is linear in hundredths of a decibel: volume 8,192 gives -5,000, and volume 0 gives
  // -10,000, which is returned as -9,998.
  int32_t db = -((SOUND_FULL_VOLUME - volume) * 2500 / 4096);
  return db <= -10000 ? -9998 : db;
}

int32_t PanFromVolumes(int32_t right, int32_t left) {
  right = ClampVolume(right);  // a volume below 0 is silent
  left = ClampVolume(left);
  if (right == left) return 0;
  if (right == 0) return -10000;
  if (left == 0) return 10000;
  if (left > right) {
    // q is the quieter side as a whole percentage of the louder one: right 8,192 with left 16,384
    // gives 50 and a pan of -2,000. A q of 0 is handled apart because it would divide by zero.
    int32_t q = right * 100 / left;
    return q == 0 ? -10000 : -100000 / q;
  }
  int32_t q = left * 100 / right;
  return q == 0 ? 10000 : 100000 / q;
}

void ApplySlotPan(int32_t slot, int32_t pan) {
  if (!ValidSlot(slot)) return;
  SoundSlot& s = gSoundSlots[slot];
  if (s.secondBuffer) {
    SetSoundBufferPan(s.firstBuffer, pan + 1000);
    SetSoundBufferPan(s.secondBuffer, pan - 1000);
  } else {
    SetSoundBufferPan(s.firstBuffer, pan);
  }
}

void SetSampleVolume(int32_t right, int32_t left, int32_t slot) {
  if (!gSoundOn || !ValidSlot(slot)) return;
  // The louder side sets the level of both buffers; the balance between the sides comes only from
  // SetSamplePan.
  int32_t db = ScaleVolume(right > left ? right : left);
  SetSoundBufferVolume(gSoundSlots[slot].firstBuffer, db);
  SetSoundBufferVolume(gSoundSlots[slot].secondBuffer, db);
}

void SetSamplePan(int32_t right, int32_t left, int32_t slot) {
  if (gSoundOn) ApplySlotPan(slot, PanFromVolumes(right, left));
}

void SetSampleFrequency(int32_t pitch, int32_t slot) {
  if (!gSoundOn || !ValidSlot(slot) || pitch < 0) return;
  SoundSlot& s = gSoundSlots[slot];
  // The product is taken in 64 bits so that a high rate and pitch cannot overflow it. A rate of
  // 11,025 with pitch 984 gives 10,594. The slot's stored rate stays the base, so repeated calls
  // do not add up.
  uint32_t hz = static_cast<uint32_t>(static_cast<uint64_t>(s.rate) * static_cast<uint32_t>(pitch) / 1024);
  SetSoundBufferFrequency(s.firstBuffer, hz);
  SetSoundBufferFrequency(s.secondBuffer, hz);
}

void PlaySlotOnce(int32_t slot) {
  if (!ValidSlot(slot)) return;
  PlaySoundBuffer(gSoundSlots[slot].firstBuffer, false);
  PlaySoundBuffer(gSoundSlots[slot].secondBuffer, false);
}

void PlaySlotLooping(int32_t slot) {
  if (!ValidSlot(slot)) return;
  PlaySoundBuffer(gSoundSlots[slot].firstBuffer, true);
  PlaySoundBuffer(gSoundSlots[slot].secondBuffer, true);
}

int32_t IsSoundPlaying(int32_t slot) {
  // With this answer FindIdleSampleSlot finds no slot while sound is off, and a loop waiting for a
  // slot to fall silent would not end.
  if (!gSoundOn) return 1;
  if (!ValidSlot(slot) || gSoundSlots[slot].kind == SOUND_SLOT_EMPTY) return 0;
  return IsSoundBufferPlaying(gSoundSlots[slot].firstBuffer) ? 1 : 0;
}

void StopAndReleaseSlot(int32_t slot) {
  if (!ValidSampleSlot(slot)) return;
  SoundSlot& s = gSoundSlots[slot];
  StopSoundBuffer(s.firstBuffer);
  StopSoundBuffer(s.secondBuffer);
  ReleaseSlotBuffers(&s);
}

void StopAllSamples() {
  for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot) StopAndReleaseSlot(slot);
}

void ReleaseFinishedSounds() {
  if (!gSoundOn) return;
  const int32_t active = IsAppActive();
  for (int32_t slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
    SoundSlot& s = gSoundSlots[slot];
    if (s.kind != SOUND_SLOT_SAMPLE) continue;
    // An inactive window also drops samples that are still playing, looping ones included, and
    // nothing here starts them again.
    if (!active || !IsSoundBufferPlaying(s.firstBuffer)) StopAndReleaseSlot(slot);
  }
}

void UpdateSounds() {
  ReleaseFinishedSounds();
  ServiceStreamIfSoundOn(0);
  ServiceStreamIfSoundOn(1);
}

void WriteSoundBuffer(int32_t buffer, const void* data, uint32_t bytes) {
  WriteSoundBufferAt(buffer, 0, data, bytes);
}

void DecodeAdpcmToBuffer(int32_t first, int32_t second, const uint8_t* data, uint32_t bytes,
                         int32_t stereo) {
  if (bytes == 0) return;
  AdpcmState state[2] = {{0, 0}, {0, 0}};
  uint32_t samples = stereo ? bytes : bytes * 2;
  // 1,000 bytes give 2,000 mono samples or 1,000 stereo frames, which is 4,000 scratch bytes
  // either way; for stereo the second channel fills the upper half.
  int32_t scratchBytes = static_cast<int32_t>(samples * 2 * (stereo ? 2 : 1));
  int16_t* pcm = static_cast<int16_t*>(HeapAllocate(scratchBytes));
  if (stereo) {
    DecodeImaAdpcmStereo(data, pcm, pcm + samples, bytes, state);
    WriteSoundBuffer(first, pcm, samples * 2);
    WriteSoundBuffer(second, pcm + samples, samples * 2);
  } else {
    DecodeImaAdpcmMono(data, pcm, samples, &state[0]);
    WriteSoundBuffer(first, pcm, samples * 2);
  }
  HeapFree(pcm);
}

int32_t PlaySample(const uint8_t* data, int32_t slot, int32_t right, int32_t left, int32_t pitch,
                   int32_t looping) {
  if (!gSoundOn || !IsAppActive() || !data || !ValidSampleSlot(slot) || IsSoundPlaying(slot)) return 0;
  SoundSlot& s = gSoundSlots[slot];
  // A sample that has ended keeps its buffers until it is released, so they go now, before new
  // handles overwrite the old ones.
  if (s.kind != SOUND_SLOT_EMPTY) StopAndReleaseSlot(slot);
  ZeruHeader h = ReadVagHeader(data);
  uint32_t rate = h.rate ? h.rate : SAMPLE_DEFAULT_RATE;
  // Sizes come from a header LoadVagFile checked against the file; a sound
  // too long for one buffer is refused by the device.
  if (h.dataBytes == 0 || h.dataBytes > 0x10000000u) return 1;
  // A byte holds two mono samples of 2 bytes each, or one sample for each of the two stereo
  // buffers. The limit above keeps this product within 32 bits.
  uint32_t bytes = h.stereo ? h.dataBytes * 2 : h.dataBytes * 4;
  s.firstBuffer = CreateSoundBuffer(bytes, rate);
  if (h.stereo) s.secondBuffer = CreateSoundBuffer(bytes, rate);
  if (!s.firstBuffer || (h.stereo && !s.secondBuffer)) {
    ReleaseSlotBuffers(&s);
    return 1;
  }
  DecodeAdpcmToBuffer(s.firstBuffer, s.secondBuffer, data + ZERU_HEADER_SIZE, h.dataBytes, h.stereo);
  // The slot counts as taken only from here on; the failure path above leaves it empty.
  s.kind = SOUND_SLOT_SAMPLE;
  // SetSampleFrequency multiplies this rate, so it must be stored before the call below.
  s.rate = rate;
  SetSamplePan(right, left, slot);
  SetSampleVolume(right, left, slot);
  SetSampleFrequency(pitch, slot);
  if (looping)
    PlaySlotLooping(slot);
  else
    PlaySlotOnce(slot);
  return 0;
}

