// Unit services that object creation and removal call: type tests, bounds,
// owners and dependents, passengers, air-park markers, task forces and the
// unit statistics.
#pragma once
#include <cstdint>

// TYPE 1..4, BUILDING or LANDBASE, or SUPPLY with a nonzero SPEED
// (units/unit_classes.cpp).
int32_t IsUnitOrBuildingType(int32_t resource);
// The object's footprint rectangle into bounds.
void ComputeObjectBounds(int32_t obj);
void ReleaseFromOwner(int32_t obj);
void RemovePassenger(int32_t obj);
void RenumberAirParkMarkers(int32_t obj);
void ReleaseAirParkMarker(int32_t obj);
void DisbandTaskForce(int32_t obj);
void RemoveDependentObjects(int32_t obj);
void DecrementUnitCount(int32_t obj);
int32_t IsAircraftBusy(int32_t obj);

// Particle scripts (the effects code). Stand-ins until it lands: no scripts.
// Reloads data\maps\Particle.sct.
void LoadParticleScripts();
// The slot of the script of exactly that name; 0 none.
int32_t FindParticleScript(const char* name);

// Packages, task forces, air parks and launchers as the mission's lodgment
// pass calls them. Stand-ins until the unit code lands: they count their calls
// (world/unit_neighbours_standin.h).
void ResolvePackageMemberTypes();
// The task-force number counter starts again at 1.
void ResetTaskForceNumbers();
// A placed package placeholder becomes its members; 1.
int32_t ExpandPackageObject(int32_t obj);
void AssignAllAirParkMarkers();
void ReloadScudLauncher(int32_t launcher);
