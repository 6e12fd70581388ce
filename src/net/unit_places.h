// The newest place a message gave each unit: several messages put a unit
// where its author's copy stood when the message was made (an order, a
// server's fire event, an engagement, a state record). One made before a
// place already taken for the unit (its first copy lost, the resend late,
// under loss by hundreds of ticks) holds an older place than the unit's:
// taken, it would put the unit back there, and no later message might come
// to move it on again.
//
// State: for a network game (the session's preparation clears it); an entry
// names its unit by unique id, so a slot taken by another object starts anew.
#pragma once
#include <cstdint>

void ForgetUnitPlaces();
// 1 when a place made at tick (the message's) is older than the newest one
// taken or given for the unit (slot); else 0. Nothing is noted.
int32_t IsOlderThanUnitPlace(int32_t obj, int32_t tick);
// The unit's place of tick was taken from a message, or given in one this
// machine sent: a later message older than tick leaves the unit where it is.
// Ticks beyond this machine's next few are taken as now (a peer's tick is
// untrusted, and one far ahead would hold the unit's place for good).
void NoteUnitPlace(int32_t obj, int32_t tick);
