/*
 * Keeps first-in, first-out lists of message copies in one fixed array of nodes, chained by index.
 * A node is on the free chain, in one list, or in a detached chain whose walker must free or move
 * each node. The pool is laid out on first use, and nothing here locks, so calls must not overlap.
 */
#include "net/net_lists.h"

#include <cstring>

NetNode gNetNodes[NET_NODE_COUNT];
NetList gOutgoingQueue{NET_NO_NODE, NET_NO_NODE, 0};
NetList gResendList{NET_NO_NODE, NET_NO_NODE, 0};
NetList gDeferredEvents{NET_NO_NODE, NET_NO_NODE, 0};

namespace {

int32_t sFreeHead = NET_NO_NODE;
int32_t sFreeCount = 0;
bool sPoolReady = false;

void ReadyPool() {
  if (sPoolReady) return;
  sPoolReady = true;
  sFreeHead = NET_NO_NODE;
  // Runs downward so that node 0 ends up at the head and the first appends take nodes 0, 1, 2.
  for (int32_t i = NET_NODE_COUNT - 1; i >= 0; --i) {
    gNetNodes[i].next = sFreeHead;
    sFreeHead = i;
  }
  sFreeCount = NET_NODE_COUNT;
}

void Link(NetList& list, int32_t node) {
  gNetNodes[node].next = NET_NO_NODE;
  if (list.tail == NET_NO_NODE) {
    list.head = node;
  } else {
    gNetNodes[list.tail].next = node;
  }
  list.tail = node;
  ++list.count;
}

}  // namespace

bool AppendNetCopy(NetList& list, const uint8_t* bytes, int32_t size) {
  // Before the first layout sFreeHead is NET_NO_NODE, which the next test would take for a used-up
  // pool.
  ReadyPool();
  if (bytes == nullptr || size < 1 || size > NET_MESSAGE_CAP || sFreeHead == NET_NO_NODE) return false;
  int32_t node = sFreeHead;
  sFreeHead = gNetNodes[node].next;
  --sFreeCount;
  gNetNodes[node].size = size;
  std::memcpy(gNetNodes[node].bytes, bytes, static_cast<size_t>(size));
  if (size >= NET_HEADER_SIZE) NetPut(gNetNodes[node].bytes, NH_LINK, 0);
  Link(list, node);
  return true;
}

// The detached nodes still count as used; messages appended during the walk start a new list.
int32_t DetachNetList(NetList& list) {
  int32_t head = list.head;
  list = NetList{NET_NO_NODE, NET_NO_NODE, 0};
  return head;
}

int32_t FreeNetNode(int32_t node) {
  if (node < 0 || node >= NET_NODE_COUNT) return NET_NO_NODE;
  int32_t next = gNetNodes[node].next;
  gNetNodes[node].next = sFreeHead;
  gNetNodes[node].size = 0;
  sFreeHead = node;
  ++sFreeCount;
  return next;
}

int32_t MoveNetNode(int32_t node, NetList& list) {
  if (node < 0 || node >= NET_NODE_COUNT) return NET_NO_NODE;
  // Read before Link, which overwrites next and would cut off the rest of the walk.
  int32_t next = gNetNodes[node].next;
  Link(list, node);
  return next;
}

int32_t FreeNetNodeAfter(NetList& list, int32_t previous) {
  if (previous != NET_NO_NODE && (previous < 0 || previous >= NET_NODE_COUNT)) return NET_NO_NODE;
  int32_t node = previous == NET_NO_NODE ? list.head : gNetNodes[previous].next;
  if (node < 0 || node >= NET_NODE_COUNT) return NET_NO_NODE;
  int32_t next = gNetNodes[node].next;
  if (previous == NET_NO_NODE) list.head = next;
  else gNetNodes[previous].next = next;
  // With nodes 4 and 7, freeing 7 makes 4 the tail; freeing an only node leaves head and tail at
  // NET_NO_NODE.
  if (list.tail == node) list.tail = previous;
  --list.count;
  FreeNetNode(node);
  return next;
}

void FreeNetList(NetList& list) {
  // An empty list gives nothing back: the pool, which spans a few hundred
  // pages, is not laid out for a game that never used it.
  if (list.head == NET_NO_NODE) {
    list = NetList{NET_NO_NODE, NET_NO_NODE, 0};
    return;
  }
  ReadyPool();
  for (int32_t n = DetachNetList(list); n != NET_NO_NODE;) n = FreeNetNode(n);
}

// The lists are emptied without a walk because the new layout frees all nodes; indexes from an
// earlier detached chain must not be used afterwards.
void ResetNetNodePool() {
  sPoolReady = false;
  gOutgoingQueue = gResendList = gDeferredEvents = NetList{NET_NO_NODE, NET_NO_NODE, 0};
  ReadyPool();
}

int32_t FreeNetNodeCount() {
  ReadyPool();
  return sFreeCount;
}
