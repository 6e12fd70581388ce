// What the units' script build commands and the build-site search ask of the
// shell's production rules: availability of a factory's build-list items, the
// requirement and cap checks, the unit and package counts, the class switches
// of the game options and the building panel's placement test. The shell
// answers (shell/panels/production_rules.cpp, shell/game_options.cpp); its headers
// include this one, so each is declared once.
#pragma once
#include <cstdint>

// Recomputes the requirement states of every item of the factory's list;
// one past the list's last entry, 0 when the object has no type or list.
int32_t UpdateProductionAvailability(int32_t factory);
// 1 when the entry's class is enabled and no requirement of the last
// availability pass blocks it.
int32_t IsProductionItemAvailable(int32_t entry);
// 0 not allowed, 1 allowed, REQUIREMENT_MET_NEAR (shell/panels/production_rules.h)
// when a near requirement's object stands within 5 units of (x, y).
int32_t CheckBuildRequirements(int32_t factory, int32_t entry, int32_t x, int32_t y);
// Live dynamic objects of the type (or builders building it) on the side,
// only the player's in network games, plus its deliveries.
int32_t CountUnitsOfType(int32_t type, int32_t player, int32_t side);
int32_t CountPackagesOfType(int32_t package, int32_t player, int32_t side);
// Deliveries still on their way into the object (producer and carrier both it).
int32_t CountFactoryQueue(int32_t obj);
// 0 when the class (1 LAND, 3 AIR, 2 SEA, 4 SPECOPS, 9 LARGEMISSILE) is
// switched off by its class row; else the value of the first row whose type
// name is exactly typeName; 1 when no row has it.
int32_t IsUnitClassEnabled(const char* typeName, int32_t unitClass);

// Nonzero when the item selected on the builder's build list (its
// buildMenuItem) may stand with its centre at (x, y): the building panel's
// placement test for a footprint of half-size `size` on terrain class
// `terrain` (the item's buildTerrain: 0 anywhere, 1 bridge, 2 shoreside).
// Callers set the placement step and the structure switch around it.
int32_t CanPlaceSelectedBuilding(int32_t builder, int32_t x, int32_t y, int32_t size, int32_t terrain);
