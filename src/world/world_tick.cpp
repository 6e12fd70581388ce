/*
 * Advances the world one tick at a time and decides how many ticks a frame runs. Single-player
 * runs one per call; a network game first handles messages, may wait for slower players, then runs
 * between one and six ticks to catch up. Both ways go through RunSimulationTick, which does the
 * world's work only while gWorldRunning is set and gPaused is clear. The tick count moves on even
 * when that work is skipped.
 */
#include "world/world_tick.h"

#include <cstdio>

#include "world/mission_services.h"
#include "net/net_services.h"
#include "platform/command_line.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/profile_timers.h"
#include "world/alerts.h"
#include "world/deliveries.h"
#include "world/fog.h"
#include "world/objects/object_grid.h"
#include "world/objects/threat_marks.h"
#include "world/orders/order_lists.h"
#include "world/paths/path_requests.h"
#include "world/target_finding.h"
#include "world/unit_groups.h"
#include "world/world_trace.h"

uint32_t gSlowFrameCounter = 0;
int32_t gFrameDrawn = 1;
int32_t gImpactFade = 0;
int32_t gTickCount;
int32_t gMissionTicks;
uint32_t gWorldRunning;
int32_t gWorldActing;
uint32_t gPaused;
uint32_t gFrameTickCalls;
uint32_t gSupplyRound;
uint32_t gSupplyRoundPaid;
int32_t gFogRevealPhase;
int32_t gTargetScanPhase;
int32_t gManoeuvreOverride;
int32_t gProfiledBehaviour = -1;
int32_t gTickWaitCalls;
int32_t gPowerProduced[2];
int32_t gPowerConsumed[2];
int32_t gPowerBalance[2];
int32_t gSupplyCap[2];
int32_t gSideSupply[2];
bool gPowerOk;

namespace {

constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;

void ReadManoeuvreKeys() {
  // With several keys held, F2 wins over F3 and F3 over F4; with none held the override returns to
  // 0.
  gManoeuvreOverride = IsKeyDown(VK_F2) ? 1 : IsKeyDown(VK_F3) ? 2 : IsKeyDown(VK_F4) ? 3 : 0;
}

// A machine ahead of the slowest player waits for it at every 1000th tick.
bool WaitAtBarrier(int32_t lowest) {
  // At tick 2000 a slowest player at 1998 holds this machine back, while one at 1999 lets it pass.
  if (!(gTickCount > 100 && gTickCount % 1000 == 0 && lowest < gTickCount - 1)) return false;
  if (gTickCount - lowest >= 102) {
    char line[160];
    std::snprintf(line, sizeof line, "%s%s", LookUpMessage("Waiting for\n", 0), GetSlowestPlayerName());
    PostAlert(line);
  }
  ++gTickWaitCalls;
  // Waiting skips RunOneNetworkTick and its tick message, so every sixth waiting call sends one
  // from here.
  if (gTickWaitCalls % 6 == 0) SendTickMessage(gTickCount);
  return true;
}

// One tick of a network game and what follows it: the state batch, the
// fire events, the tick message when nothing else went out, the flush.
void RunOneNetworkTick(int32_t* sentBefore) {
  RunSimulationTick();
  if (gTickCount % 10 == 0) SendUnitStateBatch();
  FlushFireEvents();
  // An unchanged sent count means nothing went out since the last tick, so the others would not
  // otherwise hear from this machine.
  if (gTickCount % 6 == 0 && GetSentMessageCount() == *sentBefore) SendTickMessage(gTickCount);
  *sentBefore = GetSentMessageCount();
  // Reports the tick just run, so it must come before the increment.
  SetOwnTick(gTickCount);
  ++gTickCount;
  FlushOutgoingQueue();
}

void RunNetworkTicks() {
  // Taken at entry: what the polls and resends send counts as heard, so the
  // first tick adds no tick message of its own.
  int32_t sentBefore = GetSentMessageCount();
  ResetUnitStateCursor();
  // A paused machine would go on counting ticks without simulating them and drift from the other
  // players.
  gPaused = 0;
  SetOwnTick(gTickCount);
  RetryDeferredGameMessages();
  PollNetworkMessages();
  ResendUnackedMessages();
  CheckPlayerTimeouts();
  int32_t lowest = GetLowestPlayerTick();
  int32_t highest = GetHighestPlayerTick();
  if (WaitAtBarrier(lowest)) return;
  gTickWaitCalls = 0;
  int32_t ran = 0;
  // Once past the barrier at least one tick runs.
  do {
    if (ran > 0) RetryDeferredGameMessages();
    RunOneNetworkTick(&sentBefore);
    // From tick 10 with the highest player at 15, ticks 10 to 13 run and the loop stops at 14.
    ++ran;
  } while (gTickCount < highest - 1 && ran < MAX_CATCH_UP_TICKS);
}

}  // namespace

