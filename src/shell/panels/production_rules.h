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

#include "mission/blocks/build_lists.h"
#include "units/build/production_services.h"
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

// The most a cell of a building's ground may differ from the height at its centre.
constexpr int32_t FLAT_GROUND_TOLERANCE = 32;

// This player's objects and mobile units, each plus the deliveries of the
// selected producer's side (the deploy panel's network limits); cleared by
// CanAffordBuildItem.
extern int32_t gObjectsPlusDeliveries;
extern int32_t gUnitsPlusDeliveries;

// The build entry the unit's build-list selection names, the selection
// clamped into its list; -1 when the unit has no list.
int32_t SelectedBuildEntry(int32_t unit);
// UpdateProductionAvailability, then 1 when the selected item is available
// and the side can pay for it.
int32_t CanAffordBuildItem(int32_t builder);
// 1 when no cell of the diamond about (x, y) of half-size `size` differs by
// more than FLAT_GROUND_TOLERANCE from the height at the point.
int32_t IsGroundFlatForBuilding(int32_t x, int32_t y, int32_t size);

// UpdateProductionAvailability, IsProductionItemAvailable,
// CheckBuildRequirements, CountUnitsOfType, CountPackagesOfType and
// CountFactoryQueue and CanPlaceSelectedBuilding are declared in units/build/production_services.h and answered
// here.
