// Threat marks: while a world tick runs, a byte per slot that is 1 for every
// object that may have an attacker on record (threatSource or
// nearestAirContact above 0), so the search for a threatened friend passes
// over the untouched majority without reading their big records.
//
// The marks may say 1 where both fields are 0 again, never 0 where one is
// set: BeginThreatMarks takes them from the table at the tick's start, every
// write of either field during play marks its slot, and a compaction of the
// table (which moves records) ends them. Outside a tick, or after a
// compaction, MayHaveThreatOnRecord answers true for every slot.
//
// Table: cleared for the tick by BeginThreatMarks, dropped by EndThreatMarks.
#pragma once
#include <cstdint>

#include "objects.h"

extern uint8_t gThreatMarks[OBJECT_SLOTS];
extern bool gThreatMarksHeld;

// Takes the marks from the object table (reads both fields of every slot in use).
void BeginThreatMarks();
// Until the next BeginThreatMarks every slot counts as marked.
void EndThreatMarks();

// After a write of threatSource or nearestAirContact of a slot.
inline void MarkThreatOnRecord(int32_t slot) {
  if (IsValidSlot(slot)) gThreatMarks[slot] = 1;
}
inline bool MayHaveThreatOnRecord(int32_t slot) { return !gThreatMarksHeld || !IsValidSlot(slot) || gThreatMarks[slot] != 0; }
