// Unit services the world calls: the footprint bounds (units/motion/proximity.cpp),
// owners and their dependents (object creation and removal; the dependents'
// removal is units/statistics.cpp's),
// and the voice line of an order.
#pragma once
#include <cstdint>

// The object's footprint rectangle into bounds.
void ComputeObjectBounds(int32_t obj);
// Frees the unit from the owner it depends on (units/unit_services.cpp).
void ReleaseFromOwner(int32_t obj);
// Kills the objects whose creationTag holds the owner's id, and the plane
// parked on an air-park marker unless it flies free.
void RemoveDependentObjects(int32_t obj);

// A voice line of the unit's speech class for the event (0..8), at its place
// (units/unit_speech.cpp).
void PlayUnitSpeech(int32_t unit, int32_t event);
