// Stand-ins until the owner of units/flight.h lands: nothing happens.
#include "units/flight.h"

int32_t ChooseDogfightManoeuvre(int32_t) { return 0; }
