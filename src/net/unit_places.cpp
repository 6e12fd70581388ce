#include "net/unit_places.h"

#include <cstring>

#include "world/objects/objects.h"
#include "world/world_tick.h"

namespace {

// How far a peer's tick may lead this machine's: the machines tick in step
// within a few ticks of each other.
constexpr int32_t kTickLeadAllowed = 50;

struct UnitPlace {
  uint32_t id;  // 0: none
  int32_t tick;
};
UnitPlace sPlaces[OBJECT_SLOTS];

bool Named(int32_t obj) { return obj >= 1 && obj < OBJECT_SLOTS && gObjects[obj].uniqueId != 0; }

}  // namespace

void ForgetUnitPlaces() { std::memset(sPlaces, 0, sizeof sPlaces); }

int32_t IsOlderThanUnitPlace(int32_t obj, int32_t tick) {
  if (!Named(obj)) return 0;
  const UnitPlace& e = sPlaces[obj];
  return e.id == gObjects[obj].uniqueId && tick < e.tick ? 1 : 0;
}

void NoteUnitPlace(int32_t obj, int32_t tick) {
  if (!Named(obj)) return;
  if (tick > gTickCount + kTickLeadAllowed) tick = gTickCount;
  UnitPlace& e = sPlaces[obj];
  if (e.id == gObjects[obj].uniqueId && tick <= e.tick) return;
  e = UnitPlace{gObjects[obj].uniqueId, tick};
}
