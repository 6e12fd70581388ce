/*
 * Keeps up to four sound cues for each pair of speech class and event. AddUnitSpeechLine turns the
 * two words into a cell and loads the file under gSpeechCueNext; ClearUnitSpeechTable frees those
 * cues and restarts the numbering, so it must come before a new set of lines.
 */
#include "unit_speech_table.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/sound/sound_cues.h"

UnitSpeechEntry gUnitSpeechCues[SPEECH_CLASS_COUNT * SPEECH_EVENT_COUNT];
int32_t gIlaSpeech;
int32_t gSpeechCueNext = SPEECH_FIRST_CUE;

namespace {

// The class names end with a marker that is never matched as a class.
const char* const kSpeechClassNames[SPEECH_CLASS_COUNT + 1] = {
    "ALL", "AIR", "SEA", "LAND", "ARMOR", "INFANTRY", "COMMANDOS", "FIGHTER", "BOMBER", "DROPPER", "SAMS",
    "Non Assigned.",
};
const char* const kSpeechEventNames[SPEECH_EVENT_COUNT] = {
    "UNITSELECT", "MOVE_RESPONSE", "ATTACK_RESPONSE", "EVADE", "TACTICAL",
    "SHOOTING",   "SUCCESS",       "RETTOBASE",       "DEATHRESPONSE",
};

int32_t FindName(const char* name, const char* const* names, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(name, names[i]) == 0) return i;
  return -1;
}

}  // namespace

int32_t SpeechClassFromName(const char* name) { return FindName(name, kSpeechClassNames, SPEECH_CLASS_COUNT); }

int32_t SpeechEventFromName(const char* name) { return FindName(name, kSpeechEventNames, SPEECH_EVENT_COUNT); }

void ClearUnitSpeechTable() {
  for (UnitSpeechEntry& cell : gUnitSpeechCues) {
    for (int32_t i = 0; i < SPEECH_CUES_PER_ENTRY; ++i) {
      int32_t cue = cell.cue[i];
      // Only entries below the count with a number from 1 to 255 are freed; the rest are just
      // zeroed.
      if (i < cell.count && cue >= 1 && cue < SPEECH_CUE_END) FreeSoundCue(cue);
      cell.cue[i] = 0;
    }
    cell.count = 0;
  }
  gSpeechCueNext = SPEECH_FIRST_CUE;
}

bool AddUnitSpeechLine(const char* file, const char* classWord, const char* eventWord) {
  // After cue 127 the next is 148, which leaves 48 + 108 = 156 numbers for speech.
  if (gSpeechCueNext == SPEECH_SKIP_FROM) gSpeechCueNext = SPEECH_SKIP_TO;
  int32_t speechClass = SpeechClassFromName(classWord);
  int32_t event = SpeechEventFromName(eventWord);
  if (speechClass < 0 || event < 0) return false;
  // ARMOR (4) with EVADE (3) is cell 4 x 9 + 3 = 39.
  UnitSpeechEntry& cell = gUnitSpeechCues[speechClass * SPEECH_EVENT_COUNT + event];
  if (cell.count < 0 || cell.count >= SPEECH_CUES_PER_ENTRY) return false;
  if (GetDataFileSize(file) == 0 || gSpeechCueNext >= SPEECH_CUE_END) return false;
  LoadSoundCue(file, gSpeechCueNext);
  // The number advances only here, so rejected lines use up no cue.
  cell.cue[cell.count++] = gSpeechCueNext++;
  return true;
}
