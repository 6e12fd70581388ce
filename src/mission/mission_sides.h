// Sides, ids and carriers of the mission's placed objects once all their
// lines are read.
#pragma once
#include <cstdint>

// Every other object sharing a nonzero id with an earlier one gets a fresh
// dynamic id of its owner, in both of its records.
void RenumberDuplicateIds();
// 1 when some object has a script trigger and stands on that side or on side 0.
int32_t AnySideObjectHasScript(int32_t side);
// Boards obj into the dynamic object whose id is carrierId when that carrier
// exists, is not obj itself and holds fewer than 8; 1 when boarded.
int32_t BoardLodgedPassenger(int32_t obj, uint32_t carrierId);
// Shoreside buildings: landing quadrant and rally point from the heading.
void SetShoresideRallyPoint(int32_t obj);
// The heading quadrant of a shoreside building: 0 below 1034, 1 below 2058,
// 2 below 3082, else 3.
int32_t ShoresideQuadrant(int32_t heading);
