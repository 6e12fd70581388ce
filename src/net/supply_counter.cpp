// The supply counter: a damaged unit being resupplied is repaired two points
// per call, one supply for every five points; when a side-1 unit's repair
// ends in a network game the peers are told so that they end it too.
#include "net/net_events.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/unit_queries.h"

namespace {

constexpr int32_t COUNTER_STEP = 6;
constexpr int32_t POINTS_PER_CALL = 2;
constexpr int32_t POINTS_PER_SUPPLY = 5;

void KillRepairEffects(int32_t obj) {
  uint32_t id = gObjects[obj].uniqueId;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    const ObjectRecord& e = gObjects[i];
    if (e.resourceIndex != -1 && static_cast<uint32_t>(e.creationTag) == id &&
        e.behaviourHandler == HANDLER_PLAY_LONG_EFFECT)
      KillObject(i);
  }
}

void ClearRepair(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.damageThisTick = 0;
  o.damagePoints = 0;
  o.damageStage = 0;
  KillRepairEffects(obj);
}

// A finish that a peer's notice brought about tells nobody: the notice's
// author has finished already, and an answer would come back as another
// notice, for ever.
void FinishRepair(int32_t obj, bool tellPeers) {
  ObjectRecord& o = gObjects[obj];
  o.supplyCounter = 0;
  if (o.resourceIndex != -1) ClearRepair(obj);
  if (tellPeers && gNetMode != 0 && gPlacements[obj].side == SIDE_LOCAL)
    SendSupplyCounterMessage(obj, o.supplyStepCount / POINTS_PER_SUPPLY);
}

void RepairOnePoint(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.damagePoints == 0) return;
  ++o.supplyStepCount;
  if (o.supplyStepCount % POINTS_PER_SUPPLY == 0 && (gNetMode == 0 || gPlacements[obj].side == SIDE_LOCAL))
    SpendSupply(obj, 1);
  --o.damagePoints;
  if (o.damagePoints <= 0 && o.damageStage != 0) {
    --o.damageStage;
    o.damagePoints = o.pointsPerStage - 1;
  }
}

}  // namespace

void StepSupplyCounter(int32_t obj, int32_t value) {
  if (!IsValidSlot(obj)) return;
  ObjectRecord& o = gObjects[obj];
  if (o.damagePoints == 0 && o.damageStage == 0) {
    FinishRepair(obj, value == 0);
    return;
  }
  if (value != 0) {
    // The peers' notice ends the repair here too; nothing goes back.
    o.supplyCounter = 0;
    // Intended: the test is for resource 0, not for a free slot.
    if (o.resourceIndex != 0) ClearRepair(obj);
    return;
  }
  if (o.supplyCounter == 0) {
    o.supplyCounter = static_cast<int16_t>((o.pointsPerStage * o.damageStage + o.damagePoints) * 3 + 1);
    o.supplyStepCount = 0;
    return;
  }
  // Without supply the repair waits, keeping its progress.
  if (GetSideSupply(obj) < 1) return;
  o.supplyCounter = static_cast<int16_t>(o.supplyCounter - COUNTER_STEP);
  for (int32_t i = 0; i < POINTS_PER_CALL; ++i) RepairOnePoint(obj);
  if (o.supplyCounter <= 0) FinishRepair(obj, true);
}

void SendSupplyCounterMessage(int32_t obj, int32_t /*index*/) {
  if (gNetMode == 0 || !IsValidSlot(obj)) return;
  BeginNetMessage(MSG_SUPPLY_COUNTER, 4, 60);
  NetPut(gNetMessage, 48, gObjects[obj].uniqueId);
  // The second word would name the object whose slot is the supply spent,
  // which for a short repair is slot 0, never found: it travels as 0 and
  // receivers do not read it.
  NetPut(gNetMessage, 52, 0);
  NetPutI(gNetMessage, 56, gObjects[obj].supplyStepCount);
  AssignReliableId(gNetMessage);
  SendNetMessage(gNetMessage, 60);
}

int32_t ApplySupplyCounterMessage(const uint8_t* m, int32_t size) {
  if (m == nullptr || size < 60) return NET_EVENT_DONE;
  uint32_t id = NetGetU32(m, 48);
  int32_t unit = id == 0 ? 0 : FindObjectByUniqueId(id);
  if (unit < 1 || !IsValidSlot(unit) || !IsLiveObject(unit)) return NET_EVENT_DEFER;
  if ((unit >= gLodgmentCount && gObjects[unit].morale < 1) || IsEndingObject(unit)) return NET_EVENT_DONE;
  // A finish that repaired nothing sends 0, which here would start a repair
  // instead of ending one.
  int32_t steps = NetGet(m, 56);
  if (steps == 0) return NET_EVENT_DONE;
  StepSupplyCounter(unit, steps);
  return NET_EVENT_DONE;
}
