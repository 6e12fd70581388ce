/*
 * Gives the three sound calls empty bodies, so calling them has no effect.
 */
#include "platform/sound.h"

void InitSound() {}
void ShutdownSound() {}
void PlaySoundCue(int32_t, int32_t, int32_t) {}
