// The message lists of a network game: the outgoing queue, the resend list
// and the deferred events. Each element is a whole message (header and
// payload, total size bytes) in a node of one fixed pool; the links live in
// the nodes, and the header's link word stays 0.
//
// State: for a session; join, host and release empty every list.
#pragma once
#include <cstdint>

#include "net/net_wire.h"

constexpr int32_t NET_NODE_COUNT = 1536;
constexpr int32_t NET_NO_NODE = -1;
// Below this many free nodes the outgoing queue is sent before it grows.
constexpr int32_t NET_NODE_LOW_WATER = NET_NODE_COUNT / 8;

struct NetNode {
  int32_t next;
  int32_t size;  // bytes held
  uint8_t bytes[NET_MESSAGE_CAP];
};

struct NetList {
  int32_t head;
  int32_t tail;
  int32_t count;
};

extern NetNode gNetNodes[NET_NODE_COUNT];
extern NetList gOutgoingQueue;
extern NetList gResendList;
extern NetList gDeferredEvents;

// A copy of size bytes appended to the list; false when the pool is used up
// or the size is outside 1..6192 (nothing is kept then).
bool AppendNetCopy(NetList& list, const uint8_t* bytes, int32_t size);
// Takes the whole list, leaving it empty; walk from the returned head.
int32_t DetachNetList(NetList& list);
// Frees one node of a detached chain and answers the next.
int32_t FreeNetNode(int32_t node);
// Moves a node of a detached chain to the tail of the list; answers the next.
int32_t MoveNetNode(int32_t node, NetList& list);
// Unlinks and frees the node after previous in the list (the head when
// previous is NET_NO_NODE); answers the node that follows it now.
int32_t FreeNetNodeAfter(NetList& list, int32_t previous);
void FreeNetList(NetList& list);
void ResetNetNodePool();
int32_t FreeNetNodeCount();
