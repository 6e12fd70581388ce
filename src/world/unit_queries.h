// Questions about units and objects that the tick and the order paths ask:
// lookups by id and position, unit counts, carriers and infantry.
// Stand-ins until the owner lands (world/unit_queries_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

// The slot of the object with the id, 0 when none. Placeholder: a scan.
int32_t FindObjectByUniqueId(uint32_t id);
void IncrementUnitCount(int32_t resource, int32_t side);
void CountOrderIssued(int32_t obj);
bool IsAircraftLaunching(int32_t obj);
bool CanLeaveCarrier(int32_t obj);
bool IsInfantry(int32_t obj);
void MarkLinkedObjects(int32_t obj);
// The object within range of the point, or 0. Placeholder: 0.
int32_t FindObjectNear(int32_t x, int32_t y, int32_t range);
// The point lies on a live object's footprint widened by widen (the builder
// excluded). Placeholder: gWorldLinks.pointOverObject; it keeps the widening
// it was asked with in gWorldLinks.pointOverObjectWiden.
bool IsPointOverObject(int32_t x, int32_t y, int32_t widen, int32_t exclude);

// 1 while the object's screen cell lies on the render target (the drawing
// code writes it each frame). Placeholder: always 1.
int32_t IsObjectInView(int32_t obj);
// TYPE 1..4, BUILDING or LANDBASE, or SUPPLY with a nonzero SPEED (built:
// world/unit_queries.cpp).
int32_t IsUnitOrBuildingType(int32_t resource);
// TYPE LAND, SEA, AIR, SPECOPS or LANDBARRIER. Placeholder follows that test.
int32_t IsCombatUnit(int32_t obj);
// An aircraft taxiing, taking off, landing or in a manoeuvre. Placeholder: 0.
int32_t IsAircraftBusy(int32_t obj);
// The counted object leaves the unit statistics. Placeholder: nothing.
void DecrementUnitCount(int32_t obj);

// The scripts' lookup: the slot of the live object with that unique id, or 0.
// Placeholder: a scan of the live slots (the real lookup also keeps a cache).
int32_t VadaFindObjectByUniqueId(int32_t id);
