/*
 * Loads the built-in sound files into gSoundCues and plays them by number on whichever sample slot
 * is idle. A cue with a map position first goes through ComputePositionalSound, which turns its
 * offset from the listener into a volume pair and a pitch, or rejects it as too faint.
 * LoadSoundCues has to run before cues can be heard, since an empty entry is skipped silently. It
 * also resets the volumes and the music's started flag.
 */
#include "sound_cues.h"

#include <cmath>
#include <cstring>

#include "platform/files/files.h"
#include "platform/memory.h"
#include "music.h"
#include "platform/program_exit.h"
#include "sound.h"
#include "sound_device.h"
#include "sound_listener.h"
#include "sound_streams.h"
#include "zeru.h"

// The entry at index i is loaded as cue i + 1, so the order fixes the cue numbers; the same river
// file serves as cues 55 and 56. The \"$\" entry ends the list for LoadSoundCues and must stay
// last.
const char gSoundCueFiles[BUILT_IN_CUE_COUNT + 1][SOUND_CUE_NAME_SIZE] = {
    "data\\sounds\\ttype.vag",    "data\\sounds\\launch.vag",   "data\\sounds\\explode.vag",
    "data\\sounds\\dialog.vag",   "data\\sounds\\target.vag",   "data\\sounds\\bigexpl.vag",
    "data\\sounds\\medexpl.vag",  "data\\sounds\\smalexpl.vag", "data\\sounds\\gunfire.vag",
    "data\\sounds\\tankfire.vag", "data\\sounds\\vidgrow.vag",  "data\\sounds\\takeoffj.vag",
    "data\\sounds\\takeoffh.vag", "data\\sounds\\subsonar.vag", "data\\sounds\\boat.vag",
    "data\\sounds\\tankroll.vag", "data\\sounds\\truck.vag",    "data\\sounds\\smalboat.vag",
    "data\\sounds\\hovrcrft.vag", "data\\sounds\\scream3.vag",  "data\\sounds\\honk2.vag",
    "data\\sounds\\constr.vag",   "data\\sounds\\exphuge.vag",  "data\\sounds\\prop2.vag",
    "data\\sounds\\drop.vag",     "data\\sounds\\cancel.vag",   "data\\sounds\\conbut1.vag",
    "data\\sounds\\conbut4.vag",  "data\\sounds\\conbut2.vag",  "data\\sounds\\mseover2.vag",
    "data\\sounds\\butt6.vag",    "data\\sounds\\butt7.vag",    "data\\sounds\\buton2.vag",
    "data\\sounds\\jetland.vag",  "data\\sounds\\beinhit.vag",  "data\\sounds\\goindown.vag",
    "data\\sounds\\missile.vag",  "data\\sounds\\harrier.vag",  "data\\sounds\\splash.vag",
    "data\\sounds\\mseover3.vag", "data\\sounds\\music.vag",    "data\\sounds\\voice.vag",
    "data\\sounds\\hut.vag",      "data\\sounds\\powerup.vag",  "data\\sounds\\powerdn.vag",
    "data\\sounds\\lowpow.vag",   "data\\sounds\\lowsupp.vag",  "data\\sounds\\squish.vag",
    "data\\sounds\\menudown.vag", "data\\sounds\\opbuton.vag",  "data\\sounds\\opbutoff.vag",
    "data\\sounds\\conbut3.vag",  "data\\sounds\\condown.vag",  "data\\sounds\\conup.vag",
    "data\\sounds\\riveramb.vag", "data\\sounds\\riveramb.vag", "data\\sounds\\surfamb1.vag",
    "data\\sounds\\surfamb2.vag", "data\\sounds\\desamb1.vag",  "data\\sounds\\desamb2.vag",
    "data\\sounds\\desamb3.vag",  "data\\sounds\\snowamb1.vag", "data\\sounds\\snowamb2.vag",
    "data\\sounds\\snowamb3.vag", "data\\sounds\\jungamb1.vag", "data\\sounds\\jungamb2.vag",
    "data\\sounds\\jungamb3.vag", "$",
};

uint8_t* gSoundCues[SOUND_CUE_COUNT];
int32_t gEffectsVolume;
int32_t gSpeechVolume;
int32_t gMusicVolume;
// The settings are what RestoreSoundVolumes copies back into the three working volumes above.
int32_t gEffectsVolumeSetting;
int32_t gSpeechVolumeSetting;
int32_t gMusicVolumeSetting;
int32_t gPositionalSoundOn;

namespace {

bool ValidCue(int32_t id) { return id >= 0 && id < SOUND_CUE_COUNT; }

}  // namespace

void FreeSoundCue(int32_t id) {
  if (ValidCue(id) && gSoundCues[id]) FreeMemory(gSoundCues[id]);
}

void LoadSoundCue(const char* path, int32_t id) {
  if (!ValidCue(id)) return;
  FreeSoundCue(id);
  // A size of 0 counts as a missing file and ends the program.
  if (GetDataFileSize(path) == 0) FatalError("Sound File %s Not There..", path);
  // The caller's tag is put back after the load, so that only this load runs under the permanent
  // tag.
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gSoundCues[id] = LoadVagFile(path);
  SetAllocTag(tag);
  // A failed load is fatal only while sound is on; otherwise the cue stays null and the play calls
  // pass over it.
  if (!gSoundCues[id] && gSoundOn) FatalError("Sound File %s is damaged: %s.", path, GetVagLoadProblem());
}

