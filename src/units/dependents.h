// Objects that depend on an owner (their creationTag holds its UniqueId) and
// take part of the damage done to it. Stand-in until its owner lands
// (units/dependents_standin.cpp): the damage reaches no dependent.
#pragma once
#include <cstdint>

void DamageDependentObjects(int32_t owner, int32_t damage, int32_t attacker, int32_t x, int32_t y);
