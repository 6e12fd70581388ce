#include "runway_slots.h"

#include <cstring>
#include <limits>

#include "net/net_services.h"
#include "aircraft.h"
#include "world/air_parks.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

RunwaySlotTable gRunwaySlots = {};

namespace {

constexpr int32_t RESERVATION_WAIT = 10;   // a granted runway may be used this many ticks later
constexpr int32_t RUNWAY_HOLD_TICKS = 100;  // a holder keeps the runway this long past its start tick

bool IsFree(int32_t i) { return gRunwaySlots.aircraft[i] == 0 || gRunwaySlots.base[i] == 0; }

// now + n without running past the largest tick.
int32_t TickPlus(int32_t now, int32_t n) {
  return now > std::numeric_limits<int32_t>::max() - n ? std::numeric_limits<int32_t>::max() : now + n;
}

void Write(int32_t i, int32_t a, int32_t b, int32_t tick) {
  gRunwaySlots.aircraft[i] = a;
  gRunwaySlots.base[i] = b;
  gRunwaySlots.tick[i] = tick;
}

// The holder is still on the runway: rolling, climbing out or coming in.
bool IsUsingRunway(int32_t holder) {
  if (!IsLiveObject(holder)) return false;
  return RunsBehaviour(holder, PLANE_TAKE_OFF) || RunsBehaviour(holder, HELI_TAKE_OFF) ||
         RunsBehaviour(holder, LAND_AT_BASE);
}

void Reserve(int32_t i, int32_t a, int32_t b) {
  Write(i, a, b, TickPlus(gTickCount, RESERVATION_WAIT));
  SendRunwayReservationMessage(a, b);
}

}  // namespace

void ClearRunwaySlots() { std::memset(&gRunwaySlots, 0, sizeof gRunwaySlots); }

// An entry naming obj, as holder or as base, is emptied whole; with renumber
// (the object's slot is taken out and the later ones move down) the larger
// indices move down with their objects.
void ReleaseRunwaySlots(int32_t obj, int32_t renumber) {
  RunwaySlotTable& t = gRunwaySlots;
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
    if (t.aircraft[i] == obj || t.base[i] == obj) {
      t.aircraft[i] = t.base[i] = t.tick[i] = 0;
      continue;
    }
    if (renumber == 0) continue;
    if (t.aircraft[i] > obj) --t.aircraft[i];
    if (t.base[i] > obj) --t.base[i];
  }
}

void ReleaseRunwaySlots(int32_t aircraft) { ReleaseRunwaySlots(aircraft, 0); }

bool HoldsRunwaySlot(int32_t aircraft, int32_t base) {
  if (aircraft == 0 || base == 0) return false;
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
    if (gRunwaySlots.aircraft[i] == aircraft && gRunwaySlots.base[i] == base) return true;
  }
  return false;
}

int32_t ReserveRunwaySlot(int32_t a, int32_t b) {
  const int32_t now = gTickCount;
  RunwaySlotTable& t = gRunwaySlots;
  // Another machine's aircraft only reads what that machine's messages wrote.
  if (gNetMode != 0 && IsValidSlot(a) && gPlacements[a].side != 1) {
    for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
      if (t.base[i] == b && t.aircraft[i] == a && t.tick[i] <= now) return 1;
    }
    return 0;
  }
  int32_t entry = -1;
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
    if (t.base[i] == b) {
      entry = i;
      break;
    }
  }
  if (entry < 0) {
    int32_t free = RUNWAY_SLOT_COUNT - 1;  // a full table gives up its last entry
    for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
      if (IsFree(i)) {
        free = i;
        break;
      }
    }
    Reserve(free, a, b);
    return 0;
  }
  const int32_t holder = t.aircraft[entry];
  if (holder == a) return now >= t.tick[entry] ? 1 : 0;
  if (holder > 0) {
    if (now < TickPlus(t.tick[entry], RUNWAY_HOLD_TICKS)) return 0;
    if (IsUsingRunway(holder)) return 0;
  }
  Reserve(entry, a, b);
  return 0;
}

bool ApplyRunwayReservation(uint32_t aircraftId, uint32_t baseId, int32_t messageTick) {
  const int32_t a = FindObjectByUniqueId(aircraftId);
  const int32_t b = FindObjectByUniqueId(baseId);
  // An id this machine does not know names nothing: the message is dropped
  // rather than stored as a free-looking 0.
  if (a < 1 || b < 1 || !IsLiveObject(a) || !IsLiveObject(b)) return false;
  RunwaySlotTable& t = gRunwaySlots;
  const int32_t tick = TickPlus(messageTick, RESERVATION_WAIT);
  int32_t own = -1, free = -1;
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
    if (t.aircraft[i] == a) {
      if (t.base[i] == b) return true;  // already there
      if (own < 0) own = i;
    }
    if (free < 0 && IsFree(i)) free = i;
  }
  // An aircraft holds one entry at most, so a peer's messages cannot fill
  // the table: a new reservation replaces the aircraft's old one.
  const int32_t i = own >= 0 ? own : free;
  if (i < 0) return false;
  Write(i, a, b, tick);
  return true;
}
