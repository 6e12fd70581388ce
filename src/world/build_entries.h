// The mission's build-list entries as the order paths read them; declared
// here for the world, answered by the mission's build lists
// (mission/blocks/build_lists.cpp).
#pragma once
#include <cstdint>

// The mission's build-list entries (mission/blocks/build_lists.cpp answers): the
// count; the resolved type and cost of entry n (false when n is no entry);
// the entry number of item `item` of list `list`, -1 when it names none.
int32_t BuildEntryCount();
bool GetBuildEntry(int32_t n, int32_t* resource, int32_t* cost);
int32_t BuildListEntryNumber(int32_t list, int32_t item);
