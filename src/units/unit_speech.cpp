#include "units/unit_speech.h"

#include <cstdio>

#include "mission/blocks/unit_speech_table.h"
#include "world/objects/resource_record.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/wav.h"
#include "platform/sound/zeru.h"
#include "world/objects/objects.h"

const int32_t kTauntTable[TAUNT_ROWS * TAUNTS_PER_ROW] = {
    1000, 1001, 1002, 1003, 1004, 1005,  //
    1006, 1007, 1008, 1009, 1008, 1009,  //
    1010, 1011, 1010, 1011, 1010, 1011,  //
    1012, 1013, 1012, 1013, 1012, 1013,
};

void PlayUnitSpeech(int32_t unit, int32_t event) {
  if (unit < 0 || unit >= OBJECT_SLOTS) return;
  const ObjectRecord& o = gObjects[unit];
  if (o.holderSide != 1 || o.resourceIndex <= 0 || o.resourceIndex >= RESOURCE_SLOTS) return;
  int32_t cls = gResources[o.resourceIndex].responseClass;
  // The class comes from the mission file and the event from the caller: both
  // are checked before they index the table, as are the count and the cue.
  if (cls < 0 || cls >= SPEECH_CLASS_COUNT || event < 0 || event >= SPEECH_EVENT_COUNT) return;
  const UnitSpeechEntry& entry = gUnitSpeechCues[cls * SPEECH_EVENT_COUNT + event];
  if (entry.count <= 0) return;
  int32_t count = entry.count < SPEECH_CUES_PER_ENTRY ? entry.count : SPEECH_CUES_PER_ENTRY;
  int32_t cue = entry.cue[Random() % count];
  if (cue <= 0 || cue >= SOUND_CUE_COUNT) return;
  PlaySoundCueAt(cue, static_cast<int32_t>(gPlacements[unit].x), static_cast<int32_t>(gPlacements[unit].y));
}

namespace {

// A taunt is optional: a damaged file is skipped like a missing one.
uint8_t* LoadTaunt(int32_t n) {
  char path[64];
  std::snprintf(path, sizeof path, "data\\taunts\\%d.vag", n);
  if (GetDataFileSize(path) > 0) return LoadVagFile(path);
  std::snprintf(path, sizeof path, "data\\taunts\\%d.wav", n);
  // A WAV taunt is converted as the sound tool does, not played as ADPCM.
  if (GetDataFileSize(path) > 0) return LoadWavAsZeru(path);
  return nullptr;
}

}  // namespace

void PlayTaunt(int32_t n, int32_t attenuation) {
  if (!gSoundOn) return;
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  uint8_t* block = LoadTaunt(n);
  SetAllocTag(tag);
  if (!block) return;
  FreeSoundCue(SOUND_CUE_TAUNT);
  gSoundCues[SOUND_CUE_TAUNT] = block;
  int32_t v = gEffectsVolume - attenuation;
  PlaySoundCue(SOUND_CUE_TAUNT, v, v);
}

void PlayRandomTaunt(int32_t group) {
  if (gIlaSpeech) return;
  // Callers number the taunt rows 0..3 (player slots) or 0..5 (mission
  // moments): any number picks a row of the table, never past it.
  int32_t row = ((group % TAUNT_ROWS) + TAUNT_ROWS) % TAUNT_ROWS;
  PlayTaunt(kTauntTable[row * TAUNTS_PER_ROW + Random() % TAUNTS_PER_ROW], 0);
}
