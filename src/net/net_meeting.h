// The machines of a network game meet at one world tick before they part
// (a mission ends, a headless run reaches its last tick). Each finds the end
// on its own, at its own tick, while the others' last events (the removal
// of the last enemy, a resend under loss) are still on their way; parting
// at once, they part with different worlds. So a machine at the end keeps
// the network going: it runs its world on to the tick of the most advanced
// player (never past it), takes what arrives (and removes what a peer
// killed, as a tick would), and tells, by phase NET_PHASE_THROUGH, once all
// its own reliable messages are acknowledged. The game is a star: a client
// is through when the server acknowledged all it sent (the server relayed
// each as it came); the server is through when every client is and its own
// messages, the relays among them, are acknowledged by every player, and
// then everything has reached everyone. A client leaves once it heard the
// server through; the server tells it for NET_MEETING_TELL_MS, then leaves.
// Or at the time limit, whatever stands.
//
// State: none beyond one call.
#pragma once
#include <cstdint>

constexpr int32_t NET_PHASE_THROUGH = 4;
constexpr uint32_t NET_MEETING_TELL_MS = 1000;
constexpr uint32_t NET_MEETING_TELL_EVERY_MS = 100;
constexpr uint32_t NET_MEETING_VICTORY_EVERY_MS = 1000;
// The wait of a mission's end: past the 20 s in which a silent player is dropped.
constexpr uint32_t NET_MEETING_LIMIT_MS = 30000;

struct NetMeeting {
  uint32_t limitMs;
  // This machine won: its victory message (sent once, unacknowledged) goes
  // again now and then, for a machine that has not yet ended.
  bool won;
  // Called after the world ran on (the state dump of headless runs); may be null.
  void (*afterTicks)();
};

// 1 when this machine may leave now: it stands at the tick of every present
// player, nothing of its own is unacknowledged, and (a client) the server is
// through or (the server) every client is. The server still tells its own
// phase for NET_MEETING_TELL_MS before it leaves (the caller's part).
int32_t IsOwnPartDone();
int32_t AreOthersThrough();
// The meeting; nothing in single player. Answers 1 when the machines met, 0
// at the time limit.
int32_t MeetPlayersAtOneTick(const NetMeeting& meeting);
