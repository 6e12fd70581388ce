// Stand-ins until the owners of world/unit_queries.h land: plain answers.
#include "world/unit_queries.h"
#include "world/objects.h"
#include "world/world_links_standin.h"

void IncrementUnitCount(int32_t, int32_t) { ++gWorldLinks.unitCounts; }

void CountOrderIssued(int32_t) {}


int32_t FindObjectNear(int32_t, int32_t, int32_t) { return 0; }

void DecrementUnitCount(int32_t) {}

