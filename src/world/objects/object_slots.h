// Object slots and the creation context. While a mission file's definitions
// load (and in the editors) slots are appended and a removal compacts the
// table; during play a slot is taken first-free and freed in place. In
// network games every player owns a block of 200 slots, so that an object made
// on one machine lands in the same slot on all of them.
//
// State: the policy flags and counts are set by the mission loader for each
// mission; the creation context is one-shot: a caller sets it before
// CreateObject and the call clears it on every way out.
#pragma once
#include <cstdint>

constexpr int32_t NET_RANGE_FIRST = 256;
constexpr int32_t NET_RANGE_SLOTS = 200;
constexpr int32_t NET_RANGE_END = 1056;  // one past the last reserved slot
constexpr int32_t CREATE_HINT_OWN_RANGE = 1;
constexpr int32_t PACKAGE_ID_SLOTS = 64;

enum CreateMode : int32_t {
  CREATE_ORDINARY = 0,
  CREATE_LODGMENT_PASS = 1,   // the mission's objects: the pass gives the ids itself
  CREATE_REMOTE = -1,         // an object reported by another machine
  CREATE_PACKAGE = -2,        // a package whose members' ids are recorded
  CREATE_REMOTE_PACKAGE = -3, // a package re-created from a received id list
};

// 0 while the mission file's lodgment and unit lines load, then 1.
extern uint32_t gReuseFreeSlots;
extern uint32_t gEditorMode;
extern uint32_t gLodgmentEditorMode;
// gObjectCount at the end of the mission's object loading.
extern uint32_t gMissionObjectCount;
// Nonzero while a network game runs.
extern uint32_t gNetGameActive;

extern int32_t gCreateMode;
extern int32_t gCreateLocalOnly;  // 3 also asks for exact bounds
extern int32_t gCreateSlotHint;   // 0 none, 1 own range, 256..1055 this slot
extern int32_t gCreateOwner;      // player slot + 1, 0 in single player
extern uint32_t gCreateRemoteId;
extern int32_t gCreateTag;
extern uint32_t gRemoteIdParam;
// The UniqueId of the object the new one takes the place of (0 none), reported
// with the creation so that the peers move the old one's references over too.
extern uint32_t gCreateReplacesId;
// The UniqueId of the builder whose building is being created (reported with
// the creation to the peers); set and cleared by the builder around the call.
extern uint32_t gCreatingBuilderId;

// Mode -2 appends (id, slot) pairs for the package message; mode -3 takes ids
// and slot hints from the received pairs in order. Cleared by the caller
// before each package.
struct PackageIdList {
  uint32_t ids[PACKAGE_ID_SLOTS];
  int32_t slots[PACKAGE_ID_SLOTS];
  int32_t count;
  int32_t cursor;
};
extern PackageIdList gPackageIdList;

void ClearCreationContext();
void ClearPackageIdList();

// The slot for a new object with its placement zeroed and given the three
// values; OBJECT_SLOTS (3096) when none can be had.
int32_t AllocateObjectSlot(uint32_t graphicWord, float x, float y);
int32_t ClaimFreeObjectSlot(uint32_t graphicWord, float x, float y);
// The slot being filled by CreateObject is never taken over for its own links
// (-1: none).
void ProtectSlotFromTakeOver(int32_t slot);
// Appends a lodgment record; -1 when the table already holds 3094.
int32_t AddLodgment(uint32_t graphicWord, int32_t x, int32_t y);

// This machine's owner number (player slot + 1), 0 outside a network game.
int32_t LocalOwner();
bool IsInNetRange(int32_t slot);
// The first and one past the last slot of an owner's (1..4) reserved range.
int32_t OwnerRangeFirst(int32_t owner);
int32_t OwnerRangeEnd(int32_t owner);