void RunNetworkTicksUpTo(int32_t tick) {
  if (gNetMode == 0) return;
  int32_t sentBefore = GetSentMessageCount();
  ResetUnitStateCursor();
  gPaused = 0;
  for (int32_t ran = 0; gTickCount < tick && ran < MAX_CATCH_UP_TICKS; ++ran) {
    RetryDeferredGameMessages();
    RunOneNetworkTick(&sentBefore);
  }
  ++gFrameTickCalls;
  if (gFrameTickCalls % 32 == 0) ++gSupplyRound;
}

void ResetWorldTick() {
  gTickCount = 0;
  gWorldRunning = 0;
  gPaused = 0;
  gFrameTickCalls = 0;
  gSupplyRound = 0;
  gSupplyRoundPaid = 0;
  gFogRevealPhase = 0;
  gTargetScanPhase = 0;
  gManoeuvreOverride = 0;
  gTickWaitCalls = 0;
  for (int32_t s = 0; s < 2; ++s) {
    // Starting at 1 produced and 0 consumed gives a balance of 1, which agrees with gPowerOk being
    // true.
    gPowerProduced[s] = 1;
    gPowerConsumed[s] = 0;
    gPowerBalance[s] = 1;
    gSupplyCap[s] = 6000;
    gSideSupply[s] = 0;
  }
  gPowerOk = true;
}

void RunGameFrameTicks() {
  if (gNetMode == 0) {
    RunSimulationTick();
    ++gTickCount;
  } else {
    RunNetworkTicks();
  }
  ++gFrameTickCalls;
  if (gFrameTickCalls % 32 == 0) ++gSupplyRound;
}

bool IsWorldTickDue(uint32_t now, uint32_t lastTick) {
  if (gOptShowTimers != 0 && gNetMode == 0) return true;
  // Unsigned subtraction survives the clock wrapping: now 0x22 less lastTick 0xFFFFFFF0 is 50, so
  // a tick is due.
  return now - lastTick >= static_cast<uint32_t>(SIM_TICK_MS);
}

void RunSimulationTick() {
  if (gWorldRunning && !gPaused) {
    const int32_t acting = gWorldActing;
    gWorldActing = 1;
    StartTimer(11, "Resource Commands...");
    StepOrderLists();
    MarkOrderListMembers();
    AdvanceCommandLineDash();
    if (gFogMode != 0) UpdateFog();
    RebuildObjectGrid();
    ResetPathUseCounters();
    StopTimer(11);
    // Network machines take the phase from the shared tick number, so they agree on it at the same
    // tick; single-player steps its own counter through 0 to 3.
    gTargetScanPhase = gNetMode != 0 ? gTickCount % 4 : (gTargetScanPhase + 1) % 4;
    BeginTargetScanTick();
    BeginThreatMarks();
    LayOutFormations();
    UpdateAllObjects();
    // Caught up only after the object passes, so a new supply round still shows as unpaid while
    // they run.
    gSupplyRoundPaid = gSupplyRound;
    ServiceDeliveries();
    ProcessPathRequest();
    AgePathRequests();
    TraceWorldStep("CheckMissionTriggers");
    CheckMissionTriggers(1, TRIGGER_EVENT_TICK);
    EndTargetScanTick();
    EndThreatMarks();
    // Restores the earlier value rather than 0, so a caller that had already set the flag keeps
    // it.
    gWorldActing = acting;
  }
  // Outside the running check, so the keys are read while paused too.
  ReadManoeuvreKeys();
}

void UpdateAllObjects() {
  RunBookkeepingPass();
  RunActionPass();
  RunRemovalPass();
}
