// Unit services the world calls: the footprint bounds, owners and their
// dependents (object creation and removal), and the voice line of an order. Stand-ins until the owner lands
// (world/unit_services_standin.cpp).
#pragma once
#include <cstdint>

// The object's footprint rectangle into bounds. Placeholder: the 4 x 4 square
// around the position.
void ComputeObjectBounds(int32_t obj);
// Frees the unit from the owner it depends on (units/unit_services.cpp).
void ReleaseFromOwner(int32_t obj);
void RemoveDependentObjects(int32_t obj);

// A voice line of the unit's speech class for the event (0..8), at its place
// (units/unit_speech.cpp).
void PlayUnitSpeech(int32_t unit, int32_t event);
