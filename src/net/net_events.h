// The game events between machines: each sender describes in gNetMessage
// what this machine's side did; every other machine applies it through the
// owner's own operation. Objects travel by UniqueId, behaviours by handler
// index, floats as their bit patterns.
//
// Every applier reads its event from a private copy (what it calls may send
// and refill gNetMessage), checks every peer value used as a length, index
// or slot, and never trusts an object id that is not the author's.
//
// State: gFireEvents for a tick (the world tick flushes it after each tick).
#pragma once
#include <cstdint>

constexpr int32_t NET_FIRE_EVENT_MAX = 20;
constexpr int32_t NET_FIRE_RECORD = 36;
constexpr int32_t NET_PATH_POINTS_MAX = 638;

enum NetEventResult : int32_t { NET_EVENT_DONE = 0, NET_EVENT_DEFER = 1 };

struct FireEventBatch {
  int32_t count;
  uint8_t records[NET_FIRE_EVENT_MAX][NET_FIRE_RECORD];
};
extern FireEventBatch gFireEvents;

// The applier of a game event (whole message, size bytes); DEFER when the
// object it names does not exist yet and the type waits for it.
int32_t DispatchGameEvent(const uint8_t* message, int32_t size);
// Whether a kept own event is worth sending again after a server change: not
// the creation of an object that is gone here since (a shell long exploded):
// a player that missed the creation would make it anew and, on a server,
// work out its blast again; and never a unit's old state, in whose place the
// unit's state of now is sent.
bool IsWorthSendingAgain(const uint8_t* message, int32_t size);
// Whether the object is ending: a handler that takes it out is running.
bool IsEndingObject(int32_t obj);
void ClearFireEvents();
