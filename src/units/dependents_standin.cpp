// Stand-in until the owner of units/dependents.h lands: nothing happens.
#include "units/dependents.h"

void DamageDependentObjects(int32_t, int32_t, int32_t, int32_t, int32_t) {}
