// EvaluateTrigger: the test of one condition code against one record.
#include <cstdint>
#include <cstdlib>

#include "mission_outcome.h"
#include "world/objects/resource_record.h"
#include "trigger_areas.h"
#include "trigger_check.h"
#include "trigger_links.h"
#include "trigger_records.h"
#include "net/net_services.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"

namespace {

using W = int32_t[8];

// Words come from the file, so sums and differences are taken in 64 bits.
int64_t Distance(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b); }

// Saturates instead of wrapping, because ArmCapture subtracts half of a size from the file and the
// 64-bit result may not fit a record word.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

// Sets the mark and never withdraws it; conditions that can become false again go through
// SetSatisfied or write satisfied themselves.
int32_t Met(TriggerRecord* r) {
  r->satisfied = 1;
  return 1;
}

int32_t Id(int32_t object) { return static_cast<int32_t>(gObjects[object].uniqueId); }
int32_t X(int32_t object) { return static_cast<int32_t>(gPlacements[object].x); }
int32_t Y(int32_t object) { return static_cast<int32_t>(gPlacements[object].y); }

// Gives -1 for an object without a valid resource index, so gResources is never read out of
// bounds.
int32_t TypeOf(int32_t object) {
  int32_t r = gObjects[object].resourceIndex;
  return r >= 0 && r < gResourceCount ? gResources[r].type : -1;
}

// The launcher whose blast last hit the object; only a dynamic object counts.
int32_t AttackerOf(int32_t object) {
  // attackerId is looked up by id at every call, so a launcher that is gone by now gives -1 and
  // the hit satisfies no attacker condition.
  int32_t slot = SlotFromIndexPlusOne(FindDynamicObjectById(gObjects[object].attackerId));
  return slot >= FirstDynamicSlot() && IsLiveObject(slot) ? slot : -1;
}

// Zero words are not skipped here. EvaluateTrigger turns away an event object whose id is 0, so an
// unused word cannot match it.
bool IdAmong(int32_t id, const int32_t* w, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (w[k] == id) return true;
  return false;
}

bool AllZero(const int32_t* w, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (w[k] != 0) return false;
  return true;
}

// The record's own words hold the progress: a cleared id is a finished one, and the list from the
// file is lost.
void ClearId(int32_t id, int32_t* w, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (w[k] == id) w[k] = 0;
}

// Word 4 picks the rule: 0 means one listed unit is enough, nonzero means all of them. With words
// 7, 9, 0, 0 and word 4 = 1, an event on 9 leaves 7, 0, 0, 0, and a later one on 7 meets the
// record.
int32_t HitOrDestroyed(TriggerRecord* r, int32_t object) {
  W& w = r->args;
  const int32_t id = Id(object);
  if (w[4] == 0) return IdAmong(id, w, 4) ? Met(r) : 0;
  ClearId(id, w, 4);  // every listed unit has to be hit, in any order
  return AllZero(w, 4) ? Met(r) : 0;
}

// Words are paired: word k names the victim and word 4 + k the launcher's type. With word 1 = 12
// and word 5 = 3, the record is met when unit 12 was last hit by a launcher of type 3.
int32_t AttackerMatches(TriggerRecord* r, int32_t object) {
  const int32_t attacker = AttackerOf(object);
  if (attacker < 0) return 0;
  for (int32_t k = 0; k < 4; ++k)
    if (r->args[k] != 0 && r->args[k] == Id(object) && TypeOf(attacker) == r->args[4 + k]) return Met(r);
  return 0;
}

// Takes the same pairs as AttackerMatches, but only from the front. With ids 5, 8 an event on 8
// changes nothing while 5 is still listed; after 5 is cleared, 8 can be cleared too.
int32_t AttackerInOrder(TriggerRecord* r, int32_t object) {
  const int32_t attacker = AttackerOf(object);
  for (int32_t k = 0; k < 4; ++k) {
    if (r->args[k] == 0) continue;
    if (attacker < 0 || r->args[k] != Id(object) || TypeOf(attacker) != r->args[4 + k]) break;
    r->args[k] = 0;
  }
  return AllZero(r->args, 4) ? Met(r) : 0;
}

