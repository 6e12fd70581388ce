// Interface state that the order paths read and write, kept here so that the
// world's order paths need nothing of the interface above them: plain
// globals with their defaults.
//
// State: for the program; the mission loop resets it when a mission starts.
#pragma once
#include <cstdint>

#include "command_record.h"

constexpr int32_t MARKER_SLOTS = 64;
constexpr uint32_t MARKER_BUILD_ACCEPTED = 0x2;
constexpr uint32_t MARKER_PENDING = 0x4;

extern int32_t gIdleTauntCounter;      // ticks since the player last gave an order
extern int32_t gSpeakOnNextOrder;      // set on a new selection: the next order is acknowledged aloud
extern int32_t gLastOrderQueued;       // 1 queued, 0 sent to the network
// 1 while a group order gives its units their orders: the group message
// carries them, so IssueOrder sends no unit order of its own.
extern int32_t gGroupOrderActive;
extern int32_t gRallyMarker;           // the production marker of the current order, -1 none
extern uint32_t gMarkerFlags[MARKER_SLOTS];
extern int32_t gPreviousFollowObject;  // object the camera followed before the last view order

// The order plan: while recording, issued orders fill it instead of lists.
extern OrderSteps gOrderPlan;
extern int32_t gOrderPlanRecording;
extern int32_t gOrderPlanStep;
extern int32_t gOrderPlanEntry;

void ResetShellState();
// The marker flags of the current rally marker, or nullptr when it names none.
uint32_t* CurrentMarkerFlags();
