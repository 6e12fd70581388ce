// Stand-ins until the unit services land: they do nothing.
#include "world/objects.h"
#include "world/unit_services.h"

void RemoveDependentObjects(int32_t) {}
