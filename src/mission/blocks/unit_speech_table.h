// The unit speech table: the voice lines of each speech class and event,
// loaded as sound cues by the mission file's COMMANDSOUNDEFX lines.
//
// Tables: gUnitSpeechCues is emptied (its cues freed) and gSpeechCueNext set
// back to 80 at the start of every mission definitions pass.
#pragma once
#include <cstdint>

constexpr int32_t SPEECH_CLASS_COUNT = 11;  // ALL 0 .. SAMS 10
constexpr int32_t SPEECH_EVENT_COUNT = 9;   // UNITSELECT 0 .. DEATHRESPONSE 8
constexpr int32_t SPEECH_CUES_PER_ENTRY = 4;
constexpr int32_t SPEECH_FIRST_CUE = 80;
// Cue numbers 128..147 are never given to speech lines.
constexpr int32_t SPEECH_SKIP_FROM = 128;
constexpr int32_t SPEECH_SKIP_TO = 148;
constexpr int32_t SPEECH_CUE_END = 256;

struct UnitSpeechEntry {
  int32_t count;
  int32_t cue[SPEECH_CUES_PER_ENTRY];
};

// Entry class x 9 + event, filled by the mission file's speech lines.
extern UnitSpeechEntry gUnitSpeechCues[SPEECH_CLASS_COUNT * SPEECH_EVENT_COUNT];
// 1 for the second side's campaign missions (30..49): its speech lines, its
// music set, and no taunts.
extern int32_t gIlaSpeech;
// The next cue number a speech line gets.
extern int32_t gSpeechCueNext;

// The SpeechClass of a name (exact), -1 when none.
int32_t SpeechClassFromName(const char* name);
// The SpeechEvent of a name (exact), -1 when none.
int32_t SpeechEventFromName(const char* name);
// Frees every cue of the table, empties its cells, and starts numbering at 80.
void ClearUnitSpeechTable();
// One speech line: loads file as the next cue into the cell of the class and
// event words. Ignored when a word names nothing, the cell is full, the file
// does not exist or the cue numbers are used up. True when a cue was loaded.
bool AddUnitSpeechLine(const char* file, const char* classWord, const char* eventWord);
