// Questions about units and objects that the tick and the order paths ask:
// lookups by id and position, unit counts, carriers and unit classes.
// The unit-class tests and the id lookup are the units' (units/unit_classes.cpp,
// units/motion/heading_control.cpp); the unit counts and FindObjectNear are the
// statistics' (units/statistics.cpp).
#pragma once
#include <cstdint>

// The slot of the first object (ascending) holding the id; 0 for id 0, for
// no match and when there are no objects. Slot 0 is never an answer, so
// callers treat a result below 1 as not found.
int32_t FindObjectByUniqueId(uint32_t id);
// The unit statistics: a new object of the resource on the side is alive.
void IncrementUnitCount(int32_t resource, int32_t side);
void CountOrderIssued(int32_t obj);
// The unit services answer these two (units/).
bool IsAircraftLaunching(int32_t obj);
bool CanLeaveCarrier(int32_t obj);
// Whole-unit distance: dx and dy truncated toward zero, the root truncated
// (units/behaviour_program.cpp).
int32_t WholeUnitDistance(int32_t obj, float x, float y);
// ARMOR class 1, 37 or 47 (units/unit_classes.h has it and its kin), of an
// object and of a resource index (object creation gives infantry its slower
// speed by it).
int32_t IsInfantry(int32_t obj);
int32_t IsInfantryType(int32_t type);
// Sets off the charges linked to the unit two ticks later (units/combat/munitions.cpp).
void MarkLinkedObjects(int32_t obj);
// The first object from slot 1 whose position is less than range (65 when
// range is 0 or less) from the point, or 0.
int32_t FindObjectNear(int32_t x, int32_t y, int32_t range);
// Proximity queries of the units (units/motion/proximity.cpp).
// 1 when a ground object (or a barrier) other than except lies within radius.
int32_t IsGroundObjectNear(int32_t x, int32_t y, int32_t radius, int32_t except);
// 1 when an object other than unit and its carrier blocks the point.
int32_t IsPointBlocked(int32_t x, int32_t y, int32_t radius, int32_t unit);

// 1 while the object's screen cell lies on the render target (the drawing
// code writes it each frame), both upper bounds included
// (world/target_finding.cpp).
int32_t IsObjectInView(int32_t obj);
// TYPE LAND, SEA, AIR, SPECOPS, LANDBASE or BUILDING, or SUPPLY with a
// nonzero SPEED (a supply depot that never moves is no unit).
int32_t IsUnitOrBuildingType(int32_t resource);
// TYPE LAND, SEA, AIR, SPECOPS or LANDBARRIER.
int32_t IsCombatUnit(int32_t obj);
// An aircraft taxiing, taking off, landing or in a manoeuvre (units/unit_states.cpp).
int32_t IsAircraftBusy(int32_t obj);
// The counted object leaves the unit statistics when removed on side 1 or 2
// (a destroyed one left them when it was destroyed).
void DecrementUnitCount(int32_t obj);
