/*
 * Detaches a departing object from the network game, deliveries, lights, selection and camera.
 * Most steps read the object's record, so they run before its slot is overwritten or reset; the
 * camera step compares only indexes and also works after the table has shifted. The renumber flag
 * tells the selection and camera steps whether later slots move down.
 */
#include "resource_record.h"
#include "net/net_services.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "world/deliveries.h"
#include "object_remove_internal.h"
#include "object_slots.h"
#include "objects.h"
#include "world/orders/selection.h"

namespace {

constexpr int32_t kNetServer = 1;
constexpr int32_t kNetClient = 2;

bool AnyDynamicObjectMarked() {
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (!IsFreeSlot(s) && gObjects[s].selectionMark != 0) return true;
  }
  return false;
}

// When slot 5 leaves, 7 becomes 6, while 3 and the "none" value -1 stay as they are.
int32_t ShiftedDown(int32_t value, int32_t obj) { return value > obj ? value - 1 : value; }

}  // namespace

// A server reports its own uniqueId. A client prefers remoteId and falls back to uniqueId only for
// barriers and objects under construction. An id of 0 is not sent.
void ReportRemoval(int32_t obj) {
  if (gNetGameActive == 0) return;
  const ObjectRecord& o = gObjects[obj];
  if (gNetMode == kNetServer) {
    if (o.uniqueId != 0) SendObjectRemovedMessage(static_cast<int32_t>(o.uniqueId));
    return;
  }
  if (gNetMode != kNetClient) return;
  bool barrier = o.resourceIndex >= 0 && o.resourceIndex < RESOURCE_SLOTS &&
                 gResources[o.resourceIndex].type == RESOURCE_BARRIER;
  if (o.remoteId != 0) {
    SendObjectRemovedMessage(static_cast<int32_t>(o.remoteId));
  } else if ((gPlacements[obj].state == STATE_UNDER_CONSTRUCTION || barrier) && o.uniqueId != 0) {
    SendObjectRemovedMessage(static_cast<int32_t>(o.uniqueId));
  }
}

void CancelDeliveriesOf(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  if (o.uniqueId == 0 || o.resourceIndex < 0 || o.resourceIndex >= RESOURCE_SLOTS) return;
  if (gResources[o.resourceIndex].buildingList >= 0) CancelProducerDeliveries(o.uniqueId);
}

void FreeObjectLight(int32_t obj) {
  FreeLight(gObjects[obj].lightIndex);
  gObjects[obj].lightIndex = 0;
}

void DeselectRemovedObject(int32_t obj, bool renumber) {
  if (gObjects[obj].selectionMark != 0) {
    gObjects[obj].selectionMark = 0;
    // The object's own mark is already cleared, so the scan finds only others; multi-selection
    // ends once no marked object remains.
    if (!AnyDynamicObjectMarked() && gMultiSelection != 0) {
      ClearSelectionMarks(1);
      gPanelMode = 0;
      gTargetPickMode = 0;
    }
  }
  gPreviousSelection = gSelectedObject;
  if (gSelectedObject == obj) {
    gSelectedObject = -1;
    gDeployChoice = -1;
  } else if (renumber) {
    gSelectedObject = ShiftedDown(gSelectedObject, obj);
  }
  if (renumber) gDeployChoice = ShiftedDown(gDeployChoice, obj);
}

void ReleaseCameraObject(int32_t obj, bool renumber) {
  if (gCameraTargetObject == obj) {
    gCameraTargetObject = -1;
    gCameraMode = 0;
  } else if (renumber) {
    gCameraTargetObject = ShiftedDown(gCameraTargetObject, obj);
  }
}