// Here index selects the doctrine flag, not a side; a record whose flag is 0 ignores the event.
int32_t Psyops(TriggerRecord* r, int32_t object, int32_t index) {
  W& w = r->args;
  if (index < 0 || index >= TRIGGER_TABLE_SIZE || gDoctrineFlags[index] == 0) return 0;
  if (w[0] < 0 || w[0] >= PSYOPS_SIDES || gPsyopsSide != w[0]) return 0;
  // Uses up the report, so another record evaluated for the same event cannot count it twice.
  gPsyopsSide = -1;
  w[4] = object;
  w[3] = ++gPsyopsCounts[w[0]];
  // A divisor of 0 never divides: such a record is met only at the first count.
  if ((w[1] != 0 && w[3] % w[1] == 0) || w[3] == 1) return Met(r);
  // With w[1] = 3 the record is met at counts 1, 3 and 6, and the mark is taken back at 2, 4 and
  // 5.
  r->satisfied = 0;
  return 0;
}

// All four edges belong to the rectangle, unlike the area counts, which leave out the lower ones.
// Four zeros mean only the map origin, not the whole map.
bool InsideInclusive(int32_t object, const int32_t* w) {
  return w[0] <= X(object) && X(object) <= w[2] && w[1] <= Y(object) && Y(object) <= w[3];
}

// Words 0..3 are the rectangle and words 4..6 the unit ids; one unit that qualifies is enough, and
// a unit with a carrier never does.
int32_t UnitsInArea(TriggerRecord* r, bool mustDefend) {
  for (int32_t k = 4; k < 7; ++k) {
    int32_t o = FindTriggerObject(r->args[k]);
    if (o < 0 || !InsideInclusive(o, r->args) || gObjects[o].carrier != 0) continue;
    if (mustDefend && !TriggerLinkRunsWaitAndDefend(o)) continue;
    return Met(r);
  }
  return 0;
}

// Every listed object that exists passes the test; none alive passes too.
template <typename Test>
int32_t AllListed(TriggerRecord* r, Test test) {
  bool all = true;
  for (int32_t k = 0; k < 7; ++k) {
    int32_t o = FindTriggerObject(r->args[k]);
    if (o >= 0 && !test(o)) all = false;
  }
  // The answer goes only into satisfied, and the return value stays 0. TRIG_SELECTED is tested
  // anew at each poll and can lose the mark, while TRIG_UNITS_ARE_LODGED is latched and keeps it.
  r->satisfied = all ? 1 : 0;
  return 0;
}

// Searches for live objects with placement state 4. The upper edges are exclusive, and an upper
// edge of 0 stands for the map's edge.
int32_t BaseInArea(TriggerRecord* r) {
  W& w = r->args;
  const int32_t x1 = w[2] != 0 ? w[2] : static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS);
  const int32_t y1 = w[3] != 0 ? w[3] : static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS);
  int32_t found[5] = {};
  int32_t n = 0;
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    if (!IsLiveObject(i) || gPlacements[i].state != 4) continue;
    if (!(w[0] <= X(i) && X(i) < x1 && w[1] <= Y(i) && Y(i) < y1)) continue;
    if (n < 5) found[n] = i;
    ++n;
  }
  if (n == 0) {
    r->satisfied = 0;
    return 0;
  }
  if (w[5] != 0) {
    // The new code no longer equals TRIG_BASEINAREA, so later polls pass the record by and words
    // 0..4 keep the slots found, with 0 where there were fewer than five.
    r->condition = TRIG_BASE_FOUND;  // no event completes it
    for (int32_t k = 0; k < 5; ++k) w[k] = found[k];
    return 0;
  }
  if (w[6] != 0) {
    // With w[6] = 2, two polls that find a base count it down and the third meets the record.
    // Polls that find none leave the count as it is. The INT32_MIN test prevents an overflow.
    if (w[6] != INT32_MIN) --w[6];  // a delay counted in polls
    return 0;
  }
  return Met(r);
}

