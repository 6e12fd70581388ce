// Path following and move start: planning a searched path when a unit's
// straight line is blocked, and the path-following behaviour (handler 65,
// FollowPathBehaviour) that steers it along the path.
// Stand-ins until the owner lands (world/path_following_standin.cpp): no path
// is ever planned, so units move straight.
#pragma once
#include <cstdint>

// For a unit on the ground: 1 when a path to (x, y) was planned and
// FollowPathBehaviour installed (the old handler kept in savedHandler), 0 when
// the unit may move straight.
int32_t StartPathMove(int32_t obj, int32_t x, int32_t y);
// Plans a path from (x0, y0) to (x1, y1): the first waypoint cell + 1 with
// the waypoint in (*wx, *wy) (world units), or 0 when no path is needed or
// possible. pathState says whether the path is cached or still a request.
int32_t PlanPathForObject(int32_t obj, float x0, float y0, float x1, float y1, int32_t* wx, int32_t* wy,
                          int32_t medium);
