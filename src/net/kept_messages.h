// This machine's own reliable messages of the last NET_KEPT_MS, kept after
// they were acknowledged. A client's message is acknowledged by the server
// as it arrives and relayed from there; when the server dies, the relays it
// had not yet got through to every player die with it, and the author,
// holding an acknowledgement, would never send them again. So after a
// server change every machine sends what it kept once more, to the new
// server (or, on the new server, to every player): each player drops what
// it already had (the author's numbering) and the new server relays each
// message once.
//
// State: for a session; join, host and a game's teardown empty it
// (ForgetKeptMessages).
#pragma once
#include <cstdint>

// Longer than the 20 s of silence before a server is dropped, with the
// seconds of resends the old server's last relays may still have needed.
constexpr uint32_t NET_KEPT_MS = 45000;
constexpr int32_t NET_KEPT_BYTES = 1 << 18;
constexpr int32_t NET_KEPT_MESSAGES = 2048;
// Marked messages sent again per resend pass (one a second) at the most.
constexpr int32_t NET_KEPT_PER_PASS = 64;

// A copy of a first send of this machine's own (reliable id, origin the
// local player); older copies make room when the store is full.
void KeepOwnMessage(const uint8_t* message, int32_t size, uint32_t now);
// Marks every kept message of the last NET_KEPT_MS to be sent again (after a
// server change); answers how many. They go out a few at a time
// (SendKeptMessagesAgain), so that the message pool is never used up.
int32_t MarkKeptMessagesToSendAgain(uint32_t now);
// Sends up to most of the marked messages again as first sends, oldest
// first; answers how many went. The copies stay kept.
int32_t SendKeptMessagesAgain(int32_t most);
// As many as the message pool has room for, NET_KEPT_PER_PASS at the most:
// the resend pass calls it once a second.
int32_t SendSomeKeptMessagesAgain();
// The kept copy of the own reliable message with this id goes out again
// with the marked ones (its send found the message pool used up); an id no
// longer kept is let go.
void SendKeptMessageAgainLater(uint32_t reliableId);
int32_t CountKeptMessagesToSend();
bool KeptMessagesMarked();
int32_t CountKeptMessages();
void ForgetKeptMessages();