// Runs once per record: it stores the lower corner of a square with side w[2] around the second
// object, then changes the code so that later evaluations go to Captured. An object at x = 100
// with w[2] = 20 gives w[3] = 90, and x from 90 to 110 counts. The square stays put if that object
// moves.
int32_t ArmCapture(TriggerRecord* r, bool enemy) {
  W& w = r->args;
  r->condition = enemy ? TRIG_ECAPTURE_ARMED : TRIG_CAPTURE_ARMED;
  int32_t o2 = FindTriggerObject(w[1]);
  // The swap must come before the corner is computed, because the square is centred on whichever
  // object is second afterwards.
  if (gNetMode != 0 && o2 >= 0 && gPlacements[o2].side == SIDE_OTHER) {
    int32_t t = w[0];
    w[0] = w[1];
    w[1] = t;
    o2 = FindTriggerObject(w[1]);
  }
  // A missing second object measures from the map origin.
  w[3] = Clamp32(static_cast<int64_t>(o2 >= 0 ? X(o2) : 0) - w[2] / 2);
  w[4] = Clamp32(static_cast<int64_t>(o2 >= 0 ? Y(o2) : 0) - w[2] / 2);
  return 0;
}

// The first object must exist and stand in the square. The second matters only if it is held, and
// a missing one counts as not held.
int32_t Captured(TriggerRecord* r, bool enemy) {
  W& w = r->args;
  int32_t o1 = FindTriggerObject(w[0]);
  int32_t o2 = FindTriggerObject(w[1]);
  if (o1 < 0) return 0;
  auto held = [enemy](int32_t o) {
    return o >= 0 && (enemy ? gObjects[o].carrier != 0 : gObjects[o].assignedTransport != 0);
  };
  if (held(o1) || held(o2)) return 0;
  const int64_t x = X(o1), y = Y(o1);
  if (w[3] <= x && x <= static_cast<int64_t>(w[3]) + w[2] && w[4] <= y && y <= static_cast<int64_t>(w[4]) + w[2])
    return Met(r);
  return 0;
}

// The sign of w[1] picks the comparison: 3 asks for at least three units, -3 for at most three.
// Negating in 64 bits keeps INT32_MIN valid.
int32_t AirDefence(TriggerRecord* r) {
  W& w = r->args;
  int32_t n = CountCarriersInRect(w[2], w[3], w[4], w[5], w[0]);
  return (w[1] >= 0 && n >= w[1]) || (w[1] < 0 && n <= -static_cast<int64_t>(w[1])) ? Met(r) : 0;
}

int32_t SetSatisfied(TriggerRecord* r, bool met) {
  r->satisfied = met ? 1 : 0;
  return r->satisfied;
}

// For these codes EvaluateTrigger stops testing once the record is satisfied, so even those that
// use SetSatisfied keep their mark.
bool IsLatched(int32_t code) {
  switch (code) {
    case TRIG_ATTACKED: case TRIG_DESTROYED: case TRIG_JAMMED: case TRIG_LOCATION: case TRIG_KEYTARGET:
    case TRIG_ENEMYFORCES: case TRIG_FRIENDLYFORCES: case TRIG_ATTACKED_ALS: case TRIG_DESTROYED_ALS:
    case TRIG_BRIDGE_IN_AREA: case TRIG_PATROL_IN_AREA: case TRIG_UNITS_IN_AREA: case TRIG_UNITS_ARE_LODGED:
    case TRIG_MAINCLOCKAT: case TRIG_BASEINAREA: case TRIG_AIRDEFENSEINAREA:
      return true;
    default: return false;
  }
}

