/*
 * Answers both skirmish screen requests with 0 after counting and tracing them, so callers see
 * nothing set up and tests can read the counters.
 */
#include "shell/front_end_screens.h"
#include "shell/front_end_screens_standin.h"

#include "platform/trace.h"

const char* const kFrontEndScreenStandIns[] = {"RunSkirmishSetup", "SetupRandomSkirmish"};
const int32_t kFrontEndScreenStandInCount = sizeof kFrontEndScreenStandIns / sizeof kFrontEndScreenStandIns[0];

FrontEndScreenCalls gFrontEndScreenCalls;

int32_t RunSkirmishSetup() {
  ++gFrontEndScreenCalls.skirmish;
  TraceEvent("screen skirmish-setup (not built)");
  return 0;
}
int32_t SetupRandomSkirmish(int32_t map) {
  ++gFrontEndScreenCalls.randomSkirmish;
  // Only the latest map is kept; earlier ones are overwritten.
  gFrontEndScreenCalls.lastMap = map;
  TraceEvent("screen random-skirmish %d (not built)", map);
  return 0;
}
