// Jamming: a jammer's radar scan blinds the enemy ground units in a circle
// ahead of it for a while, and a jam effect marks each one it catches.
#include "jamming.h"

#include <cmath>

#include "net/net_services.h"
#include "platform/angles.h"
#include "units/combat/effect_objects.h"
#include "units/motion/grid_walk.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/mission_services.h"
#include "world/objects/objects.h"
#include "world/target_finding.h"

namespace {

constexpr int32_t JAM_TICKS = 180;
constexpr int32_t JAM_IMMUNE_FROM = 132;  // the first 48 ticks of a jam cannot be renewed
constexpr int32_t ARMOR_TARGET_MARKER = 19;
constexpr uint32_t JAM_EXEMPT_ARMOR[] = {27, 12, 28, 21};

bool ExemptArmor(int32_t armor) {
  for (uint32_t a : JAM_EXEMPT_ARMOR)
    if (static_cast<int32_t>(a) == armor) return true;
  return false;
}

bool IsJammersEnemy(int32_t jammer, int32_t u) {
  const uint8_t side = gPlacements[u].side;
  if (side == SIDE_NEUTRAL) return false;
  return AreEnemySides(gPlacements[jammer].side, gObjects[jammer].ownerPlayer, side, gObjects[u].ownerPlayer);
}

bool CanBeJammed(int32_t jammer, int32_t u) {
  const ObjectRecord& o = gObjects[u];
  const PlacementRecord& p = gPlacements[u];
  if (o.resourceIndex < 1 || p.altitude > 0 || IsAircraft(u) || p.state != 0) return false;
  if (o.jamTicks >= JAM_IMMUNE_FROM || (o.flags & OBJ_FLAG_STEALTHY)) return false;
  if (!IsJammersEnemy(jammer, u)) return false;
  const ResourceRecord* r = ClassRecordOfObject(u);
  if (r == nullptr || r->type == RESOURCE_SATELLITE || ExemptArmor(r->armor)) return false;
  return r->armor == ARMOR_TARGET_MARKER || IsArmedIdleUnit(u);
}

}  // namespace

void JamEnemyUnits(int32_t jammer) {
  if (gNetMode == 2 || !IsLiveObject(jammer)) return;
  const int32_t range = gObjects[jammer].detectionRange;
  // The circle lies ahead of the jammer, along its own heading, so every
  // machine puts it in the same place.
  SetCurrentAngle(gPlacements[jammer].heading);
  const float cx = gPlacements[jammer].x + std::cos(gCurrentAngleRadians) * static_cast<float>(range);
  const float cy = gPlacements[jammer].y - std::sin(gCurrentAngleRadians) * static_cast<float>(range);
  for (int32_t u = FirstDynamicSlot(); u < ObjectLoopEnd(); ++u) {
    if (u == jammer || !IsLiveObject(u) || !CanBeJammed(jammer, u)) continue;
    if (WholeDistance(gPlacements[u].x, gPlacements[u].y, cx, cy) > range) continue;
    CheckMissionTriggers(u, TRIGGER_EVENT_JAMMED);
    ObjectRecord& o = gObjects[u];
    o.jamTicks = o.jamTicks > 0 ? JAM_TICKS - 1 : JAM_TICKS;
    SpawnJamDevice(u);
    if (gNetMode == 1) SendUnitStateMessage(u);
  }
}

void SpawnJamDevice(int32_t unit) {
  int32_t res = FindResourceByName("JamDevice");
  if (res <= 0 || !IsLiveObject(unit)) return;
  const PlacementRecord& p = gPlacements[unit];
  int32_t e = CreateEffect(res, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y) - 1, 0, WAIT_FOR_ORDERS, p.altitude, 2);
  if (e > 0) gObjects[e].scale = 1.0f;
}
