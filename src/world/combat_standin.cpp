// Stand-ins until the owner of world/combat.h lands: plain answers.
#include "world/combat.h"
#include "world/world_links_standin.h"

bool HasSpotterPartner(int32_t) { return false; }

bool CanAttackTarget(int32_t, int32_t) { return true; }

void UpdateCalmMusicHold() {}


