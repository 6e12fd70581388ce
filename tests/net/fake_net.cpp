/*
 * An in-memory transport stands in for the real one under the message code: sends append to a
 * list, receives pop a queue, and the clock moves on when it is read or a pause is taken. All of
 * it works on the single gFakeNet. A session has to be started first, because that clears gFakeNet
 * and installs the transport; a test then queues datagrams, runs the message code and inspects
 * what was sent, raw or split into single messages.
 */
#include "fake_net.h"

#include <cstring>

#include "net/lz.h"
#include "net/net_events.h"
#include "net/net_lists.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "world/objects/object_slots.h"

FakeNet gFakeNet;

namespace {

int32_t FakeSend(uint32_t from, uint32_t to, const uint8_t* bytes, int32_t n) {
  // A busy answer records nothing: with busyAnswers at 2, two sends return 1 and the third is kept
  // and returns 0.
  if (gFakeNet.busyAnswers > 0) {
    --gFakeNet.busyAnswers;
    return 1;
  }
  gFakeNet.sent.push_back(FakeDatagram{from, to, std::vector<uint8_t>(bytes, bytes + n)});
  return 0;
}
int32_t FakePending(uint32_t) { return static_cast<int32_t>(gFakeNet.inbox.size()); }
int32_t FakeReceive(uint32_t, uint32_t* from, uint8_t* buf, int32_t cap) {
  if (gFakeNet.inbox.empty()) return 0;
  FakeDatagram d = gFakeNet.inbox.front();
  gFakeNet.inbox.pop_front();
  *from = d.from;
  // The datagram has already left the inbox here, so one larger than the buffer is dropped and a
  // later call gets the next.
  if (static_cast<int32_t>(d.bytes.size()) > cap) return -1;
  std::memcpy(buf, d.bytes.data(), d.bytes.size());
  return static_cast<int32_t>(d.bytes.size());
}
uint32_t FakeClock() {
  // The step is added before the read, so a step of 5 makes the first read 1000005. A nonzero step
  // lets a loop that only polls the clock reach its deadline.
  gFakeNet.now += gFakeNet.clockStep;
  return gFakeNet.now;
}

// A pause costs no real time: the test's clock moves on by it.
void FakeIdle(uint32_t ms) {
  gFakeNet.now += ms;
  if (gFakeNet.onIdle != nullptr) gFakeNet.onIdle();
}

const NetTransport kFake = {FakeSend, FakePending, FakeReceive, FakeClock, FakeIdle};

}  // namespace

int32_t FakeDatagram::Type() const { return Word(NH_TYPE); }
int32_t FakeDatagram::Word(int32_t at) const {
  // All four bytes must lie inside the datagram; otherwise the word, and so the type, reads as 0.
  if (at < 0 || at + 4 > static_cast<int32_t>(bytes.size())) return 0;
  return NetGet(bytes.data(), at);
}

void StartFakeSession(int32_t players, int32_t localSlot) {
  // This also resets busyAnswers, clockStep and onIdle, so a test sets them after the call.
  gFakeNet = FakeNet{};
  SetNetTransport(&kFake);
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearFireEvents();
  gNetSendCount = 0;
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
  for (int32_t s = 0; s < players && s < MAX_NET_PLAYERS; ++s) {
    gPlayerIds[s] = s + 1;
    gNetPlayers[s].state = 1;
  }
  gLocalPlayerId = localSlot + 1;
  gServerPlayerId = 1;
  gNetMode = localSlot == 0 ? 1 : 2;
  gLobbyStateReceived = 1;
  gNetGameActive = 1;
}

void EndFakeSession() {
  ResetNetNodePool();
  ResetNetSendState();
  ResetNetReceiveState();
  ClearFireEvents();
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
  gLocalPlayerId = gServerPlayerId = 0;
  gNetMode = 0;
  gNetGameActive = 0;
  gNetSendCount = 0;
  SetNetTransport(nullptr);
}

int32_t CountSent(int32_t type) {
  int32_t n = 0;
  for (const FakeDatagram& d : gFakeNet.sent)
    if (d.Type() == type) ++n;
  return n;
}

std::vector<uint8_t> MakeMessage(int32_t type, int32_t size, uint32_t origin, int32_t tick, uint32_t reliableId) {
  // The size must have room for the four fields written unconditionally; the rest stays zero.
  std::vector<uint8_t> m(static_cast<size_t>(size), 0);
  NetPutI(m.data(), NH_TICK, tick);
  NetPutI(m.data(), NH_TYPE, type);
  NetPut(m.data(), NH_ORIGIN, origin);
  NetPut(m.data(), NH_DESTINATION, static_cast<uint32_t>(gLocalPlayerId));
  if (size >= NET_HEADER_SIZE) {
    NetPut(m.data(), NH_RELIABLE_ID, reliableId);
    NetPutI(m.data(), NH_TOTAL_SIZE, size);
  }
  return m;
}

void Deliver(uint32_t sender, const std::vector<uint8_t>& bytes) {
  gFakeNet.inbox.push_back(FakeDatagram{sender, static_cast<uint32_t>(gLocalPlayerId), bytes});
}

std::vector<std::vector<uint8_t>> MessagesSentTo(uint32_t to) {
  std::vector<std::vector<uint8_t>> out;
  for (const FakeDatagram& d : gFakeNet.sent) {
    if (d.to != to) continue;
    std::vector<uint8_t> data;
    int32_t length = d.Word(NH_PAYLOAD_LENGTH);
    if (d.Type() == MSG_BUNDLE) {
      data.assign(d.bytes.begin() + 48, d.bytes.begin() + 48 + length);
    } else if (d.Type() == MSG_PACKED_BUNDLE) {
      data.resize(static_cast<size_t>(length));
      // A bundle that does not unpack to exactly its stated length adds no messages.
      if (LzDecompress(d.bytes.data() + 48, static_cast<int32_t>(d.bytes.size()) - 48, data.data(), length) != length)
        data.clear();
    } else {
      out.push_back(d.bytes);
      continue;
    }
    for (size_t at = 0; at + 48 <= data.size();) {
      int32_t total = NetGet(data.data() + at, NH_TOTAL_SIZE);
      // The minimum keeps the walk advancing, since a total of 0 would loop forever. Messages of
      // 48 and 60 bytes are read at 0 and 48, and the walk ends at 108.
      if (total < 16 || at + static_cast<size_t>(total) > data.size()) break;
      out.emplace_back(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + total);
      at += static_cast<size_t>(total);
    }
  }
  return out;
}

std::vector<std::vector<uint8_t>> MessagesSentTo(uint32_t to, int32_t type) {
  std::vector<std::vector<uint8_t>> out;
  for (std::vector<uint8_t>& m : MessagesSentTo(to))
    if (m.size() >= 8 && NetGet(m.data(), NH_TYPE) == type) out.push_back(std::move(m));
  return out;
}
