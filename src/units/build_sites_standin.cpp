// Stand-in: the building-site searches are not built.
#include "units/build_sites.h"

#include "world/object_remove.h"

int32_t gPlacementStep = PLACEMENT_STEP_DEFAULT;
int32_t gShoreDirection;
int32_t gBridgeDirection;

int32_t IsFootprintClear(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gShoreDirection = 0;
  return 1;
}
void FindBridgeSpan(int32_t, int32_t) { gBridgeDirection = 0; }
int32_t FindBridgeSpanForPreview(int32_t, int32_t) { return 0; }
void RemoveObjectAndLinks(int32_t obj) { KillObject(obj); }
