#include "mission/mission_services.h"

UnitSpeechEntry gUnitSpeechCues[SPEECH_CLASS_COUNT * SPEECH_EVENT_COUNT];
int32_t gIlaSpeech;

namespace {
int32_t gResponseClass[MISSION_RESOURCE_SLOTS];
bool Valid(int32_t resource) { return resource >= 0 && resource < MISSION_RESOURCE_SLOTS; }
}  // namespace

int32_t GetResourceResponseClass(int32_t resource) { return Valid(resource) ? gResponseClass[resource] : -1; }

void SetResourceResponseClassStandIn(int32_t resource, int32_t responseClass) {
  if (Valid(resource)) gResponseClass[resource] = responseClass;
}
