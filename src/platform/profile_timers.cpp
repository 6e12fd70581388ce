#include "platform/profile_timers.h"

void ResetProfileTimers() {}
