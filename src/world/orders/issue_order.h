// IssueOrder: the one entry through which the interface, scripts, behaviours,
// deliveries and the network give a unit an order. The order is queued,
// sent to the other machines, refused, recorded in the order plan, routed
// through the unit's transport, or written as a one-step order list.
//
// State: the flags below are one-shot switches of the issuing path, cleared
// by the code that sets them; program-wide.
#pragma once
#include <cstdint>

#include "command_record.h"

extern uint32_t gQueueNextOrder;      // the next IssueOrder queues its order
extern uint32_t gIssueNoQueue;        // set by IssueOrderNow: Shift and gQueueNextOrder do not queue
extern uint32_t gIssueLocal;          // 2 while IssueOrderLocal runs
extern uint32_t gIssuingQueued;       // 1 while TryQueuedCommand issues a queued command
extern uint32_t gKeepQueuedCommands;  // behaviours that issue orders themselves keep the unit's queue
extern int32_t gBuildSiteObject;      // the object a build order was given on
extern int32_t gLastOrderList;        // list taken by the last installed order, 128 when none

// target is a slot (0 none). Returns 1 when a list (or plan) entry was made,
// the transport route's result when routed, else 0.
int32_t IssueOrder(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
int32_t IssueOrderNow(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
int32_t IssueOrderLocal(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
int32_t IssueOrderNoBuild(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
int32_t IssueOrderIfOwnSide(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
int32_t IssueOrderViaTransport(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order);
// The unit's assigned transport has a transport state, or it rides in a
// PICKUP-role carrier: orders go through the transport.
int32_t IsCarrierOccupied(int32_t obj);
// True when one of lists 0..125 is free (126 and 127 are never taken).
bool HasTakeableOrderList();

// The last orders written by the order paths, kept as the save game keeps
// them: the one-step list of IssueOrder and the multi-step list of
// IssueOrderViaTransport. Each is cleared and filled afresh by its next order;
// play never reads them back. For the program; a save game keeps them.
extern OrderSteps gOrderBuffer;
extern OrderSteps gTransportOrderBuffer;
