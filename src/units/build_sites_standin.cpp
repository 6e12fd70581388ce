// Stand-ins: the shore-side and bridge-site tests and the bridge spans are not built.
#include "units/build_sites.h"

#include "world/object_remove.h"

int32_t gShoreDirection;
int32_t gBridgeDirection;

int32_t IsShoreSiteOpen(int32_t, int32_t, int32_t) {
  gShoreDirection = 0;
  return 1;
}
int32_t IsBridgeSiteOpen(int32_t, int32_t) { return 1; }
void FindBridgeSpan(int32_t, int32_t) { gBridgeDirection = 0; }
int32_t FindBridgeSpanForPreview(int32_t, int32_t) { return 0; }
void RemoveObjectAndLinks(int32_t obj) { KillObject(obj); }
