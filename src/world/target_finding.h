// Target finding for the guarding and waiting behaviours, and two small view
// tests. The answer follows a fixed preference: whoever attacks the object
// this one protects, whoever attacked this one, its current target while the
// lock lasts, then the nearest visible enemy within its detection range
// scaled by that enemy's visibility. The full scan is spread over four ticks
// (slot % 4 against gTargetScanPhase) and never runs on a network client.
#pragma once
#include <cstdint>

#include "net/net_services.h"

// Whether an object of side a and owner a is an enemy of one of side b and
// owner b (owners as the objects' ownerPlayer). Another side is (of the
// others, 0 and 3, only that); in a network game, so is another player's object of the same side
// (each machine sees every other player's objects on side 2). When all the
// players chose one side in the lobby they play the mission together against
// its own opponent: then a player's objects, his allies' and the mission's
// own of the players' side are one camp, and the mission's others the
// enemy, on every machine alike (a side says only whose machine made an
// object, which differs from machine to machine).
bool AreEnemySidesInNetworkGame(int32_t sideA, int32_t ownerA, int32_t sideB, int32_t ownerB);
// Inline for the single-player answer: the radar asks it of every slot.
inline bool AreEnemySides(int32_t sideA, int32_t ownerA, int32_t sideB, int32_t ownerB) {
  if (gNetMode == 0) return sideA != sideB;
  return AreEnemySidesInNetworkGame(sideA, ownerA, sideB, ownerB);
}
// A target slot, 0 for none. Every candidate that improves the answer is
// marked spotted.
int32_t FindTargetForObject(int32_t obj);
// Around a world tick's work: the first lets the scan bound every object's
// visibility by the largest in the resource and object tables (it reads
// both); the second ends that, so scans outside a tick (after a save is
// loaded, say) read each candidate's own.
void BeginTargetScanTick();
void EndTargetScanTick();
// 1 when an object made during play that carries a ground mark (flag 0x20)
// lies within the square of half-side dist around the point.
int32_t IsMarkedObjectNear(int32_t x, int32_t y, int32_t dist);
// (IsObjectInView: world/unit_queries.h.)

// What target finding asks of the units (units/unit_classes.cpp,
// units/combat/attack_range.cpp).
// ARMOR class 37 standing on ground of pass class water.
int32_t IsInfantryInWater(int32_t obj);
// TYPE BARRIER or MORALE.
int32_t IsBarrierOrMoraleObject(int32_t obj);
// The range at which the attacker looks for the target; never 0 for want of
// a weapon (at least 160 without one).
int32_t GetEngageRange(int32_t attacker, int32_t target);
