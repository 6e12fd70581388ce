// Attack groups: own units ordered against marked targets as one attack share
// an attackGroupKey with their targets and close in by waves so that they
// arrive together. Each unit has a class by its kind; a unit holds back while
// lower classes of its group still travel, travels to its staging distance,
// waits there until no member is on its way, then attacks.
//
// Tables: gAttackGroupCounts and gAttackGroupDistances hold only the current
// tick (rebuilt by SumAttackGroupDistances, world/unit_groups.h, before the
// object passes); nothing of them is saved. Rows 0..n-1 are the groups in
// the order their keys were first met, the rest are zero. A key met when
// all rows are taken gets no row (its members act as if alone).
#pragma once
#include <cstdint>

#include "world/unit_groups.h"  // SumAttackGroupDistances, answered here

constexpr int32_t ATTACK_GROUP_ROWS = 128;
constexpr int32_t ATTACK_GROUP_WORDS = 7;  // word 0 the key, words 1..6 per class
constexpr int32_t ATTACK_CLASS_NONE = -1;
constexpr int32_t ATTACK_CLASS_INFANTRY = 1;
constexpr int32_t ATTACK_CLASS_GROUND = 2;
constexpr int32_t ATTACK_CLASS_HELICOPTER = 4;
constexpr int32_t ATTACK_CLASS_PLANE = 5;
constexpr int32_t ATTACK_CLASS_MISSILE = 6;
// Only own units faster than this are counted.
constexpr float ATTACK_GROUP_MIN_SPEED = 0.15f;

// Per row: the key, then the number of travelling members of class 1..6.
extern int32_t gAttackGroupCounts[ATTACK_GROUP_ROWS][ATTACK_GROUP_WORDS];
// Per row, words 1..6: the integer mean targetDistance of those members.
extern int32_t gAttackGroupDistances[ATTACK_GROUP_ROWS][ATTACK_GROUP_WORDS];

// 6 long-range missile, 4 helicopter, 5 plane, 1 infantry, 2 other ground
// forces; -1 none (class 3 is never given).
int32_t GetAttackGroupClass(int32_t obj);
// The row of the key among all rows, -1 none.
int32_t FindAttackGroupRow(int32_t key);
// IssueOrder of the attack-group order (37), whose program runs ConvergeOnTarget.
int32_t IssueGroupTravelOrder(int32_t unit, int32_t x, int32_t y, int32_t target);

int32_t ConvergeOnTarget(int32_t unit);        // handler 136
int32_t TravelToStage(int32_t unit);           // handler 39 "travel to stage"
int32_t WaitForGroupThenAttack(int32_t unit);  // handler 135

// Registers the three attack-group handlers into the behaviour table.
void RegisterAttackGroupBehaviours();
