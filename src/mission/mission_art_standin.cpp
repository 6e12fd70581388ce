/*
 * Gives callers of FreeMissionArt an empty body; nothing is released.
 */
#include "mission/mission_art.h"

void FreeMissionArt() {}
