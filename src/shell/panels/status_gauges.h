// The mission screen's gauges: the supply gauge at the top left with its
// low-supply warning, the balance gauge at the top right with its pulse, the
// health bar of the object under the pointer and the edge arrow toward the
// followed unit. Drawn once per frame by the mission frame (DrawStatusGauges,
// declared with the other frame steps in shell/mission/mission_interface.h).
//
// State: the shown values, the pulse and the two warning counters, for one
// mission: the mission set-up clears them (ResetStatusGauges). The two
// warnings reset each other's counter, so they take turns.
#pragma once
#include <cstdint>

constexpr int32_t SUPPLY_BLOCK = 500;       // supply per gauge block
constexpr int32_t LOW_SUPPLY = 251;         // below this the low-supply cue sounds
constexpr int32_t LOW_SUPPLY_PERIOD = 1640; // frames between two low-supply cues
constexpr int32_t BALANCE_WARN_PERIOD = 320;

extern int32_t gSupplyShown;
extern int32_t gLowSupplyFrames;
extern uint32_t gLowSupplyTime;  // clock time of the last low-supply cue
extern int32_t gBalanceShown;
extern int32_t gBalancePulse;
extern int32_t gBalanceWarnFrames;

void ResetStatusGauges();
void DrawSupplyGauge();
void DrawBalanceGauge();
void DrawFollowArrow();

// The balance gauge's target for a gauge w pixels wide: -w/2 (nothing
// produced) .. +w/2. A load below 0 divides by 1.
int32_t BalanceTarget(int32_t gain, int32_t load, int32_t w);
// The arrow (StatusArrow) pointing from the camera centre toward the unit's
// truncated position; -1 when they are the same point.
int32_t FollowArrowFor(int32_t unitX, int32_t unitY, int32_t cameraX, int32_t cameraY);
