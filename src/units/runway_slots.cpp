#include "units/runway_slots.h"

#include <cstring>

#include "world/air_parks.h"

RunwaySlotTable gRunwaySlots = {};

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
