// Stand-ins until the owner of world/fog.h lands: plain answers.
#include "world/fog.h"
#include "world/world_links_standin.h"
#include "world/world_trace.h"

int32_t gFogMode;

void UpdateFog() { TraceWorldStep("UpdateFog"); }

int32_t GetFogValue(int32_t, int32_t) { return gWorldLinks.fogValue; }

void RevealFogCircle(int32_t, int32_t, int32_t, int32_t) { ++gWorldLinks.reveals; }

void PrepareFogGrid() {}
void FreeFogGrid() {}
