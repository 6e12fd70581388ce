// What the trigger file and the trigger check ask of the objects, the
// behaviours and the network game around them. The zoom reset of
// GAME_STARTPOS belongs to the view above the mission: the shell answers it
// (ResetMissionViewZoom, mission/shell_services.h).
//
// State: none of its own; every answer is read from the world and net tables.
#pragma once
#include <cstdint>

// True in a network game whose own player plays the I.L.A.: every machine sees
// its own forces as side 1, while a trigger file numbers the sides as the
// mission does (1 U.S., 2 I.L.A.), so on that machine sides 1 and 2 are
// exchanged.
bool TriggerLinkSidesExchanged();

// True while the object runs the Wait And Defend behaviour.
bool TriggerLinkRunsWaitAndDefend(int32_t object);
// True unless the object's position lies strictly inside the map grown by
// margin world units on every side (a negative margin shrinks it).
bool TriggerLinkIsOutsideMap(int32_t object, int32_t margin);
// True for a live unit that is no builder, is armed for its class (TYPE AIR
// with a weapon in slot 0, TYPE LAND or SEA with one in slot 2) and is in no
// transport relation.
bool TriggerLinkIsArmedIdleUnit(int32_t object);
