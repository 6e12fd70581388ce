// The receiving half of network play: the poll that drains the session
// layer, the filter, the silence clocks, the control messages, bundles, and
// the dispatch of game events with the deferred list for events from the
// future or about objects not made yet.
//
// Everything here comes from a peer: a datagram is checked against the bytes
// received and the type table before any field is used, a message whose
// origin is not its real sender is dropped, and nothing a peer sends can
// grow a list without bound.
//
// State: for a session; join and host clear it (ResetNetReceiveState).
#pragma once
#include <cstdint>

#include "net/net_services.h"

constexpr int32_t NET_MAX_RECEIVES_PER_POLL = 257;
constexpr int32_t NET_DEFER_RETRIES = 10;
constexpr int32_t NET_DEFERRED_CAP = 512;
// How far ahead of this machine a peer's tick or an event may be; anything
// further is a forgery or a fault and is not believed.
constexpr int32_t NET_TICK_LEAD_LIMIT = 2000;

extern uint32_t gPlayerLastHeard[MAX_NET_PLAYERS];
extern int32_t gLobbyStateReceived;
extern int32_t gRetryingDeferred;

void ResetNetReceiveState();
// One datagram as the session layer gave it: sender is the layer's id of the
// machine it came from (0: a system notice).
void HandleReceivedDatagram(uint32_t sender, const uint8_t* bytes, int32_t size);
// Walks the members of a bundle's (unpacked) data from the sender.
void HandleMessageBundle(const uint8_t* data, int32_t length, uint32_t sender);
void HandleGameMessage();
void DeferGameMessage(const uint8_t* message);
// A peer's tick for the slot, believed only when not lower and not absurdly ahead.
void RaiseHeardTick(int32_t slot, int32_t tick);
