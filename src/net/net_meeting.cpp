#include "net/net_meeting.h"

#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "platform/input.h"
#include "platform/trace.h"
#include "world/world_tick.h"

namespace {

int32_t OwnSlot() { return FindPlayerSlot(gLocalPlayerId); }

bool IsPresentOther(int32_t s) {
  return gPlayerIds[s] != 0 && gPlayerIds[s] != gLocalPlayerId && gNetPlayers[s].state >= 1;
}

int32_t OwnPhase() {
  const int32_t s = OwnSlot();
  return s < MAX_NET_PLAYERS ? gNetPlayers[s].phase : 0;
}

}  // namespace

int32_t IsOwnPartDone() {
  return GetLowestPlayerTick() == gTickCount && GetHighestPlayerTick() == gTickCount && NetworkWorkPending() == 0
             ? 1
             : 0;
}

int32_t AreOthersThrough() {
  if (!IsNetServer()) {
    const int32_t s = FindPlayerSlot(gServerPlayerId);
    return s < MAX_NET_PLAYERS && gNetPlayers[s].phase >= NET_PHASE_THROUGH ? 1 : 0;
  }
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (IsPresentOther(s) && gNetPlayers[s].phase < NET_PHASE_THROUGH) return 0;
  return 1;
}

int32_t MeetPlayersAtOneTick(const NetMeeting& meeting) {
  if (gNetMode == 0) return 1;
  TraceEvent("network meeting at tick %d", gTickCount);
  const uint32_t start = NetNow();
  uint32_t lastVictory = start, lastTell = start, throughSince = start;
  int32_t told = -1;
  if (meeting.won) SendVictoryNotice();
  int32_t met = 0;
  while (gNetMode != 0 && NetNow() - start < meeting.limitMs) {
    const uint32_t now = NetNow();
    if (meeting.won && now - lastVictory >= NET_MEETING_VICTORY_EVERY_MS) {
      SendVictoryNotice();
      lastVictory = now;
    }
    PollNetworkMessages();
    RetryDeferredGameMessages();
    ResendUnackedMessages();
    CheckPlayerTimeouts();
    // What a peer's removal killed meanwhile goes as the next tick would
    // take it: the peer that ran that tick took it there.
    if (gWorldRunning != 0) RunRemovalPass();
    const int32_t highest = GetHighestPlayerTick();
    if (gTickCount < highest) {
      RunNetworkTicksUpTo(highest);
      if (meeting.afterTicks != nullptr) meeting.afterTicks();
    }
    // A new tick is told at once: the others wait for it.
    if (gTickCount != told) {
      SendTickMessage(gTickCount);
      told = gTickCount;
    }
    SendKeepAliveTick();
    FlushOutgoingQueue();
    PumpMessages();
    // A client tells it is through as soon as it is; the server once every
    // client is, and it goes back on it when something of its own is on the
    // way again (a late relay).
    const bool server = IsNetServer();
    const bool through = IsOwnPartDone() != 0 && (!server || AreOthersThrough() != 0);
    const int32_t phase = through ? NET_PHASE_THROUGH : NET_PHASE_THROUGH - 1;
    if (phase != OwnPhase() || (through && now - lastTell >= NET_MEETING_TELL_EVERY_MS)) {
      if (phase != OwnPhase()) throughSince = now;
      SendPhaseMessage(phase);
      lastTell = now;
    }
    if (through && (server ? now - throughSince >= NET_MEETING_TELL_MS : AreOthersThrough() != 0)) {
      met = 1;
      break;
    }
    NetIdleWait(20);
  }
  TraceEvent("network meeting %s at tick %d", met ? "met" : "timed out", gTickCount);
  return met;
}
