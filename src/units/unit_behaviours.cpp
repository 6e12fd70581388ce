#include "units/unit_behaviours.h"

#include <cstdint>

#include "units/attack_groups.h"
#include "units/behaviour_program.h"
#include "units/effect_objects.h"
#include "units/engagement.h"
#include "units/patrols.h"
#include "units/script_runner.h"
#include "units/travel_moves.h"
#include "units/unit_services.h"
#include "units/weapons.h"
#include "world/behaviour_table.h"

namespace {

// A handler that gets its body adds one line here (its canonical slot).
struct UnitBehaviour {
  int32_t slot;
  BehaviourHandler body;
};

constexpr UnitBehaviour kUnitBehaviours[] = {
    {SET_OLD_BASE, SetOldBaseHandler},
    {LOAD_NEXT_BEHAVIOUR_STEP, LoadNextBehaviourStep},
    {DO_NO_PROC, DoNoProc},
    {TRAVEL_TO_DESTINATION, TravelToDestination},
    {TO_BASE_2, ToBase2},
    {TO_BASE, ToBase},
    {GO_TO_LOCATION, GoToLocation},
    {STAGE_TO_LOCATION, StageToLocation},
    {MOVE_TO_TARGET, MoveToTarget},
    {FIRE_WEAPON, FireWeapon},
    {FIRE_ORDINANCE, FireOrdinance},
    {FIRE_AFTER_DELAY, FireAfterDelay},
    {COAST_TO_STOP, CoastToStop},
    {SPAWN_FIRE_EFFECT, SpawnFireEffectHandler},
    {FLY_SHELL, FlyShell},
    {FLY_MISSILE, FlyMissile},
    {DROP_MUNITION, DropMunition},
    {DELAY_TRIGGER, DelayTrigger},
    {WAIT_TRIGGER, WaitTrigger},
    {FADE_AFTER_DELAY, FadeAfterDelay},
    {CONTINUE_MOTION, ContinueMotion},
    {WAIT_FOR_ORDERS, WaitForOrders},
    {WAIT_FOR_ORDERS_AND_SCAN, WaitForOrdersAndScan},
    {WAIT_NEXT_COMMAND, WaitNextCommand},
    {WAIT_WITH_RADAR, WaitWithRadar},
    {WAIT_AND_DEFEND, WaitAndDefend},
    {PROTECT_AND_DEFEND, ProtectAndDefend},
    {OPEN_SILO_AND_FIRE, OpenSiloAndFire},
    {APPROACH_AND_FIRE, ApproachAndFire},
    {ENGAGE_NEARBY_ENEMIES, EngageNearbyEnemies},
    {ORDER_ATTACK_ON_NEARBY_ENEMIES, OrderAttackOnNearbyEnemies},
    {RUN_C2, RunC2},
};

}  // namespace

void RegisterUnitBehaviours() {
  for (const UnitBehaviour& b : kUnitBehaviours) RegisterBehaviourHandler(b.slot, b.body);
  RegisterExtraBehaviourHandler(HANDLER_ADVANCE_PROGRAM, AdvanceBehaviourProgram);
  RegisterEffectBehaviours();
  RegisterPatrolBehaviours();
  RegisterAttackGroupBehaviours();
}
