// Orders by mouse: a click on open ground moves the selected unit, or the
// group in formation; a click on an enemy or neutral object orders an attack;
// Tab and placed waypoints hand the click to the panels. The group orders
// give one order to every unit of a selection mark and, in network games,
// collect the units into one group-order message.
//
// State: for a mission; ResetMouseOrders (a mission reset) clears it.
#pragma once
#include <cstdint>

constexpr int32_t STICKY_TARGET_FRAMES = 10;
constexpr int32_t TARGET_CLICK_CUE = 33;
// gTargetOrderMode bits: A held (all on the first target), S held (move onto
// the targets, armed units travel as a group).
constexpr int32_t TARGET_ORDER_ALL_ON_FIRST = 1;
constexpr int32_t TARGET_ORDER_TRAVEL = 2;
// MoveSelectionInFormation modes with orders of their own.
constexpr int32_t FORMATION_MODE_RECON = 7;
constexpr int32_t FORMATION_MODE_BUILD = 9;
constexpr int32_t FORMATION_MODE_MOVE = 5;

extern int32_t gStickyTargetFrames;
extern uint32_t gStickyTargetId;
// Index + 1 of the target a click would attack this frame, 0 none.
extern int32_t gPickTarget;
extern int32_t gTargetOrderMode;
// A left press on open ground waiting for its release.
extern int32_t gPendingGroundClick;
// Set to -1 by every map click made without Shift.
extern int32_t gLastPanelCommand;
extern int32_t gAttackOrdered;
extern int32_t gAttackGroupKey;
extern int32_t gGroupOrderCount;

void ResetMouseOrders();

// Only while no hot rectangle lies under the pointer.
void HandleOrderInput();
// Target picking, each frame after HandleUnitSelectionClick.
void UpdateSelectionState();

// Group orders on every unit whose selection mark is mark (positive).
// target -1: the targets of the last target box, dealt out in turn.
void OrderSelectionOnTarget(int32_t mark, int32_t target);
// The multi-selection ordered onto target (the click of a target pick, or
// an entry of the target list): A held sends all on the first target, S
// travels to it; the pick mode ends.
void OrderMultiSelectionAttack(int32_t target);
void OrderSelectionToProtect(int32_t mark, int32_t target);
void MoveSelectionInFormation(int32_t mark, int32_t x, int32_t y, int32_t mode);
void ReturnSelectionToBase(int32_t mark);
void PatrolSelection(int32_t mark);
void BoardSelectionOntoCarrier(int32_t mark, int32_t x, int32_t y, int32_t carrier);

// The formation move's spread scale: 1, or R / dmax when the terrain ring R
// is narrower than the spread, halved when the units stand well apart
// (mean distance above 64) and the destination lies inside their square.
float FormationScale(float ring, float dmax, float dmean, bool insideSpread);
