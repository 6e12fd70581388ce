// The team-pattern slots live in render/cammo.h; this name is kept for the
// code that includes it.
#pragma once
#include "render/cammo.h"