int32_t Evaluate(TriggerRecord* r, int32_t code, int32_t object, int32_t side) {
  W& w = r->args;
  switch (code) {
    case TRIG_ATTACKED: case TRIG_DESTROYED: case TRIG_JAMMED: return HitOrDestroyed(r, object);
    case TRIG_LOCATION:
      // The area is a square, not a circle: each axis may differ by up to w[3].
      return Id(object) == w[0] && Distance(w[1], X(object)) <= w[3] && Distance(w[2], Y(object)) <= w[3] ? Met(r) : 0;
    case TRIG_DESTROYED_IN_LOCATION: return SetSatisfied(r, CountSideUnitsInArea(side, w[0], w[1], w[2], w[3], 0) == 0);
    case TRIG_KEYTARGET: {
      bool chosen = (gObjects[object].flags & OBJ_FLAG_RANDOM_CHOSEN) != 0;
      // With w[4] = 0 the listed unit must carry the random-chosen flag; with any other value it
      // must not.
      return IdAmong(Id(object), w, 4) && chosen == (w[4] == 0) ? Met(r) : 0;
    }
    case TRIG_ENEMYFORCES: case TRIG_FRIENDLYFORCES:
      return SetSatisfied(r, w[0] <= CountSideUnitsInArea(side, w[1], w[2], w[3], w[4], w[5]));
    case TRIG_ATTACKED_ALS: case TRIG_DESTROYED_ALS: return AttackerMatches(r, object);
    case TRIG_PICKEDUP:
      ClearId(Id(object), w, 7);
      return AllZero(w, 7) ? Met(r) : 0;
    case TRIG_ALSFORCES: return SetSatisfied(r, CountSideUnitsInArea(w[1], w[3], w[4], w[5], w[6], w[0]) <= w[2]);
    case TRIG_ATTACKED_ALSINORDER: case TRIG_DESTROYED_ALSINORDER: return AttackerInOrder(r, object);
    case TRIG_PSYOPS: return Psyops(r, object, side);
    case TRIG_PSYOPS_COUNT:
      if (w[0] >= 0 && w[0] < PSYOPS_SIDES && w[1] <= gPsyopsCounts[w[0]]) r->satisfied = 1;
      return 0;
    // TickTriggerTimers counts the word down; a timer that starts at 0 is met at its first poll.
    case TRIG_TIMER: return w[0] == 0 ? Met(r) : 0;
    case TRIG_PATROL_IN_AREA: return UnitsInArea(r, true);
    case TRIG_UNITS_IN_AREA: return UnitsInArea(r, false);
    case TRIG_UNITS_ARE_LODGED:
      return AllListed(r, [](int32_t o) { return !TriggerLinkIsOutsideMap(o, 1) && gObjects[o].assignedTransport == 0; });
    case TRIG_MAINCLOCKAT: return SetSatisfied(r, gStartClock <= w[0]);
    case TRIG_BASEINAREA: return BaseInArea(r);
    case TRIG_CAPTURE: return ArmCapture(r, false);
    case TRIG_ECAPTURE: return ArmCapture(r, true);
    case TRIG_CAPTURE_ARMED: return Captured(r, false);
    case TRIG_ECAPTURE_ARMED: return Captured(r, true);
    case TRIG_BRIDGE_IN_AREA: return SetSatisfied(r, CountSideUnitsInArea(w[0], w[1], w[2], w[3], w[4], RESOURCE_BRIDGE) != 0);
    case TRIG_SELECTED: return AllListed(r, [](int32_t o) { return (gObjects[o].selectionMark & 1) != 0; });
    case TRIG_AIRDEFENSEINAREA: return AirDefence(r);
    case TRIG_FLAGSOWNED: return SetSatisfied(r, w[1] <= CountFlags(w[0], w[2], w[3], w[4]));
    default: return 0;  // NOOP and the conditions no event evaluates
  }
}

}  // namespace

int32_t EvaluateTrigger(TriggerRecord* r, int32_t code, int32_t object, int32_t side) {
  if (!r || r->condition == TRIG_NONE || r->condition != code) return 0;
  if (object != 0) {
    if (!IsValidSlot(object)) return 0;
    // The tick event passes object 1 only as a marker; its flag count does
    // not depend on what stands in slot 1.
    if (code != TRIG_FLAGSOWNED && gObjects[object].uniqueId == 0) return 0;
  }
  // Must come before Evaluate, which could withdraw the mark, for example when enough units have
  // left an ENEMYFORCES area.
  if (IsLatched(code) && r->satisfied) return 1;
  return Evaluate(r, code, object, side);
}
