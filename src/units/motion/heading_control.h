// Finding an object again by its UniqueId, turning an object toward the
// heading it wants one tick at a time (with the banking of aircraft), and the
// radar scan by which units mark the objects of other sides as spotted.
//
// Headings are kept in 0..4095 by the normalisation below; desiredHeading is
// "unwrapped" so that it lies within 2048 of the heading, and the heading
// error is the absolute difference after that.
#pragma once
#include <cstdint>

#include "world/unit_queries.h"  // FindObjectByUniqueId, answered here
#include "world/motion_neighbours.h"  // declared there, answered here
#include "world/unit_motion.h"  // declared there, answered here
#include "world/paths/path_following.h"  // declared there, answered here

constexpr int32_t MAX_BANK = 350;
constexpr int32_t BANK_EASING = 20;
constexpr int32_t SPOTTED_TICKS = 100;
constexpr int32_t CALLED_STRIKE_TICKS = 120;


// A heading of 4096 or more keeps its low 12 bits; a negative h becomes
// 4096 - ((-h) mod 4096), so -4096 gives 4096.
int32_t NormaliseHeading(int32_t heading);
// Normalises the heading; on the ground (below altitude 2) or without a
// heading hold, the hold is cleared and the desired heading becomes the
// direction of (dx, dy). Answers the heading error.
int32_t SetDesiredHeading(int32_t obj, float dx, float dy);
// The turn rate of this tick in angle units, and the bank step into *bankStep.
int32_t GetTurnRate(int32_t obj, int32_t* bankStep);
// Once the turn is complete and the object flies (altitude 2 or more), the
// bank moves 20 toward 0.
void LevelOutBank(int32_t obj);
