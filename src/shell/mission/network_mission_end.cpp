/*
 * Keeps an ended network mission's messages and world running until the players have caught up
 * with one another. MeetPlayersAtMissionEnd loops over polling, resending and catch-up ticks, then
 * hands a fresh MissionEndView from LookAround to MachinesMetAtMissionEnd. The MissionEndWatch on
 * its stack carries the quiet period from pass to pass, so it must be started before the loop.
 */
#include "shell/mission/network_mission_end.h"

#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "platform/input.h"
#include "platform/trace.h"
#include "units/state_dump.h"
#include "world/world_tick.h"

void StartMissionEndWatch(MissionEndWatch* w, const MissionEndView& v) {
  w->stillSince = v.now;
  w->tick = v.tick;
  w->events = v.events;
}

bool MachinesMetAtMissionEnd(MissionEndWatch* w, const MissionEndView& v) {
  const bool met = v.lowest == v.tick && v.highest == v.tick && v.pending == 0;
  // A new event or tick restarts the quiet period even when all ticks agree: an event seen after
  // 1400 ms of quiet means another full 1500 ms from that pass.
  if (!met || v.tick != w->tick || v.events != w->events) {
    StartMissionEndWatch(w, v);
    return false;
  }
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past zero.
  return v.now - w->stillSince >= MISSION_END_QUIET_MS;
}

namespace {

MissionEndView LookAround() {
  MissionEndView v;
  v.now = NetNow();
  v.tick = gTickCount;
  v.lowest = GetLowestPlayerTick();
  v.highest = GetHighestPlayerTick();
  v.pending = NetworkWorkPending();
  v.events = GetReceivedEventCount();
  return v;
}

}  // namespace

void MeetPlayersAtMissionEnd(bool won) {
  if (gNetMode == 0) return;
  TraceEvent("mission-end-wait tick %d", gTickCount);
  const uint32_t start = NetNow();
  uint32_t lastVictory = 0;
  bool victorySent = false;
  MissionEndWatch watch;
  int32_t told = -1;
  StartMissionEndWatch(&watch, LookAround());
  while (gNetMode != 0 && NetNow() - start < MISSION_END_LIMIT_MS) {
    // The flag sends the first notice in the first pass whatever the clock reads; lastVictory
    // alone, starting at 0, could hold it back.
    if (won && (!victorySent || NetNow() - lastVictory >= MISSION_END_VICTORY_EVERY_MS)) {
      SendVictoryNotice();
      lastVictory = NetNow();
      victorySent = true;
    }
    PollNetworkMessages();
    RetryDeferredGameMessages();
    ResendUnackedMessages();
    CheckPlayerTimeouts();
    // What a peer's removal killed meanwhile goes as the next tick would
    // take it; a machine that ran that tick took it there.
    if (gWorldRunning != 0) RunRemovalPass();
    const int32_t highest = GetHighestPlayerTick();
    if (gTickCount < highest) {
      RunNetworkTicksUpTo(highest);
      DumpStateAfterTicks();
    }
    // A new tick is told at once: the others wait for it.
    if (gTickCount != told) {
      SendTickMessage(gTickCount);
      told = gTickCount;
    }
    SendKeepAliveTick();
    FlushOutgoingQueue();
    PumpMessages();
    if (MachinesMetAtMissionEnd(&watch, LookAround())) break;
    NetIdleWait(20);
  }
  TraceEvent("mission-end-met tick %d", gTickCount);
}
