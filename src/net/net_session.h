// The session's set-up shared by hosting and joining (the lobby itself is
// the shell's, shell/screens/lobby.cpp): the message state is cleared, and unless
// the session is kept the player tables too. Hosting opens the UDP port of
// DOVRAK_NET_PORT (default 47810); -N names the host's address.
//
// State: for a session; ReleaseNetwork ends it.
#pragma once
#include <cstdint>

// How long a joining machine tries to reach the host.
constexpr uint32_t NET_JOIN_WAIT_MS = 10000;

uint16_t SessionPort();
void PrepareNetworkSession(int32_t keepSession);
// Set while ReleaseNetwork runs: the departure of players then goes without
// its own notices.
int32_t IsReleaseQuiet();
// The message panel of a release or a lost connection (the shell shows it
// and presents the frame); nullptr takes it away.
void ShowNetworkNotice(const char* text);
// This machine was dropped: the music stops, the player reads why, and the
// session is released.
void ReleaseLostConnection();
// Sleeps between passes of a waiting loop (never spins).
void NetIdleWait(uint32_t ms);
