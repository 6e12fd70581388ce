// The sound device's channels: 16 one-shot sample slots and the two stream
// slots, with the volume and pan rules. Volume pairs are (right, left).
//
// Tables: gSoundSlots is cleared by InitSound and ShutdownSound.
#pragma once
#include <cstdint>

constexpr int32_t SOUND_SLOT_COUNT = 18;
constexpr int32_t SAMPLE_SLOT_COUNT = 16;
constexpr int32_t SOUND_STREAM_COUNT = 2;
constexpr int32_t SOUND_FULL_VOLUME = 16384;
constexpr uint32_t SAMPLE_DEFAULT_RATE = 11025;
constexpr int32_t SOUND_UNCHANGED_PITCH = 1024;

// The slot of stream s (0 or 1).
constexpr int32_t SOUND_SLOT(int32_t stream) { return SAMPLE_SLOT_COUNT + stream; }

enum SoundSlotKind : uint8_t {
  SOUND_SLOT_EMPTY = 0,
  SOUND_SLOT_STREAM = 1,
  SOUND_SLOT_SAMPLE = 2,
};

struct SoundSlot {
  int32_t firstBuffer;   // device buffer handle, 0 none
  int32_t secondBuffer;  // the other channel of a stereo sound, 0 none
  uint8_t kind;
  uint32_t rate;
};

extern SoundSlot gSoundSlots[SOUND_SLOT_COUNT];
// Set by InitSound when a device (or the null device) runs.
extern uint8_t gSoundOn;

void InitSound();
void ShutdownSound();
// The per-frame sound service every screen loop calls: finished samples are
// released and the streams refilled.
void UpdateSounds();

// Plays a whole ZERU block on slot 0..15; 0, or 1 when a buffer could not be
// made. Nothing happens while sound is off, the window is inactive or the
// slot still plays.
int32_t PlaySample(const uint8_t* data, int32_t slot, int32_t right, int32_t left, int32_t pitch,
                   int32_t looping);
// 1 while the slot's buffer plays, 0 when it is empty; always 1 while sound is off.
int32_t IsSoundPlaying(int32_t slot);
void ReleaseFinishedSounds();
void StopAllSamples();
void StopAndReleaseSlot(int32_t slot);
void PlaySlotOnce(int32_t slot);
void PlaySlotLooping(int32_t slot);
void SetSampleVolume(int32_t right, int32_t left, int32_t slot);
void SetSamplePan(int32_t right, int32_t left, int32_t slot);
void SetSampleFrequency(int32_t pitch, int32_t slot);

// Attenuation in hundredths of a decibel for a volume 0..16,384.
int32_t ScaleVolume(int32_t volume);
// The pan of a (right, left) pair in hundredths of a decibel.
int32_t PanFromVolumes(int32_t right, int32_t left);
// Sets pan on a slot's buffers; a stereo pair is spread by 1,000 either way.
void ApplySlotPan(int32_t slot, int32_t pan);

void WriteSoundBuffer(int32_t buffer, const void* data, uint32_t bytes);
// Decodes bytes of ADPCM straight into the buffers (the second only for stereo).
void DecodeAdpcmToBuffer(int32_t first, int32_t second, const uint8_t* data, uint32_t bytes,
                         int32_t stereo);
