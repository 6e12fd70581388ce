#include "objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "object_grid.h"

ObjectRecord gObjects[OBJECT_SLOTS];
PlacementRecord gPlacements[OBJECT_SLOTS];
PlacementRecord gLodgments[OBJECT_SLOTS];
int32_t gObjectCount = 0;
int32_t gLodgmentCount = 0;
uint32_t gLastDynamicIds[MAX_NET_OWNER + 1];

void ClearObjectSlot(int32_t slot) {
  if (!IsValidSlot(slot)) return;
  std::memset(&gObjects[slot], 0, sizeof(ObjectRecord));
  std::memset(&gPlacements[slot], 0, sizeof(PlacementRecord));
  gObjects[slot].resourceIndex = -1;
  gPlacements[slot].graphicWord = GRAPHIC_FREE;
  SyncObjectGridNext(slot);
}

namespace {

// Slots at and above this one read as ClearObjectSlot leaves them. The
// tables start zero-filled, which is not that state, so all of them count
// as used until the first clear.
int32_t sUsedSlotsEnd = OBJECT_SLOTS;

// Whether a slot reads as ClearObjectSlot leaves it, for the check below.
[[maybe_unused]] bool ReadsAsCleared(int32_t slot) {
  static ObjectRecord cleanObject;
  static PlacementRecord cleanPlacement;
  static bool made = false;
  if (!made) {
    std::memset(&cleanObject, 0, sizeof cleanObject);
    std::memset(&cleanPlacement, 0, sizeof cleanPlacement);
    cleanObject.resourceIndex = -1;
    cleanPlacement.graphicWord = GRAPHIC_FREE;
    made = true;
  }
  return std::memcmp(&gObjects[slot], &cleanObject, sizeof cleanObject) == 0 &&
         std::memcmp(&gPlacements[slot], &cleanPlacement, sizeof cleanPlacement) == 0 &&
         ObjectGridNext(slot) == cleanObject.gridNext;
}

}  // namespace

void NoteObjectSlotsUsed(int32_t end) {
  end = std::clamp(end, 0, OBJECT_SLOTS);
  if (end > sUsedSlotsEnd) sUsedSlotsEnd = end;
}

void SetObjectCount(int32_t count) {
  NoteObjectSlotsUsed(gObjectCount);
  gObjectCount = count;
}

void ClearObjectSlots(int32_t first, int32_t end) {
  first = std::max(first, 0);
  end = std::min(end, OBJECT_SLOTS);
  if (first >= end) return;
  // Slots past every count held since the last clear are still clear: a
  // mission load clears the dynamic slots of a table its teardown cleared.
  NoteObjectSlotsUsed(gObjectCount);
  const int32_t dirtyEnd = std::min(end, std::max(first, sUsedSlotsEnd));
#ifndef NDEBUG
  // A write past gObjectCount that never raised it would survive the clear.
  for (int32_t slot = dirtyEnd; slot < end; ++slot)
    if (!ReadsAsCleared(slot)) {
      std::fprintf(stderr, "dovrak: object slot %d was written past the slots in use (%d)\n", slot, sUsedSlotsEnd);
      std::abort();
    }
#endif
  if (end >= sUsedSlotsEnd) sUsedSlotsEnd = std::min(sUsedSlotsEnd, first);
  if (first >= dirtyEnd) return;
  // One fill over the whole run: a slot at a time is thousands of small fills
  // at every mission load.
  const size_t n = static_cast<size_t>(dirtyEnd - first);
  std::memset(&gObjects[first], 0, n * sizeof(ObjectRecord));
  std::memset(&gPlacements[first], 0, n * sizeof(PlacementRecord));
  for (int32_t slot = first; slot < dirtyEnd; ++slot) {
    gObjects[slot].resourceIndex = -1;
    gPlacements[slot].graphicWord = GRAPHIC_FREE;
    SyncObjectGridNext(slot);
  }
}

void ClearObjectTables() {
  // Whole, whatever the mark says: tests and tools write slots directly.
  sUsedSlotsEnd = OBJECT_SLOTS;
  ClearObjectSlots(0, OBJECT_SLOTS);
  gObjectCount = 0;
  gLodgmentCount = 0;
  std::memset(gLastDynamicIds, 0, sizeof gLastDynamicIds);
}

void ClearLodgmentTable() {
  std::memset(gLodgments, 0, sizeof gLodgments);
  gLodgmentCount = 0;
}

bool IsFreeSlot(int32_t slot) {
  return IsValidSlot(slot) && gPlacements[slot].graphicWord == GRAPHIC_FREE && gObjects[slot].resourceIndex == -1;
}


bool IsDrawnObject(int32_t slot) { return IsValidSlot(slot) && gPlacements[slot].graphicWord != GRAPHIC_FREE; }

bool IsLinkSubObject(int32_t slot) { return IsDrawnObject(slot) && gObjects[slot].resourceIndex == -1; }

bool IsLodgmentGraphic(uint32_t graphicWord) { return graphicWord < LODGMENT_GRAPHIC_LIMIT; }

uint32_t NextLodgmentId() {
  uint32_t largest = 0;
  int32_t count = std::clamp(gLodgmentCount, 0, OBJECT_SLOTS);
  for (int32_t i = 0; i < count; ++i) largest = std::max(largest, gLodgments[i].uniqueId);
  return largest + 1;
}

uint32_t NextDynamicObjectId(int32_t owner) {
  uint32_t largest = DYNAMIC_ID_BASE;
  for (int32_t slot = FirstDynamicSlot(); slot < ObjectLoopEnd(); ++slot) {
    if (gObjects[slot].ownerPlayer == owner) largest = std::max(largest, gObjects[slot].uniqueId & UNIQUE_ID_LOW_MASK);
  }
  bool knownOwner = owner >= 0 && owner <= MAX_NET_OWNER;
  // The id only grows: taking 1 + the largest live id alone would hand a dead
  // object's id to the next creation while references to it are still about.
  if (knownOwner) largest = std::max(largest, gLastDynamicIds[owner]);
  uint32_t low = (largest + 1) & UNIQUE_ID_LOW_MASK;
  if (knownOwner) gLastDynamicIds[owner] = low;
  uint32_t ownerBit = owner >= 1 && owner <= MAX_NET_OWNER ? 1u << (23 + owner) : 0u;
  return low | ownerBit;
}

int32_t FindDynamicObjectById(uint32_t id) {
  // Local-only objects all carry id 0; it names none of them.
  if (id == 0) return 0;
  int32_t found = 0;
  for (int32_t slot = FirstDynamicSlot(); slot < ObjectLoopEnd(); ++slot) {
    if (gObjects[slot].uniqueId == id) found = slot + 1;
  }
  return found;
}
