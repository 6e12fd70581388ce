// Unit services that object creation and removal call: the footprint bounds
// (units/proximity.cpp), owners and their dependents (the dependents'
// removal is a stand-in until its owner lands, world/unit_services_standin.cpp).
#pragma once
#include <cstdint>

// The object's footprint rectangle into bounds.
void ComputeObjectBounds(int32_t obj);
// Frees the unit from the owner it depends on (units/unit_services.cpp).
void ReleaseFromOwner(int32_t obj);
void RemoveDependentObjects(int32_t obj);
