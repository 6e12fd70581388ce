// Mission state other subsystems read. Stand-ins until the mission loader
// lands.
//
// Tables: gUnitSpeechCues is emptied by every mission definitions pass.
#pragma once
#include <cstdint>

constexpr int32_t SPEECH_CLASS_COUNT = 11;  // ALL 0 .. SAMS 10
constexpr int32_t SPEECH_EVENT_COUNT = 9;   // UNITSELECT 0 .. DEATHRESPONSE 8
constexpr int32_t SPEECH_CUES_PER_ENTRY = 4;

struct UnitSpeechEntry {
  int32_t count;
  int32_t cue[SPEECH_CUES_PER_ENTRY];
};

// Entry class x 9 + event, filled by the mission file's speech lines.
extern UnitSpeechEntry gUnitSpeechCues[SPEECH_CLASS_COUNT * SPEECH_EVENT_COUNT];
// 1 for the second side's campaign missions: its music set, and no taunts.
extern int32_t gIlaSpeech;

// The mission's tile set (TILESET, 0..3): picks the ocean pictures and the
// global resource file. Stand-in until the mission header reader lands.
extern int32_t gTileSet;
