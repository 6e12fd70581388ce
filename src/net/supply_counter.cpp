// The supply counter: a damaged unit being resupplied is repaired two points
// per call, one supply for every five points; when a side-1 unit's repair
// ends in a network game the peers are told so that they end it too.
#include "net/net_services.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/object_remove.h"
#include "world/objects.h"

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

void FinishRepair(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.supplyCounter = 0;
  if (o.resourceIndex != -1) ClearRepair(obj);
  if (gNetMode != 0 && gPlacements[obj].side == SIDE_LOCAL) SendSupplyCounterMessage(obj, o.supplyStepCount / POINTS_PER_SUPPLY);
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
    FinishRepair(obj);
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
  if (o.supplyCounter <= 0) FinishRepair(obj);
}
