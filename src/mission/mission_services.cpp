/*
 * Holds the storage for the speech cue table and two mission-wide numbers.
 */
#include "mission/mission_services.h"

UnitSpeechEntry gUnitSpeechCues[SPEECH_CLASS_COUNT * SPEECH_EVENT_COUNT];
int32_t gIlaSpeech;
int32_t gTileSet;
