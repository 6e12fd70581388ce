// What the unit neighbours' stand-ins count, for tests.
#pragma once
#include <cstdint>

struct LodgmentPassNeighbourCalls {
  int32_t memberResolves, taskForceResets, expansions, airParkAssigns, scudReloads;
  int32_t lastExpanded, lastScud;
};
extern LodgmentPassNeighbourCalls gLodgmentPassNeighbourCalls;
