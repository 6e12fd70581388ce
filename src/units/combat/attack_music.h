// The attack-music request of the orders: the music state asked for next and
// how many ticks the attack music is held. For a mission.
#pragma once
#include <cstdint>

extern int32_t gRequestedMusic;   // 0 none, 1 calm, 2 attack
extern int32_t gAttackMusicHold;  // ticks left
