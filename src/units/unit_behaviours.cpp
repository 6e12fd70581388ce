/*
 * Binds the unit layer's handler functions to numbered slots of the world's behaviour table. A
 * constant table pairs slots with bodies declared across the units headers; the one public
 * function walks it, adds two handlers through a separate registration call, then lets the effect,
 * patrol and attack group code register their own. No behaviour logic lives here, so changing a
 * pairing changes what every object running that slot does.
 */
#include "units/unit_behaviours.h"

#include <cstdint>

#include "units/air/aircraft.h"
#include "units/groups/attack_groups.h"
#include "units/behaviour_program.h"
#include "units/build/construction.h"
#include "units/combat/effect_objects.h"
#include "units/ending_handlers.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/combat/particle_run.h"
#include "units/groups/patrols.h"
#include "units/scripts/script_runner.h"
#include "units/transports.h"
#include "units/build/supply.h"
#include "units/statistics.h"
#include "units/motion/travel_moves.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"

namespace {

// A handler that gets its body adds one line here (its canonical slot).
struct UnitBehaviour {
  // Key under which RegisterBehaviourHandler files the body; two rows with the same slot would
  // compete for one entry.
  int32_t slot;
  BehaviourHandler body;
};

// Rows are registered from top to bottom, but each slot constant is named once, so their order
// carries no meaning. A handler that units/transports.h notes with two numbers, such as
// TravelToPickup with 42/90, still has a single row.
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
    {CHOOSE_DOGFIGHT_MANOEUVRE, ChooseDogfightManoeuvre},
    {LOOPING, Looping},
    {LOOP_AND_FOLLOW, LoopAndFollow},
    {ROLL_AND_FIRE, RollAndFire},
    {PLANE_VEER_LEFT, PlaneVeerLeft},
    {PLANE_VEER_RIGHT, PlaneVeerRight},
    {RUN_AWAY, RunAway},
    {MOVE_AWAY, MoveAway},
    {FLY_BULLET, FlyBullet},
    {GLIDE_TO_REST_POINT, GlideToRestPoint},
    {COAST_ALONG_HEADING, CoastAlongHeading},
    {ORDER_ATTACK_ON_NEARBY_ENEMIES, OrderAttackOnNearbyEnemies},
    {RUN_C2, RunC2},
    {PLANE_WAITING, PlaneWaiting},
    {HELI_WAITING, HeliWaiting},
    {PLANE_TAKE_OFF, PlaneTakeOff},
    {HELI_TAKE_OFF, HeliTakeOff},
    {LAND_AT_BASE, LandAtBase},
    {TRAVEL_TO_PICKUP, TravelToPickup},
    {WAIT_TO_PICKUP, WaitToPickup},
    {PICKUP_TARGET, PickupTarget},
    {TRAVEL_TRANS, TravelTrans},
    {MOVE_WITH_PARENT, MoveWithParent},
    {MOVE_FROM_PARENT, MoveFromParent},
    {AIR_DROP_PASSENGERS, AirDropPassengers},
    {RESET_TO_PARENT, ResetToParent},
    {BOARD_HOME_BASE, BoardHomeBase},
    {BUILD_BUILDING, BuildBuilding},
    {TRAVEL_TO_BUILD_SITE, TravelToBuildSite},
    {LAY_BARRIERS, LayBarriers},
    {BACKUP_FIRST, BackupFirst},
    {TRAVEL_TO_SUPPLY, TravelToSupply},
    {LAUNCH_SUPPLY_RUN, LaunchSupplyRun},
    {LAND_SUPPLY, LandSupply},
    {AIR_SUPPLY, AirSupply},
    {LARGE_AIR_SUPPLY, LargeAirSupply},
    {SEA_SUPPLY, SeaSupply},
    {CAPTURE_SUPPLY_STATION, CaptureSupplyStation},
    {DRONE_SPAWNER, DroneSpawner},
    {FIND_OBJECT_NEAR, FindObjectNearHandler},
    {RETURN_ZERO, ReturnZero},
    {RUN_PARTICLE_SCRIPT, RunParticleScript},
    {TRAVEL_AT_TARGET, TravelAtTarget},
    {ANIMATE_DESTROYED_WRECK, AnimateDestroyedWreck},
    {DESCEND_BY_PARACHUTE, DescendByParachute},
};

}  // namespace

void RegisterUnitBehaviours() {
  for (const UnitBehaviour& b : kUnitBehaviours) RegisterBehaviourHandler(b.slot, b.body);
  // These two are keyed by HANDLER_ constants and go through a different call, so they cannot
  // become rows of kUnitBehaviours, whose loop uses RegisterBehaviourHandler.
  RegisterExtraBehaviourHandler(HANDLER_ADVANCE_PROGRAM, AdvanceBehaviourProgram);
  RegisterExtraBehaviourHandler(HANDLER_WAIT_FOR_BUILDERS, WaitForBuildersAboard);
  // Further handlers are bound by these three calls, so a slot absent from the table above may
  // still get its body here. Dropping a call leaves its whole group unregistered by this function.
  RegisterEffectBehaviours();
  RegisterPatrolBehaviours();
  RegisterAttackGroupBehaviours();
}
