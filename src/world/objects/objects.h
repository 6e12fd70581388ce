// The object tables: one slot number selects an object's PlacementRecord and
// its ObjectRecord. Slots 0..gLodgmentCount-1 hold the map's lodgments, the
// dynamic objects follow. During play a removed object's slot is only marked
// free, so stored slot numbers stay valid while the object lives; anything that
// must find an object later, or on another machine, keeps its uniqueId.
#pragma once
#include <cstdint>

#include "object_record.h"

constexpr int32_t OBJECT_SLOTS = 3096;
constexpr int32_t MAX_APPENDED_LODGMENTS = 3094;
constexpr uint32_t DYNAMIC_ID_BASE = 0x800000u;
constexpr uint32_t UNIQUE_ID_LOW_MASK = 0xFFFFFFu;
constexpr int32_t MAX_NET_OWNER = 4;

// Cleared (all slots free) by ClearObjectTables at mission start and teardown.
extern ObjectRecord gObjects[OBJECT_SLOTS];
extern PlacementRecord gPlacements[OBJECT_SLOTS];
// Lodgment records of the loaded map; cleared by ClearLodgmentTable before a
// map loads, filled by the map readers, copied into slots 0..n-1 at mission start.
extern PlacementRecord gLodgments[OBJECT_SLOTS];
// One past the highest slot in use; every loop over objects runs 0..gObjectCount-1.
extern int32_t gObjectCount;
// The first dynamic slot; while a map loads, the number of records in gLodgments.
extern int32_t gLodgmentCount;
// Per owner (0 single player, 1..4 network player slot + 1): the low 24 bits of
// the last dynamic id handed out. Ids only grow, so an id is never reused for a
// later object while stale references to its first holder may still exist.
// Cleared with the object tables; a save game keeps it.
extern uint32_t gLastDynamicIds[MAX_NET_OWNER + 1];

void ClearObjectTables();
void ClearLodgmentTable();
// Marks one slot free: zero-filled, graphicWord and resourceIndex -1.
void ClearObjectSlot(int32_t slot);
// ClearObjectSlot for every slot from first up to, not including, end
// (clamped to the table). Slots past every gObjectCount held since the
// last ClearObjectTables are known clear and are not filled again; code that
// writes a slot raises gObjectCount past it (debug builds check this).
void ClearObjectSlots(int32_t first, int32_t end);
// Marks slots below end as possibly written, for ClearObjectSlots.
void NoteObjectSlotsUsed(int32_t end);
// gObjectCount = count, keeping the slots of a larger count before it marked
// as used: the slots it drops may hold freed records.
void SetObjectCount(int32_t count);

// Bounds every object loop may use, whatever the counts say. Inline: every
// object loop reads its bound on every step, and the tests for a slot run
// for every candidate of every search.
inline int32_t ObjectLoopEnd() { return gObjectCount < 0 ? 0 : gObjectCount > OBJECT_SLOTS ? OBJECT_SLOTS : gObjectCount; }
inline int32_t FirstDynamicSlot() {
  return gLodgmentCount < 0 ? 0 : gLodgmentCount > OBJECT_SLOTS ? OBJECT_SLOTS : gLodgmentCount;
}

inline bool IsValidSlot(int32_t slot) { return slot >= 0 && slot < OBJECT_SLOTS; }
bool IsFreeSlot(int32_t slot);
// Ticked objects: resourceIndex != -1.
inline bool IsLiveObject(int32_t slot) { return IsValidSlot(slot) && gObjects[slot].resourceIndex != -1; }
// Drawn objects: graphicWord != -1 (live objects and link sub-objects).
bool IsDrawnObject(int32_t slot);
bool IsLinkSubObject(int32_t slot);
bool IsLodgmentGraphic(uint32_t graphicWord);

// Fields documented as "index + 1" (0 = none): assignedTransport, carrier,
// homeBase, contactObject.
inline int32_t SlotFromIndexPlusOne(int32_t value) { return value - 1; }
inline int32_t IndexPlusOne(int32_t slot) { return slot + 1; }

// 1 + the largest id among the gLodgments records (1 when there are none).
uint32_t NextLodgmentId();
// The next id of a dynamic object of the owner (0 single player, 1..4 network),
// with bit (23 + owner) set in network games.
uint32_t NextDynamicObjectId(int32_t owner);
// 1 + the slot of the dynamic object holding the id, the last match when
// several hold it; 0 when none.
int32_t FindDynamicObjectById(uint32_t id);
