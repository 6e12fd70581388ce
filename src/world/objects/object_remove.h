// Taking objects out: KillObject marks an object to be freed by the next
// tick's third pass; DestroyObject frees it. While a mission file loads (and
// in the editors) the table compacts and every stored index is renumbered;
// during play RemoveObject frees the slot in place and clears every reference.
#pragma once
#include <cstdint>

constexpr int32_t KILLED_STRUCTURE_RING_SLOTS = 32;
constexpr int32_t PRIMARY_COMMAND_UNLOAD_ALL = 11;
constexpr int32_t TRANSPORT_STATE_BOARDING = 2;

// Skirmish only: resource indexes of enemy structures that died, written in
// turn (the oldest overwritten). Cleared for every mission by
// ClearKilledStructureRing (one of the mission loop's set-up resets, before a
// save game is read); saved as a block of the 32 entries (the counter is not
// saved).
struct KilledStructureRing {
  int32_t resources[KILLED_STRUCTURE_RING_SLOTS];
  int32_t counter;
};
extern KilledStructureRing gKilledStructureRing;
void ClearKilledStructureRing();

int32_t KillObject(int32_t obj);
// Behaviour handlers. END: the object's links, then the object; returns -1.
int32_t DestroyObjectAndLinks(int32_t obj);
int32_t CountDownThenKill(int32_t obj);
int32_t StopAndKillWhenOutOfView(int32_t obj);

void DestroyObject(int32_t obj);
void RemoveObject(int32_t obj);
void ReleasePassengers(int32_t obj);
