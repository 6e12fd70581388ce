// Sound cues: numbered ZERU sounds loaded once at start and played on the
// first free sample slot, at given volumes or at a world position. Volume
// pairs are (right, left).
//
// Tables: gSoundCues is cleared and filled by LoadSoundCues at start; ids from
// 80 up are loaded by the mission's speech lines and 255 by taunts and tools.
#pragma once
#include <cstdint>

constexpr int32_t SOUND_CUE_COUNT = 258;
constexpr int32_t SOUND_CUE_NAME_SIZE = 64;
constexpr int32_t BUILT_IN_CUE_COUNT = 67;
constexpr int32_t SOUND_CUE_TAUNT = 255;
constexpr int32_t NO_POSITION = -4096;

// The built-in cue names, cue id = index + 1, ended by a name starting "$".
extern const char gSoundCueFiles[BUILT_IN_CUE_COUNT + 1][SOUND_CUE_NAME_SIZE];
extern uint8_t* gSoundCues[SOUND_CUE_COUNT];

// Volumes 0..16,384 in use and as set by the options; set to full by
// LoadSoundCues, the settings copied in by RestoreSoundVolumes.
extern int32_t gEffectsVolume;
extern int32_t gSpeechVolume;  // streams other than music (video sound)
extern int32_t gMusicVolume;
extern int32_t gEffectsVolumeSetting;
extern int32_t gSpeechVolumeSetting;
extern int32_t gMusicVolumeSetting;
// PlaySoundCueAt plays nothing while this is 0; the mission set-up sets it.
extern int32_t gPositionalSoundOn;

void LoadSoundCues();
// Loads a cue whole (memory tag 0); a missing or damaged file is fatal.
void LoadSoundCue(const char* path, int32_t id);
void FreeSoundCue(int32_t id);
void PlaySoundCue(int32_t id, int32_t right, int32_t left);
// The first slot 0..15 not playing; 0 when all are busy.
int32_t FindIdleSoundChannel();
// The first slot 0..15 not playing; -1 when all are busy.
int32_t FindIdleSampleSlot();
void PlaySoundCueAt(int32_t id, int32_t x, int32_t y);
void PlaySoundCuePositional(int32_t id, int32_t right, int32_t left, int32_t x, int32_t y);

// What PlaySoundCuePositional would play: false when too quiet.
struct PositionalSound {
  int32_t right;
  int32_t left;
  int32_t pitch;
};
bool ComputePositionalSound(int32_t right, int32_t left, int32_t x, int32_t y, PositionalSound* out);

// A stream playing video sound: the volume refreshed while it plays, else
// the file opened when it exists.
void PlayStreamIfIdle(const char* path, int32_t stream);
void RestoreSoundVolumes();
