// Stand-ins until the owner of world/unit_queries.h lands: plain answers.
#include "world/unit_queries.h"
#include "world/objects.h"
#include "world/resource_record.h"
#include "world/world_links_standin.h"

void IncrementUnitCount(int32_t, int32_t) { ++gWorldLinks.unitCounts; }

void CountOrderIssued(int32_t) {}

bool IsAircraftLaunching(int32_t) { return false; }

bool CanLeaveCarrier(int32_t) { return false; }

void MarkLinkedObjects(int32_t) {}

int32_t FindObjectNear(int32_t, int32_t, int32_t) { return 0; }

int32_t IsGroundObjectNear(int32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t IsPointBlocked(int32_t, int32_t, int32_t, int32_t) { return 0; }
