// What the message code sends through: the session layer's datagrams, or a
// test's own transport in its place.
//
// State: for the program; nullptr (the default) means the session layer.
#pragma once
#include <cstdint>

struct NetTransport {
  // 0 sent (or dropped for good), 1 busy, else an error.
  int32_t (*sendTo)(uint32_t from, uint32_t to, const uint8_t* bytes, int32_t n);
  int32_t (*pendingCount)(uint32_t local);
  // Size of the next datagram, 0 none, -1 a failed read (the datagram is gone).
  int32_t (*receive)(uint32_t local, uint32_t* from, uint8_t* buf, int32_t cap);
  // The millisecond clock; nullptr: the program's.
  uint32_t (*clock)();
  // A waiting loop's pause; nullptr: the program's sleep. The session layer
  // waits real time even on the virtual clock, so that its peers on the
  // same machine get to run.
  void (*idle)(uint32_t ms);
};

void SetNetTransport(const NetTransport* transport);
const NetTransport& GetNetTransport();
uint32_t NetNow();
