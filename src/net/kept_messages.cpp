#include "net/kept_messages.h"

#include <cstring>

#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"

namespace {

struct Kept {
  uint32_t serial;  // counts every copy kept
  uint32_t time;    // of the first send
  int32_t at;     // offset in sBytes
  int32_t size;
};

// The copies lie back to back in a byte ring, in the order of their entries.
uint8_t sBytes[NET_KEPT_BYTES];
Kept sKept[NET_KEPT_MESSAGES];
int32_t sHead;   // the oldest entry
int32_t sCount;
int32_t sWrite;  // where the next copy goes
int32_t sSendingAgain;
// Set when a copy being sent again found no room itself: the pass stops at it.
int32_t sStalled;
uint32_t sNextSerial;
// The marked range: serials from sAgainFrom below sAgainTo.
uint32_t sAgainFrom;
uint32_t sAgainTo;
uint8_t sCopy[NET_MESSAGE_CAP];

void DropOldest() {
  sHead = (sHead + 1) % NET_KEPT_MESSAGES;
  --sCount;
}

bool Overlaps(const Kept& k, int32_t at, int32_t size) { return k.at < at + size && at < k.at + k.size; }

bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

void KeepOwnMessage(const uint8_t* m, int32_t size, uint32_t now) {
  if (sSendingAgain || m == nullptr || size < NET_HEADER_SIZE || size > NET_MESSAGE_CAP) return;
  if (sCount == NET_KEPT_MESSAGES) DropOldest();
  if (sWrite + size > NET_KEPT_BYTES) {
    // The copies past the write point are the previous lap's, the oldest.
    while (sCount > 0 && sKept[sHead].at >= sWrite) DropOldest();
    sWrite = 0;
  }
  while (sCount > 0 && Overlaps(sKept[sHead], sWrite, size)) DropOldest();
  Kept& k = sKept[(sHead + sCount) % NET_KEPT_MESSAGES];
  k.serial = sNextSerial++;
  k.time = now;
  k.at = sWrite;
  k.size = size;
  std::memcpy(sBytes + sWrite, m, static_cast<size_t>(size));
  sWrite += size;
  ++sCount;
}

int32_t MarkKeptMessagesToSendAgain(uint32_t now) {
  sAgainFrom = sAgainTo = sNextSerial;
  for (int32_t k = 0; k < sCount; ++k) {
    const Kept& e = sKept[(sHead + k) % NET_KEPT_MESSAGES];
    if (now - e.time < NET_KEPT_MS) {
      sAgainFrom = e.serial;
      break;
    }
  }
  return CountKeptMessagesToSend();
}

int32_t SendKeptMessagesAgain(int32_t most) {
  int32_t sent = 0;
  sSendingAgain = 1;
  // Copies pushed out of the store since they were marked are skipped.
  for (int32_t k = 0; k < sCount && sent < most && sAgainFrom != sAgainTo; ++k) {
    const Kept& e = sKept[(sHead + k) % NET_KEPT_MESSAGES];
    if (static_cast<int32_t>(e.serial - sAgainFrom) < 0) continue;
    if (static_cast<int32_t>(e.serial - sAgainTo) >= 0) break;
    if (!IsWorthSendingAgain(sBytes + e.at, e.size)) {
      sAgainFrom = e.serial + 1;
      continue;
    }
    // A copy of its own: the send rewrites the header's destination and times.
    std::memcpy(sCopy, sBytes + e.at, static_cast<size_t>(e.size));
    sStalled = 0;
    SendNetMessage(sCopy, e.size);
    if (sStalled) {
      // Some player's copy found no node: this one goes again next pass
      // (the players that had it drop the repeat).
      sAgainFrom = e.serial;
      break;
    }
    sAgainFrom = e.serial + 1;
    ++sent;
  }
  if (sent < most && !sStalled) sAgainFrom = sAgainTo;
  sStalled = 0;
  sSendingAgain = 0;
  return sent;
}

int32_t SendSomeKeptMessagesAgain() {
  if (sAgainFrom == sAgainTo) return 0;
  // Each goes out once per player and waits on the resend list: a quarter of
  // the pool stays for the game's own messages.
  int32_t room = (FreeNetNodeCount() - NET_NODE_COUNT / 4) / MAX_NET_PLAYERS;
  return SendKeptMessagesAgain(room < 0 ? 0 : room < NET_KEPT_PER_PASS ? room : NET_KEPT_PER_PASS);
}

void SendKeptMessageAgainLater(uint32_t reliableId) {
  if (reliableId == 0) return;
  if (sSendingAgain) {
    sStalled = 1;
    return;
  }
  for (int32_t k = sCount - 1; k >= 0; --k) {
    const Kept& e = sKept[(sHead + k) % NET_KEPT_MESSAGES];
    if (NetGetU32(sBytes + e.at, NH_RELIABLE_ID) != reliableId) continue;
    if (sAgainFrom == sAgainTo) {
      sAgainFrom = e.serial;
      sAgainTo = e.serial + 1;
    } else {
      if (Before(e.serial, sAgainFrom)) sAgainFrom = e.serial;
      if (!Before(e.serial, sAgainTo)) sAgainTo = e.serial + 1;
    }
    return;
  }
}

int32_t CountKeptMessagesToSend() {
  int32_t n = 0;
  for (int32_t k = 0; k < sCount; ++k) {
    const Kept& e = sKept[(sHead + k) % NET_KEPT_MESSAGES];
    if (static_cast<int32_t>(e.serial - sAgainFrom) >= 0 && static_cast<int32_t>(e.serial - sAgainTo) < 0) ++n;
  }
  return n;
}

bool KeptMessagesMarked() { return sAgainFrom != sAgainTo; }

int32_t CountKeptMessages() { return sCount; }

void ForgetKeptMessages() {
  sStalled = 0;
  sAgainFrom = sAgainTo = sNextSerial;
  sHead = 0;
  sCount = 0;
  sWrite = 0;
}
