// Shared by the issuing files: the list writers and the builder helpers.
#pragma once
#include <cstdint>

#include "command_record.h"

int32_t WriteOneStepOrder(int32_t u, int32_t x, int32_t y, int32_t target, int32_t order);
// The build-list entry the builder's panel shows.
int32_t BuildListEntry(int32_t u);
// The point lies on an object, widened by the VISUAL_RANGE of what is built.
bool BuildSiteBlocked(int32_t u, int32_t x, int32_t y);
// A builder's entry: the build-list entry number and the build site's id.
void FillBuilderEntry(int32_t u, CommandRecord* entry);
// The point and target become an object within 65 units, if there is one.
bool SnapToNearObject(CommandRecord* entry);
void InstallOrderList(const OrderSteps& list, int32_t listIndex);
