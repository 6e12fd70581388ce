// What the weapon files share (units/combat/weapon_choice.cpp, units/combat/fire_weapon.cpp,
// units/combat/fire_behaviours.cpp, units/combat/projectiles.cpp, units/combat/munitions.cpp).
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/angles.h"
#include "damage.h"  // the armour kinds a blast treats apart
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/objects/world_units.h"

namespace weapons {

constexpr int32_t ARMOR_INFANTRY = 1;
constexpr int32_t ARMOR_SEEKS_BARRIERS = 3;
constexpr int32_t ARMOR_FLOATING_SENSOR = 11;
constexpr int32_t ARMOR_WEAPON_MODULE = 12;
constexpr int32_t ARMOR_CREWED_28 = 28;
constexpr int32_t ARMOR_CREWED_33 = 33;
constexpr int32_t ARMOR_THROWN = 44;
constexpr int32_t ARMOR_CREWED_68 = 68;
constexpr int32_t ARMOR_WIDE_TARGET = 69;
constexpr int32_t MEDIUM_SEA = 2;

// The resource of a live object, or null (free slot, link, index out of range).
inline const ResourceRecord* ResourceOf(int32_t obj) {
  if (!IsValidSlot(obj)) return nullptr;
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr;
}
// A resource index that names a record (0 is "none").
inline const ResourceRecord* ResourceAt(int32_t index) {
  return index > 0 && index < gResourceCount ? &gResources[index] : nullptr;
}
inline int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ResourceOf(obj);
  return r != nullptr ? r->armor : -1;
}
inline int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = ResourceOf(obj);
  return r != nullptr ? r->type : -1;
}
// An object index read from a record (targets and launchers come from save
// games): a live object in the loop range, else -1.
inline int32_t LiveOrNone(int32_t obj) {
  return obj >= 0 && obj < ObjectLoopEnd() && IsLiveObject(obj) ? obj : -1;
}
inline bool IsDynamic(int32_t obj) { return obj >= FirstDynamicSlot() && obj < ObjectLoopEnd(); }
inline bool IsBarrierOrMorale(int32_t type) { return type == RESOURCE_BARRIER || type == RESOURCE_MORALE; }

// The integer point at distance d along heading h from (x, y).
inline void PointAlong(int32_t h, float d, float* x, float* y) {
  float a = AngleToRadians(h & ANGLE_MASK);
  *x += std::cos(a) * d;
  *y -= std::sin(a) * d;
}
inline void VelocityAlong(ObjectRecord& o, int32_t h, float speed) {
  float a = AngleToRadians(h & ANGLE_MASK);
  o.velocityX = std::cos(a) * speed;
  o.velocityY = -std::sin(a) * speed;
}
// int(sqrt(dx^2 + dy^2)) of integer differences, without overflow.
inline int32_t IntegerDistance(int32_t dx, int32_t dy) {
  double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  return d < 2.0e9 ? static_cast<int32_t>(d) : 2000000000;
}
inline int32_t FloatToInt(float v) {
  return v > 2.0e9f ? 2000000000 : v < -2.0e9f ? -2000000000 : static_cast<int32_t>(v);
}
inline int16_t ClampAltitude(float a) {
  return static_cast<int16_t>(a < -32768.0f ? -32768.0f : a > 32767.0f ? 32767.0f : a);
}

}  // namespace weapons
