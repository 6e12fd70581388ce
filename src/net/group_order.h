// The group order: one order for a whole selection, carried to the other
// machines in one message instead of one unit order per unit. The group
// orders of the interface fill these fields while they order each unit and
// then call SendGroupOrderMessage.
//
// State: for a mission; the interface clears the unit count before each
// group order. A received group order is read into locals and leaves these
// fields alone.
#pragma once
#include <cstdint>

// No selection holds more units than this. A message carries 6 fixed words
// and up to 6 per unit (or 3 per unit and a 32-word route); 256 units with
// their own targets and points would not fit the message record, so the
// sender splits a group into parts that do.
constexpr int32_t GROUP_ORDER_MAX_UNITS = 256;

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
// Where the parts of a MSG_GROUP_ORDER lie (byte offsets from the start of
// the message, 0 for a part it does not carry), and its total size: six
// words, the unit ids, the units' positions (x, y pairs), the per-unit
// targets when there is no common target (0), the per-unit points (all x,
// then all y) when the common point is (0, 0), and the 32-word route of a
// patrol whose x names one.
struct GroupOrderLayout {
  int32_t units;
  int32_t positions;
  int32_t targets;
  int32_t points;
  int32_t route;
  int32_t size;
};
GroupOrderLayout GroupOrderLayoutOf(int32_t mode, int32_t x, int32_t y, int32_t target, int32_t n);
// Sends the fields (nothing in single player, nor with no unit collected),
// in as many messages as the units need.
void SendGroupOrderMessage();
