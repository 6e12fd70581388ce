// The world tick: the world advances in fixed 50 ms steps. One tick steps the
// order lists and the grids, then walks the objects in three passes
// (bookkeeping; queued commands, handlers and motion; freeing the ended).
//
// State: cleared by ResetWorldTick at mission start; the supply store and
// totals are saved with the game.
#pragma once
#include <cstdint>

constexpr int32_t SIM_TICK_MS = 50;
constexpr int32_t MAX_CATCH_UP_TICKS = 6;

extern int32_t gTickCount;
// +1 per unpaused world tick of the mission loop; for the program.
extern int32_t gMissionTicks;
extern uint32_t gWorldRunning;
// 1 while RunSimulationTick runs the world's own actions: an order given
// meanwhile is the world's (a behaviour's, a script's), not a player's.
extern int32_t gWorldActing;
extern uint32_t gPaused;
extern uint32_t gFrameTickCalls;
extern uint32_t gSupplyRound;
extern uint32_t gSupplyRoundPaid;
extern int32_t gFogRevealPhase;
extern int32_t gTargetScanPhase;
extern int32_t gManoeuvreOverride;
extern int32_t gProfiledBehaviour;
extern int32_t gTickWaitCalls;
// Written by the mission loop each frame, read by the units' effects: 10
// after a frame longer than 125 ms, then one less per frame (smoke puffs and
// some impact work are skipped while nonzero); whether this frame is drawn;
// the impact fade, raised by impacts and lowered by 5 per drawn frame.
extern uint32_t gSlowFrameCounter;
extern int32_t gFrameDrawn;
extern int32_t gImpactFade;  // network barrier: calls spent waiting
// Per side 1 and 2, at [side - 1].
extern int32_t gPowerProduced[2];
extern int32_t gPowerConsumed[2];
extern int32_t gPowerBalance[2];
extern int32_t gSupplyCap[2];
extern int32_t gSideSupply[2];
extern bool gPowerOk;

void ResetWorldTick();
// Called by the mission loop when a tick is due (also while paused).
void RunGameFrameTicks();
// A network machine whose mission is over runs on only to meet the other
// players at one tick: up to MAX_CATCH_UP_TICKS ticks, never past tick (the
// tick count the others stand at), without the barrier of every 1000th.
void RunNetworkTicksUpTo(int32_t tick);
// Whether the mission loop runs a tick this frame: 50 ms after the last one,
// or every frame in single-player debug mode (-T).
bool IsWorldTickDue(uint32_t now, uint32_t lastTick);
void RunSimulationTick();
void UpdateAllObjects();

// The passes, in their order.
void RunBookkeepingPass();
void RunActionPass();
void RunRemovalPass();
// The income of one object for this supply round (0 when none is paid).
int32_t SupplyIncome(int32_t side, int32_t supplies);
