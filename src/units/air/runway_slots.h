// The runway and pad reservation table: which aircraft may use which base's
// runway (a land base's strip, a carrier's catapult, a landing pad) from which
// world tick. The take-off and landing steps reserve and release entries, a
// peer's reservation message is stored in the first free one (at most one
// entry per aircraft), and object
// removal clears the entries that name a removed object (ReleaseRunwaySlots,
// declared with the air parks in world/air_parks.h and answered here).
//
// State: for a mission; every mission start clears it (ClearRunwaySlots, one
// of the mission loop's per-mission resets).
#pragma once
#include <cstdint>

constexpr int32_t RUNWAY_SLOT_COUNT = 512;

// Three parallel columns; an entry whose aircraft or base is 0 is free.
struct RunwaySlotTable {
  int32_t aircraft[RUNWAY_SLOT_COUNT];  // object index of the holder
  int32_t base[RUNWAY_SLOT_COUNT];      // object index of the base, carrier or pad
  int32_t tick[RUNWAY_SLOT_COUNT];      // world tick from which the holder may go
};
extern RunwaySlotTable gRunwaySlots;

void ClearRunwaySlots();

// Empties every entry of the aircraft (its take-off is clear of the runway,
// or it was given a new order).
void ReleaseRunwaySlots(int32_t aircraft);

// A peer's reservation message, by UniqueIds: stored with the message's tick
// + 10 in the aircraft's own entry or the first free one, unless the pair is
// there already. False (nothing written) when either id names no live object
// here or no entry is free.
bool ApplyRunwayReservation(uint32_t aircraftId, uint32_t baseId, int32_t messageTick);
