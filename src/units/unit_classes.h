// What kind of unit an object is. A resource carries two class codes of its
// own: its TYPE (ResourceType: LAND, SEA, AIR, BUILDING, SUPPLY, ...) and its
// ARMOR class, a finer number that many rules test directly (1, 37 and 47 are
// kinds of infantry, 33 fixed launchers, 44 thrown munitions, ...).
//
// Every predicate answers 1 or 0. An object predicate answers 0 for a slot
// outside the table, a free slot or link sub-object (resource index -1), and
// a resource index at or past gResourceCount; a type predicate answers 0 for
// a resource index outside 0..gResourceCount-1. Indexes come from records that
// saves and peers fill, so every one is checked before it indexes a table.
//
// The world's consumer header world/unit_queries.h declares the few of these
// the world calls; the bodies are here.
#pragma once
#include <cstdint>

#include "world/objects/resource_record.h"
#include "world/unit_queries.h"  // IsInfantry, IsCombatUnit, IsUnitOrBuildingType, answered here
#include "world/target_finding.h"  // declared there, answered here
#include "world/motion_neighbours.h"  // declared there, answered here

// The resource record of an object, or null when it has none (see above).
const ResourceRecord* ClassRecordOfObject(int32_t obj);
// The armour class of the object's class record; -1 without one.
int32_t ArmorClassOf(int32_t obj);
// The resource record of a type index, or null outside the table.
const ResourceRecord* ClassRecordOfType(int32_t type);

// IsInfantry(obj) and IsInfantryType(type): ARMOR class 1, 37 or 47
// (declared with the world's unit queries).
// ARMOR class 37 (infantry that climbs and swims).
int32_t IsArmorClass37(int32_t obj);
// A class-47 passenger aboard a carrier that holds it alone, or a carrier
// whose only passenger is of class 47.
int32_t IsPairedWithArmorClass47(int32_t obj);
// ARMOR class 33, or TYPE BUILDING or LANDBASE.
int32_t IsBuildingOrBase(int32_t obj);
// IsCombatUnit: TYPE LAND, SEA, AIR, SPECOPS or LANDBARRIER (world/unit_queries.h).
// TYPE LAND, SEA, AIR, SPECOPS, LANDBARRIER, LANDBASE or BUILDING.
int32_t IsUnitBuildingOrBarrier(int32_t obj);
int32_t IsUnitBuildingOrBarrierType(int32_t type);
// TYPE LAND, SEA or AIR.
int32_t IsLandSeaOrAirUnit(int32_t obj);
// TYPE SUPPLY.
int32_t IsSupplyUnit(int32_t obj);
// ARMOR class 2 or 45, or TYPE LAND with ARMOR class 0 or with SPEED 0.
int32_t IsArmorClass2Or45OrStatic(int32_t obj);

// An aircraft in the air that has spent its limited air ammunition (and is
// neither a package placeholder nor a package leader) drops its queued
// commands, leaves the order lists, says so, and is ordered home. 1 when
// recalled.
int32_t RecallAircraftWithoutAmmo(int32_t obj);
