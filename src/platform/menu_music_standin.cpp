// Stand-in until the front end plays menu music: nothing to stop.
#include "platform/music.h"

void StopMenuMusic() {}
