// Unit services that object creation and removal call: the footprint bounds,
// owners and their dependents. Stand-ins until the owner lands
// (world/unit_services_standin.cpp).
#pragma once
#include <cstdint>

// The object's footprint rectangle into bounds. Placeholder: the 4 x 4 square
// around the position.
void ComputeObjectBounds(int32_t obj);
void ReleaseFromOwner(int32_t obj);
void RemoveDependentObjects(int32_t obj);
