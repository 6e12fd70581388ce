// Making objects: a new object filled from its resource, with its identity,
// weapons, link sub-objects and footprint; and the map's lodgments turned into
// objects at mission start.
#pragma once
#include <cstdint>

#include "object_record.h"

constexpr int32_t ARMOR_CREWED_LAUNCHER = 28;
constexpr int32_t ARMOR_CLASS_3 = 3;
constexpr int32_t ARMOR_AIR_PARK_MARKER = 16;
constexpr int32_t ARMOR_LANDING_MARKER = 18;
constexpr int32_t ARMOR_IMMUNE_SATELLITE = 36;
constexpr int32_t ARMOR_DETECTOR = 66;
constexpr int32_t ARMOR_CREWED_LAUNCHER_HIGH = 68;
constexpr int32_t LOCAL_ONLY_EXACT_BOUNDS = 3;
constexpr int32_t INERT_LODGMENT_CHANCE = 91;  // in 100, random mode 1

// x, y in whole world units. The slot of the new object, 0 on failure (a bad
// resource, a full table, a refused network creation). Consumes the creation
// context (object_slots.h) on every way out.
int32_t CreateObject(int32_t resource, int32_t x, int32_t y, int32_t heading, BehaviourHandlerId handler,
                     int32_t altitude, int32_t side);
// At mission start, after the lodgment records were copied into gPlacements.
void InitLodgmentObjects();
