// The group order: one order for a whole selection, carried to the other
// machines in one message instead of one unit order per unit. The group
// orders of the interface fill these fields while they order each unit and
// then call SendGroupOrderMessage.
//
// State: for a mission; the interface clears the unit count before each
// group order. The sender is a stand-in until the network messages land
// (net/group_order_standin.cpp; what it counts: net/group_order_standin.h).
#pragma once
#include <cstdint>

// No selection holds more units than this; the message (48 bytes of header
// and 4 per word: 6 fixed words, 5 per unit, a 32-word route) stays within
// the network message record.
constexpr int32_t GROUP_ORDER_MAX_UNITS = 256;
constexpr int32_t NET_MESSAGE_BYTES = 6192;
static_assert(48 + 4 * (6 + 5 * GROUP_ORDER_MAX_UNITS + 32) <= NET_MESSAGE_BYTES);

extern int32_t gGroupOrderMode;    // the order code
extern int32_t gGroupOrderX;       // the common point; both 0: each unit has its own
extern int32_t gGroupOrderY;
extern int32_t gGroupOrderTarget;  // the common target's unique id; 0 per-unit targets; -1 no target
extern int32_t gGroupOrderUnitCount;
extern uint32_t gGroupOrderStamp;  // low 24 bits used
extern uint32_t gGroupOrderUnits[GROUP_ORDER_MAX_UNITS];
extern uint32_t gGroupOrderTargets[GROUP_ORDER_MAX_UNITS];
extern int32_t gGroupOrderXs[GROUP_ORDER_MAX_UNITS];
extern int32_t gGroupOrderYs[GROUP_ORDER_MAX_UNITS];

// Appends a unit (its id, and its own target id and point); 0 when the
// table is full.
int32_t AppendGroupOrderUnit(uint32_t id, uint32_t targetId, int32_t x, int32_t y);
// Sends the fields (nothing in single player).
void SendGroupOrderMessage();
