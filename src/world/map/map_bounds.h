// Where the map ends, and where a unit may be put down near a point.
//
// The map rectangle is 0 .. gMapWidth x 320 by 0 .. gMapHeight x 320 world
// units. The bounds tests differ on purpose in their signed and unsigned
// comparisons and in which bounds are inclusive; callers rely on each one as
// it stands. A negative margin shrinks the rectangle.
//
// The free-spot searches walk a bounded spiral (or fan) of candidate points
// and answer 1 with the spot, or 0 ("none") leaving the outputs untouched:
// they never hand back a point outside the map.
//
// State: gFreeSpotMovingMode is switched on by the spiral searches while they
// run and is 0 whenever anyone else asks; gBuildSiteStructures is set by the
// script build-site check around its site test. Both for the program.
#pragma once
#include <cstdint>

// Moving-object mode of IsPointNearObject: airborne objects count, and a
// moving object also occupies its target point.
extern int32_t gFreeSpotMovingMode;
// While nonzero, IsPointOverObject counts structures (LANDBASE, BRIDGE and
// BUILDING) too.
extern int32_t gBuildSiteStructures;

// Inside when -margin < x, -margin < y, x < W x 320 + margin and
// y < H x 320 + margin (float position).
int32_t IsObjectOutsideMap(int32_t obj, int32_t margin);
// Inside when -margin < x and -margin < y and x, y compared as unsigned
// values are below W x 320 + margin and H x 320 + margin: a negative
// coordinate is always outside, whatever the margin.
int32_t IsPointOutsideMap(int32_t x, int32_t y, int32_t margin);
// 1 when 0 < x < W x 320 and 0 < y < H x 320.
int32_t IsPointInsideMap(int32_t x, int32_t y);
// The object's destination: inside when -margin < x, -margin < y and, as
// unsigned values, x <= W x 320 + margin and y <= H x 320 + margin (the
// upper bounds are inclusive).
int32_t IsDestinationOutsideMap(int32_t obj, int32_t margin);
// The same test for the object's home point.
int32_t IsHomeOutsideMap(int32_t obj, int32_t margin);

// 1 when an object other than except occupies a point within radius of
// (x, y): an object on the ground standing there, or in the moving-object
// mode a moving object whose target point lies there.
int32_t IsPointNearObject(int32_t x, int32_t y, int32_t radius, int32_t except);
// The first free point of a spiral around (x, y): rings 0, 16, ... 640 out,
// 32 headings from 0 on each; free means at least 10 units inside every map
// edge with no occupant within twice the object's clearance.
int32_t FindFreeSpotNear(int32_t x, int32_t y, int32_t obj, int32_t* ox, int32_t* oy);
// The same, accepting only OCEAN points.
int32_t FindFreeWaterSpotNear(int32_t x, int32_t y, int32_t obj, int32_t* ox, int32_t* oy);
// A land point for a unit leaving a transport at (x, y): the point dist
// ahead along heading, then (for a carried unit) the point 100 ahead, then a
// fan of headings at shrinking distances.
int32_t FindDropPointNear(int32_t x, int32_t y, int32_t obj, int32_t dist, int32_t heading, int32_t* ox, int32_t* oy);
// 1 when the point lies within a ground object's footprint rectangle widened
// by margin (except's role decides whether markers count).
int32_t IsPointOverObject(int32_t x, int32_t y, int32_t margin, int32_t except);
// The unit's role: carriers and armed sea units and helicopters when set to
// role 12, never builders (11) or role 4, otherwise anything whose current
// weapon is no BARRIER.
int32_t IsCarrierOrArmedUnit(int32_t obj);
// 1..31: the first square ring (64 units wider per step) around the point on
// which the land-water character changes or the map ends; 32 when none does.
int32_t MeasureTerrainRing(int32_t x, int32_t y);
