// The small services that behaviours, orders, scripts and the interface share:
// whether and how far one unit can attack another, side supply spending, the
// eight passenger places of carriers and the aircraft parked on a deck, the
// unit-state predicates, the morale break, nuclear-strike counts, the
// upgraded-factory lookup and the text that describes an object.
//
// The world's consumer headers declare the ones the world calls
// (world/unit_services.h, world/transports.h, world/unit_queries.h, world/combat.h,
// world/unit_motion.h); the bodies are in units/.
//
// Tables: gNuclearStrikes, gLastNeutralisedSide, the factory pairs and the
// supply warning are for a mission (ResetUnitServices, one of the mission
// loop's set-up resets, before a save game is read); gCarrierDeckSlots is fixed.
#pragma once
#include <cstdint>

#include "world/objects/object_checks.h"
#include "world/target_finding.h"  // declared there, answered here
#include "world/paths/path_following.h"  // declared there, answered here

// Altitude cases of an attack, each with its weapon slot.
enum AttackCase : int32_t {
  ATTACK_AIR_TO_AIR = 0,
  ATTACK_AIR_TO_GROUND = 1,
  ATTACK_GROUND_TO_AIR = 2,
  ATTACK_GROUND_TO_GROUND = 3,
};
constexpr int32_t WEAPON_SLOT_INFANTRY = 4;
constexpr int32_t CARRIER_DECK_SLOTS = 8;
constexpr int32_t NUCLEAR_STRIKE_ENTRIES = 5;  // players 1..4 (network) or sides (single player)
constexpr int32_t LOW_SUPPLY_CUE = 47;
constexpr int32_t LOW_SUPPLY_WARNING_MS = 10000;

struct DeckSlot {
  float along, across, height;
};
extern const DeckSlot gCarrierDeckSlots[CARRIER_DECK_SLOTS];
extern int32_t gNuclearStrikes[NUCLEAR_STRIKE_ENTRIES];
extern int32_t gLastNeutralisedSide;
// Left by GetObjectInfoRecord: the description text and the resource it
// belongs to (-1 when the text is not a resource's).
extern const char* gObjectInfoText;
extern int32_t gObjectInfoResource;

void ResetUnitServices();

// ---- ranges
int32_t GetAttackCase(int32_t attacker, int32_t target);
// The range from which the attacker can attack the target; 0 when it cannot.
int32_t GetAttackRange(int32_t attacker, int32_t target);

// ---- sounds
// The type's move sound at the unit when it stands still on the ground.
int32_t PlayTypeSound(int32_t obj);
int32_t PlayMoveSoundWhenStill(int32_t obj);

// ---- supply
// Takes the amount from the side's supply (network games: only side 1's,
// with the low-supply warning); supplies never go below 0.
void SpendSupply(int32_t obj, int32_t amount);
// The supply of the object's side; 0 for sides without a store.
int32_t GetSideSupply(int32_t obj);
void CountNuclearStrike(int32_t obj);

// ---- passengers
void AddPassenger(int32_t passenger, int32_t carrier);
// (RemovePassenger: world/transports.h; CanLeaveCarrier: world/unit_queries.h.)
void PlaceAircraftOnDeck(int32_t carrier);
const char* GetTopCarrierInfoRecord(int32_t obj);

// ---- turret and paths (RotateTurretToTarget is declared with the path following)
// 1 when a moving behaviour may plan a path this tick (one allowance is used).
int32_t TakePathAllowance(int32_t obj);

// ---- predicates
bool IsAircraft(int32_t obj);  // home behaviour 1 (plane) or 2 (helicopter)
bool IsUnitIdle(int32_t obj);
bool IsGroundUnitWaiting(int32_t obj);
bool IsBoardingHomeBase(int32_t obj);
bool IsArmedIdleUnit(int32_t obj);
int32_t GetGroundWeaponKind(int32_t obj);
void AimAtDestination(int32_t obj);
// The handler of "follow to loc" and "Do No Proc": does nothing.
int32_t DoNoProc(int32_t obj);

// ---- lifecycle
void NeutraliseIfMoraleBroken(int32_t obj);
// The plain factory type of an upgraded factory, else type itself.
int32_t GetBaseFactoryType(int32_t type, int32_t obj);
const char* GetObjectInfoRecord(int32_t obj);
// Per frame of a single-player mission: "U" selects the first builder that
// can afford a repair item and opens the build panel on it.
void HandleBuilderHotkey();