void LoadSoundCues() {
  gEffectsVolume = gSpeechVolume = gMusicVolume = SOUND_FULL_VOLUME;
  gEffectsVolumeSetting = gSpeechVolumeSetting = gMusicVolumeSetting = SOUND_FULL_VOLUME;
  // Makes the next UpdateMusic open the track pair again.
  gMusicStarted = 0;
  for (int32_t id = 0; id < SOUND_CUE_COUNT; ++id) FreeSoundCue(id);
  for (int32_t i = 0; gSoundCueFiles[i][0] != '$'; ++i) LoadSoundCue(gSoundCueFiles[i], i + 1);
}

int32_t FindIdleSampleSlot() {
  for (int32_t slot = 0; slot < SAMPLE_SLOT_COUNT; ++slot)
    if (!IsSoundPlaying(slot)) return slot;
  // Reached when all 16 slots are busy, and also while sound is off, because IsSoundPlaying then
  // answers 1.
  return -1;
}

int32_t FindIdleSoundChannel() {
  int32_t slot = FindIdleSampleSlot();
  // Falls back to slot 0, so the result is a valid index but not proof that the slot is idle.
  return slot < 0 ? 0 : slot;
}

void PlaySoundCue(int32_t id, int32_t right, int32_t left) {
  if (!ValidCue(id) || !gSoundCues[id]) return;
  int32_t slot = FindIdleSampleSlot();
  // With no idle slot the cue is dropped, not queued.
  if (slot >= 0) PlaySample(gSoundCues[id], slot, right, left, SOUND_UNCHANGED_PITCH, 0);
}

void PlaySoundCueAt(int32_t id, int32_t x, int32_t y) {
  // This switch also silences cues that have no position.
  if (!gPositionalSoundOn) return;
  int32_t v = gEffectsVolume;
  if (x == NO_POSITION && y == NO_POSITION)
    PlaySoundCue(id, v, v);
  else
    PlaySoundCuePositional(id, v, v, x, y);
}

namespace {

int32_t PitchFor(int32_t y, int32_t cy, float z) {
  float fy = static_cast<float>(y), fcy = static_cast<float>(cy);
  // The wider limit is tested first, since a sound past 550 is also past 350. Both shrink as the
  // zoom grows: at zoom 2 they are 275 and 175.
  if (fy > fcy + 550.0f / z) return 984;
  if (fy > fcy + 350.0f / z) return 1004;
  if (fy < fcy - 550.0f / z) return 1064;
  if (fy < fcy - 350.0f / z) return 1044;
  return 1024;
}

}  // namespace

bool ComputePositionalSound(int32_t right, int32_t left, int32_t x, int32_t y, PositionalSound* out) {
  SoundListener ear = CurrentSoundListener();
  int32_t cx = static_cast<int32_t>(ear.x), cy = static_cast<int32_t>(ear.y);
  float z = ear.zoom;
  // Written as a negated test so that a NaN zoom is refused too.
  if (!(z > 0.0f)) return false;  // no view to hear from
  int64_t r = right - 200, l = left - 200;
  int64_t dx = static_cast<int64_t>(x) - cx, dy = static_cast<int64_t>(y) - cy;
  // The side facing away from the sound loses the horizontal offset, at most 300.
  if (dx > 300) l -= 300;
  else if (dx > 0) l -= dx;
  else if (dx < -300) r -= 300;
  else if (dx < 0) r -= -dx;
  // For a pair of 16,384 at zoom 1 and a sound 100 to the right, the earlier steps leave right
  // 16,184 and left 16,084; the distance loss of 175 makes them 16,009 and 15,909.
  float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy)) * 1.75f;
  // The cap comes before the conversion because a float too large for the integer type has no
  // defined result.
  int64_t d = distance < 1e12f ? static_cast<int64_t>(distance) : static_cast<int64_t>(1e12);
  r -= d;
  l -= d;
  if (z < 1.0f) {
    // Zooming out quiets everything: zoom 0.5 costs both sides 400.
    float e = 200.0f / z;
    int64_t loss = e < 1e12f ? static_cast<int64_t>(e) : static_cast<int64_t>(1e12);
    r -= loss;
    l -= loss;
  }
  // Both sides must stay above 4,096, so a cue started at 4,296 or less is not heard even at the
  // listener's position; out is left unwritten.
  if (r <= 4096 || l <= 4096) return false;
  out->right = static_cast<int32_t>(r);
  out->left = static_cast<int32_t>(l);
  out->pitch = PitchFor(y, cy, z);
  return true;
}

void PlaySoundCuePositional(int32_t id, int32_t right, int32_t left, int32_t x, int32_t y) {
  PositionalSound p;
  if (!ValidCue(id) || !gSoundCues[id] || !ComputePositionalSound(right, left, x, y, &p)) return;
  int32_t slot = FindIdleSampleSlot();
  if (slot >= 0) PlaySample(gSoundCues[id], slot, p.right, p.left, p.pitch, 0);
}

void PlayStreamIfIdle(const char* path, int32_t stream) {
  if (!gSoundOn || stream < 0 || stream >= SOUND_STREAM_COUNT) return;
  // A playing stream is not replaced: the new path is ignored and only the volume and pan are
  // refreshed.
  if (gSoundStreams[stream].state == STREAM_PLAYING) {
    SetStreamVolume(gSpeechVolume, gSpeechVolume, stream);
    SetStreamPan(SOUND_FULL_VOLUME, SOUND_FULL_VOLUME, stream);
    return;
  }
  // Unlike a missing cue file, a missing stream file is passed over without an error.
  if (GetDataFileSize(path) > 0) OpenStream(path, 1, stream);
}

// Changes only the working volumes; sounds already playing keep their level until something sets
// it again.
void RestoreSoundVolumes() {
  gEffectsVolume = gEffectsVolumeSetting;
  gSpeechVolume = gSpeechVolumeSetting;
  gMusicVolume = gMusicVolumeSetting;
}
