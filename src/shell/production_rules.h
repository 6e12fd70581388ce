// Which build-list items a producer can make right now: the game-option class
// switches, the network caps, the room in a carrier and each item's eight
// requirements (a negative value caps the units or packages of a type, a
// positive one needs an own object of a type within that range, 0 anywhere);
// and the counts of units and packages of a type. The deploy and command
// panels show the answers; scripts, the build-site search and the delivery
// queue ask the same questions.
//
// Tables: the requirement states are the build entries' own (resolved[k].state,
// set to 0 when the lists are resolved); the remaining counts and suggested
// sites are refreshed by every call.
#pragma once
#include <cstdint>

#include "mission/build_lists.h"
#include "view/view_requests.h"

constexpr int32_t NET_PLAYER_OBJECT_CAP = 200;
// CheckBuildRequirements: a required object stands within 5 units of the point.
constexpr int32_t REQUIREMENT_MET_NEAR = 5;

// For a cap requirement: how many more may exist; 0 for others.
extern int32_t gRequirementRemaining[BUILD_ENTRY_SLOTS][BUILD_REQUIREMENTS];
// The smallest positive remaining count of the item last tested by
// IsProductionItemAvailable; 0 none.
extern int32_t gRemainingBuildCount;
// Objects that meet a near requirement (0 < value <= 10) at the last test go
// to gSuggestedSites (view/view_requests.h), which the placement preview shows.

// Recomputes the requirement states of every item of the factory's list;
// one past the list's last entry, 0 when the object has no type or list.
int32_t UpdateProductionAvailability(int32_t factory);
// 1 when the entry's class is enabled and no requirement of the last
// availability pass blocks it.
int32_t IsProductionItemAvailable(int32_t entry);
// 0 not allowed, 1 allowed, REQUIREMENT_MET_NEAR when a near requirement's
// object stands within 5 units of (x, y).
int32_t CheckBuildRequirements(int32_t factory, int32_t entry, int32_t x, int32_t y);
// Live dynamic objects of the type (or builders building it) on the side,
// only the player's in network games, plus its deliveries.
int32_t CountUnitsOfType(int32_t type, int32_t player, int32_t side);
int32_t CountPackagesOfType(int32_t package, int32_t player, int32_t side);
// Deliveries still on their way into the object (producer and carrier both it).
int32_t CountFactoryQueue(int32_t obj);
