// The second object pass: queued commands, supply income, the behaviour
// handlers and motion.
#include "world/combat.h"
#include "world/effects.h"
#include "world/objects/resource_record.h"
#include "net/net_services.h"
#include "platform/profile_timers.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/queued_commands.h"
#include "world/map/terrain_query.h"
#include "world/unit_groups.h"
#include "world/unit_motion.h"
#include "world/transports.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world/world_trace.h"

namespace {

constexpr int32_t ARMOR_SILO_LAUNCHER = 33;

const ResourceRecord& ResourceOf(int32_t obj) { return gResources[gObjects[obj].resourceIndex]; }
// Guards the per-side tables, which are indexed by side - 1, so a neutral object must be turned
// away first.
bool IsSide12(int32_t side) { return side == SIDE_LOCAL || side == SIDE_OTHER; }
bool IsDynamic(int32_t obj) { return obj >= gLodgmentCount; }
bool IsEnding(int32_t obj) { return RunsBehaviour(obj, END); }

// Pays nothing while gSupplyRound equals gSupplyRoundPaid. It changes neither, so paying one
// object does not close the round for the next. A negative supplies value is an expense, and the
// stock is held at 0 or above.
void PaySupplyIncome(int32_t obj) {
  int32_t side = gPlacements[obj].side;
  if (gSupplyRound == gSupplyRoundPaid || !IsDynamic(obj) || !IsSide12(side)) return;
  if (gObjects[obj].flags & OBJ_FLAG_NO_SUPPLY_OR_FOG) return;
  int32_t& supply = gSideSupply[side - 1];
  supply += SupplyIncome(side, ResourceOf(obj).supplies);
  if (supply < 0) supply = 0;
}

int32_t CallHandler(int32_t obj, BehaviourHandlerId id) {
  bool profiled = gProfiledBehaviour >= 0 && GetHandlerIndex(id) == gProfiledBehaviour;
  if (profiled) StartTimer(10, "AI-Only");
  int32_t result = RunBehaviourHandler(id, obj);
  if (profiled) StopTimer(10);
  return result;
}

// A negative result makes ActOnObject drop the object at once; the early exits return 1 so that
// the rest of its turn still runs. A carried object is skipped unless it is launching or moving
// off its parent.
int32_t RunFirstHandler(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  bool carried = o.carrier != 0;
  if (carried && !IsAircraftLaunching(obj) && !RunsBehaviour(obj, MOVE_FROM_PARENT)) return 1;
  if (o.behaviourHandler == HANDLER_NONE) return 1;
  if (gPlacements[obj].side == SIDE_NEUTRAL) {
    if (FollowFormation(obj)) return 1;
    return CallHandler(obj, o.behaviourHandler);
  }
  if (IsEnding(obj)) return 1;
  int32_t result = 1;
  if (o.animationTimer > 0) result = StepFiringAnimation(obj);
  else if (o.animationTimer < 0) result = StepAnimationToIdle(obj);
  // A hold stops the handler but not the animation, which has already advanced by this point.
  if (o.handlerHold != 0) return 1;
  // The timer is read again here: an animation step that brings it to 0 lets the main handler run
  // in the same tick.
  if (o.animationTimer == 0) {
    if (FollowFormation(obj)) return 1;
    result = CallHandler(obj, o.behaviourHandler);
  }
  return result;
}

// A unit whose transport is a lodged transport, or has put it down, leaves it.
void CheckCarrier(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t t = SlotFromIndexPlusOne(o.assignedTransport);
  if (!IsValidSlot(t) || o.carrier != 0) return;
  if (ResourceOf(t).type == RESOURCE_LODGETRANSPORT || gObjects[t].transportState == 3) {
    RemovePassenger(obj);
    o.homeX = o.targetX;
    o.homeY = o.targetY;
    gPlacements[obj].heading = static_cast<int16_t>(gPlacements[obj].desiredHeading);
  }
}

void MoveDynamicObject(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.carrier != 0) {
    UpdateLinkedObjects(obj);
    return;
  }
  const ResourceRecord& r = ResourceOf(obj);
  bool aircraft = o.homeBehaviour == 1 || o.homeBehaviour == 2;
  // The terrain queries of the motion count other units as obstacles for
  // this one, the current mover.
  gTerrainMover = obj;
  if (r.armor != ARMOR_SILO_LAUNCHER) {
    if (gNetMode == 0) AvoidMidAirCollision(obj);
    if (!aircraft) {
      AvoidObstacle(obj);
      PushApartUnits(obj);
    }
  }
  // Asked once, before the move, so that a mode switched on is also switched off when the move
  // changes the answer.
  bool groundMode = MovesInGroundMode(obj);
  if (groundMode) SetGroundUnitTerrainMode(1);
  MoveObject(obj);
  if (groundMode) SetGroundUnitTerrainMode(0);
  gTerrainMover = 0;
  UpdateLinkedObjects(obj);
  if (gTickCount % 10 == 0) QueueUnitState(obj);
}

void ActOnObject(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t side = gPlacements[obj].side;
  if (IsDynamic(obj) && IsSide12(side)) TryQueuedCommand(obj);
  PaySupplyIncome(obj);
  UpdateTargetDistance(obj);
  if (o.engageCooldown > 0) --o.engageCooldown;
  if (o.attackRepeatTicks > 0) --o.attackRepeatTicks;
  o.previousAltitude = gPlacements[obj].altitude;
  int32_t result = RunFirstHandler(obj);
  if (result < 0) return;  // removed or replaced
  CheckCarrier(obj);
  // While a detour is running the second handler waits, unless an animation is in progress.
  if (!IsEnding(obj) && o.secondHandler != HANDLER_NONE && (o.animationTimer != 0 || o.detourTicks <= 0)) {
    result = CallHandler(obj, o.secondHandler);
  }
  if (result < 0 || !IsDynamic(obj) || IsEnding(obj)) return;
  MoveDynamicObject(obj);
}

}  // namespace

// Scales s by the power ratio in whole percent and never pays more than s. With 50 produced, 80
// consumed and s = 10, the ratio is 62 and the income 6; with 200 produced it is 250, giving 25,
// cut to 10. A negative s passes through even at the cap. The cap is tested before the payment, so
// the last one may overshoot it.
int32_t SupplyIncome(int32_t side, int32_t s) {
  if (s < 0) return s;
  int32_t i = side - 1;
  if (gSideSupply[i] >= gSupplyCap[i]) return 0;
  if (gPowerConsumed[i] == 0 || gPowerProduced[i] == 0) return gSupplyRound % 4 == 0 ? 1 : 0;
  int32_t income = gPowerProduced[i] * 100 / gPowerConsumed[i] * s / 100;
  return income > s ? s : income;
}

void RunActionPass() {
  TraceWorldStep("ActionPass");
  StartTimer(7, "AI-Move-Collisions");
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) {
    // The -1 test has to come first, because ResourceOf uses this index without checking it.
    if (gObjects[obj].resourceIndex == -1 || !IsDrawnObject(obj) || IsEnding(obj)) continue;
    ActOnObject(obj);
  }
  StopTimer(7);
}
