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
// True when the object lies outside the map by more than margin cells.
// Stand-in: its position against the map size in gMapWidth x gMapHeight.
bool TriggerLinkIsOutsideMap(int32_t object, int32_t margin);
// True for an armed unit that stands idle. Stand-in: a live unit of TYPE
// LAND, SEA or AIR with a weapon in slot 0.
bool TriggerLinkIsArmedIdleUnit(int32_t object);
