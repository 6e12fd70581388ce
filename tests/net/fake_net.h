// A transport for the message code's tests: what is sent is kept, what a
// test puts in the inbox is received, and the clock is the test's.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

struct FakeDatagram {
  uint32_t from;
  uint32_t to;
  std::vector<uint8_t> bytes;
  int32_t Type() const;
  int32_t Word(int32_t at) const;
};

struct FakeNet {
  std::vector<FakeDatagram> sent;
  std::deque<FakeDatagram> inbox;
  uint32_t now = 1000000;
  int32_t busyAnswers = 0;  // sends answered busy before one goes
  uint32_t clockStep = 0;   // ms the clock moves on at every read
  // Called at every waiting loop's pause (after the clock moved on by it);
  // nullptr: the pause only moves the clock.
  void (*onIdle)() = nullptr;
};
extern FakeNet gFakeNet;

// Installs the transport and makes a session: slots hold ids 1..players,
// this machine is localSlot's id, the server is slot 0's.
void StartFakeSession(int32_t players, int32_t localSlot);
// Back to single player, lists emptied, the real transport.
void EndFakeSession();
int32_t CountSent(int32_t type);
// A message of the type for the local player, from the author via sender.
std::vector<uint8_t> MakeMessage(int32_t type, int32_t size, uint32_t origin, int32_t tick = 0,
                                 uint32_t reliableId = 0);
void Deliver(uint32_t sender, const std::vector<uint8_t>& bytes);
// Every message sent to the player so far, bundles opened (packed ones
// unpacked), in the order they went.
std::vector<std::vector<uint8_t>> MessagesSentTo(uint32_t to);
// The same, only those of the type.
std::vector<std::vector<uint8_t>> MessagesSentTo(uint32_t to, int32_t type);
