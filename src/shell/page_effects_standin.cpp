#include "shell/page_media.h"
#include "shell/page_effects_standin.h"

const char* const kPageMediaStandIns[] = {"RunPageEffectRow", "StepPageEffects", "FreePageEffects"};
const int32_t kPageMediaStandInCount = sizeof kPageMediaStandIns / sizeof kPageMediaStandIns[0];

PageMediaStandInCalls gPageMediaStandIn;

// Until the laser drawing and colour fades are built: their rows are read
// and do nothing.
void RunPageEffectRow(int32_t keyword, const char*) {
  ++gPageMediaStandIn.effectRows;
  gPageMediaStandIn.lastKeyword = keyword;
}
void StepPageEffects(int32_t, bool) {}
void FreePageEffects() {}
