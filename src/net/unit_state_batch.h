// The unit-state batches: every tenth world tick the server sends the state
// of units keeping station with a leader, and of the units of no player
// that moved on, and each client overwrites its copy of those units and
// steps them through the ticks that passed since.
//
// State: the batch, the scan position and what went out of each ownerless
// unit, for the program (join and host do not clear them: a stale entry only
// sends a unit once more); the world tick clears the count of queued records
// at each call of a network game (ResetUnitStateCursor).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t UNIT_STATE_BATCH_MAX = 50;
constexpr int32_t UNIT_STATE_RECORD_SIZE = 44;
constexpr int32_t UNIT_STATE_BATCH_HEADER = 52;  // the message header and the record count
// A batch older than this many ticks is not applied; one this old less one
// is stepped the most: six ticks.
constexpr int32_t UNIT_STATE_MAX_AGE = 8;
// The records of ownerless units (objects of no player: the mission's own)
// are taken up to this age: nothing else tells a client where they are.
constexpr int32_t UNIT_STATE_OWNERLESS_MAX_AGE = 150;
// The server sends an ownerless unit that has not moved on again after this
// many ticks: batches are unreliable.
constexpr int32_t UNIT_STATE_REFRESH_TICKS = 100;
// The sender waits this long after a unit's last network activity; the
// receiver applies a record only when more than the second time has passed.
constexpr int32_t UNIT_STATE_SEND_GAP_MS = 500;
constexpr int32_t UNIT_STATE_APPLY_GAP_MS = 250;

// One unit's state as it travels: eleven little-endian words.
struct UnitStateRecord {
  uint32_t uniqueId;        // +0
  uint32_t xBits;           // +4 PlacementRecord x, float pattern
  uint32_t yBits;           // +8 PlacementRecord y
  uint32_t speedBits;       // +12 ObjectRecord speed
  int32_t desiredHeading;   // +16
  int32_t headingAltitude;  // +20 heading in the high half, altitude in the low half
  int32_t phaseHandlers;    // +24 phase counter high half; handler index bits 8-15, saved handler bits 0-7
  int32_t detourPath;       // +28 detour ticks high half; detour state bits 8-15; bit 0 following a path, else bit 1
  int32_t pointWord;        // +32 bit 0: next waypoint x, y; bit 1: anchor x, y (high and low halves)
  int32_t counters;         // +36 engage ticks high half, path allowance low half
  uint32_t targetId;        // +40 0 when the unit has no target
};
static_assert(sizeof(UnitStateRecord) == UNIT_STATE_RECORD_SIZE);
static_assert(offsetof(UnitStateRecord, speedBits) == 12);
static_assert(offsetof(UnitStateRecord, phaseHandlers) == 24);
static_assert(offsetof(UnitStateRecord, pointWord) == 32);
static_assert(offsetof(UnitStateRecord, targetId) == 40);

// Bits of UnitStateRecord.detourPath's low byte.
constexpr int32_t UNIT_STATE_FOLLOWS_PATH = 0x1;
constexpr int32_t UNIT_STATE_ANCHOR_POINT = 0x2;
// A handler index byte that names no handler.
constexpr int32_t UNIT_STATE_NO_HANDLER = 255;

extern UnitStateRecord gUnitStateBatch[UNIT_STATE_BATCH_MAX];
extern int32_t gUnitStateCount;
// The object index from which the cyclic scan continues (0 = from the start).
extern int32_t gUnitStateNext;
// The same for the ownerless units, which have a scan of their own.
extern int32_t gOwnerlessStateNext;

void PackUnitState(UnitStateRecord* record, int32_t obj);
// A unit of no player with an id in a network game (the mission's own):
// the server reports its state in the batches and the clients take it.
bool IsOwnerlessUnit(int32_t obj);
// The record's eleven words at bytes (44 of them), and back.
void WriteUnitStateRecord(uint8_t* bytes, const UnitStateRecord& record);
UnitStateRecord ReadUnitStateRecord(const uint8_t* bytes);
// (The receiver, ApplyUnitStateBatch, is declared with the other receivers in
// net/net_lobby.h; the senders with the game events in net/net_services.h.)
