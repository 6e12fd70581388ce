// Engagement: one tick of fighting the current target (EngageTarget), the rule
// by which guarding units take on a target found by their scan, the guarding
// behaviours built on them, and the automatic engagement by which moving and
// waiting units start fighting without an attack order.
//
// An automatic attack is a nested state: the scanner (EngageNearbyEnemies or
// OrderAttackOnNearbyEnemies) replaces the behaviour handler and keeps what it
// interrupted in resumeHandler, previousTarget and savedTargetX/Y; when the
// target is gone it puts them back and starts a 20-tick cooldown
// (engageCooldown, counted down by the tick).
//
// In network games only the server (and single player) search; a client
// learns of attacks through the fire events the server queues, which arrive
// through ApplyPeerFireEvent.
#pragma once
#include <cstdint>

#include "world/combat.h"  // UpdateTargetDistance, answered here

// Argument of EngageTargetByMode.
enum AttackMode : int32_t {
  ATTACK_MODE_ENGAGE = 0,
  ATTACK_MODE_ENGAGE_FOUND = 1,
  ATTACK_MODE_DEFEND_FRIEND = 2,
  ATTACK_MODE_NONE = 3,
  ATTACK_MODE_LOOP = 4,
  ATTACK_MODE_LOOP_AND_FOLLOW = 5,
  ATTACK_MODE_DECOY = 6,
};
constexpr int32_t ATTACK_MODE_COUNT = 7;

constexpr int32_t ENGAGE_COOLDOWN_TICKS = 20;
constexpr int32_t DECOY_SUPPLY_COST = 50;
constexpr int32_t GUARD_SCAN_TICKS = 40;  // a guard scans once engageTicks exceeds 39

// ---- one tick of fighting (behaviour contract: answers 1)
int32_t EngageTarget(int32_t unit);

// The engagement rule of guarding units: the unit takes on the target its
// scan found. recordEngaged: the behaviour records the target in
// engagedTarget (the mission triggers read it); the escorting behaviours do not.
void EngageFoundTarget(int32_t unit, int32_t target, bool recordEngaged = true);

// ---- automatic engagement
void EngageTargetByMode(int32_t unit, int32_t target, int32_t mode);
// The decoy "Bullet" behind the unit, at no supply cost: the missiles in
// flight at the unit turn toward it and the unit is no longer under threat.
// False when no decoy could be made.
bool ReleaseFreeDecoy(int32_t unit);
// The hit points left in per cent of the total; 100 for an object without any.
int32_t RemainingHealthPercent(int32_t unit);
// 0 when the unit may not engage now, else 1 (handler 116 too).
int32_t EngageNearbyEnemies(int32_t unit);
// 0 when it may not engage now or issued an attack order, else 1 (handler 130).
int32_t OrderAttackOnNearbyEnemies(int32_t unit);
bool IsEngageCoolingDown(int32_t unit);
// Remaining health below percent while the unit is not idle; a unit with no
// hit points counts as undamaged.
bool IsDamagedAndMoving(int32_t unit, int32_t percent);
// The next target of the unit's attack group, -1 none.
int32_t FindAttackGroupTarget(int32_t unit);

// A fire event from a peer (shooter, target, mode). Applied only when the
// mode is 0..6, both objects are live and on sides 1 or 2 (the target never
// neutral), they are enemies, and the shooter belongs to the sending player
// (senderPlayer is the sender's player slot + 1, as ownerPlayer keeps it) or
// the event comes from the server. Answers whether it was applied. The
// network receiver calls this and nothing else for fire events.
bool ApplyPeerFireEvent(int32_t shooter, int32_t target, int32_t mode, int32_t senderPlayer, bool fromServer);

// ---- behaviour handlers (answer 1)
int32_t WaitAndDefend(int32_t unit);      // 14 "Wait And Defend"
int32_t ProtectAndDefend(int32_t unit);   // 16 "Protect&Defend"
int32_t OpenSiloAndFire(int32_t unit);    // 19 "Open Silo/Fire"
int32_t ApproachAndFire(int32_t unit);    // 92
int32_t WaitForOrders(int32_t unit);      // 0 and its duplicates
int32_t WaitForOrdersAndScan(int32_t unit);  // 35 "wait for orders"
int32_t WaitNextCommand(int32_t unit);    // 48 "wait next cmd"
int32_t WaitWithRadar(int32_t unit);      // 4 "Wait With Radar"

// The silo's door frame for an animation tick count: ticks / (fifth ACTION
// value + 1), with a divisor below 1 taken as 1.
int32_t SiloDoorFrame(int32_t animationTicks, int32_t actionE);
