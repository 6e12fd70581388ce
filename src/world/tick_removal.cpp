// The third object pass: ended objects are freed and the counts recomputed.
#include "world/behaviour_table.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"
#include "world/world_trace.h"

void RunRemovalPass() {
  TraceWorldStep("RemovalPass");
  int32_t lastUsed = -1;
  int32_t lastLodgment = -1;
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) {
    uint32_t graphic = gPlacements[obj].graphicWord;
    if (graphic == GRAPHIC_FREE) continue;
    // The slot still counts as used for the new bounds.
    lastUsed = obj;
    if (IsLodgmentGraphic(graphic)) lastLodgment = obj;
    if (gObjects[obj].resourceIndex != -1 && RunsBehaviour(obj, END)) DestroyObjectAndLinks(obj);
  }
  SetObjectCount(lastUsed + 1);
  gLodgmentCount = lastLodgment + 1;
  for (int32_t obj = 0; obj < OBJECT_SLOTS; ++obj) {
    gObjects[obj].formationRank = 0;
    gObjects[obj].flags &= ~OBJ_FLAG_IN_ORDER_LIST;
  }
}
