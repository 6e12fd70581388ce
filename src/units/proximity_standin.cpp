// Stand-in until the owner of units/proximity.h lands: the height stays.
#include "units/proximity.h"

#include "world/objects.h"

int32_t UpdateGroundHeight(int32_t obj) { return IsValidSlot(obj) ? gObjects[obj].groundHeight : 0; }
