// What the trigger file and the trigger check need from modules that are not
// built yet (the mission view, the network view and the unit
// behaviours). Each is one stand-in with a plain answer, kept here so
// that every owner replaces exactly one function when it lands; the values the
// stand-ins keep are in gTriggerLinks.
//
// Tables: gTriggerLinks (mission/trigger_links_standin.h) is cleared by
// ResetTriggerLinks (tests) and is
// otherwise program-wide.
#pragma once
#include <cstdint>

// ---- shell and mission header

// GAME_STARTPOS resets the mini-map zoom. Stand-in: counts the calls.
void TriggerLinkResetMiniMapZoom();
// True in a network game whose own machine sees sides 1 and 2 exchanged.
// Stand-in: gTriggerLinks.sidesExchanged.
bool TriggerLinkSidesExchanged();

// ---- unit behaviours

// True while the object runs the Wait And Defend behaviour. Stand-in: the
// object is in gTriggerLinks.waitAndDefend (a list of up to 8 slots).
bool TriggerLinkRunsWaitAndDefend(int32_t object);
// True unless the object's position lies strictly inside the map grown by
// margin world units on every side (a negative margin shrinks it).
bool TriggerLinkIsOutsideMap(int32_t object, int32_t margin);
// True for a live unit that is no builder, is armed for its class (TYPE AIR
// with a weapon in slot 0, TYPE LAND or SEA with one in slot 2) and is in no
// transport relation.
bool TriggerLinkIsArmedIdleUnit(int32_t object);
