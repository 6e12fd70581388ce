#include "selection.h"

#include "world/objects/objects.h"
#include "world/unit_groups.h"

int32_t gSelectedObject = -1;
int32_t gMultiSelection = 0;
int32_t gPreviousSelection = -1;
int32_t gDeployChoice = -1;
int32_t gPanelMode = 0;
int32_t gTargetPickMode = 0;
int32_t gUnitPick = 0;
int32_t gCurrentTaskForce = 0;

void ClearSelectionMarks(int32_t mark) {
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    if (i == gSelectedObject || IsFreeSlot(i)) continue;
    int32_t m = gObjects[i].selectionMark;
    if (m != mark && m != mark + 100) continue;
    gObjects[i].selectionMark = 0;
    // The members of its task force are drawn as selected by their own marks.
    PropagateGroupNumber(i);
  }
  gCurrentTaskForce = 0;
  gMultiSelection = 0;
}
