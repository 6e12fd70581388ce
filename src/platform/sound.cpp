#include "platform/sound.h"

void InitSound() {}
void ShutdownSound() {}
