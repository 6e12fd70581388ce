#include "world/world_links_standin.h"

#include "world/fog.h"
#include "world/world_trace.h"

WorldLinks gWorldLinks;

void ResetWorldLinks() {
  gWorldLinks = WorldLinks{};
  gFogMode = 0;
  gWorldTraceOn = 0;
  gWorldTraceCount = 0;
}
