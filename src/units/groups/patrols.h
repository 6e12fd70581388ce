// Patrols: a unit keeps moving in an area while it watches for enemies,
// along a stored route (world/paths/waypoint_lists.h), around its anchor point, in
// widening turns, or back and forth on a racetrack. The plane and helicopter
// forms only set the movement kind first.
//
// Fields: patrolPath (route number 1..1024, 0 none), patrolPoint (0..15, the
// point approached), anchorX/Y, engageTicks (scan counter; negative after an
// engagement), phaseCounter, controlFlags bit 0x1 (patrol around the anchor).
#pragma once
#include <cstdint>

// controlFlags bit 0x1 means "patrol around the anchor" while a patrol runs.
constexpr uint32_t CONTROL_PATROL_ANCHOR = 0x1;
constexpr int32_t PATROL_SCAN_FROM = 40;         // engageTicks from which a patrol looks for targets
constexpr int32_t CLOSE_PATROL_LEG = 70;         // ticks of one racetrack leg

int32_t PatrolAround(int32_t unit);  // handler 3 "Patrol Around"
int32_t PlanePatrol(int32_t unit);   // 6, 68 "Plane Patrol"
int32_t HeliPatrol(int32_t unit);    // 7, 15 "Heli Patrol"
int32_t RadarPlane(int32_t unit);    // 18, 66 "Radar Plane"
int32_t ClosePatrol(int32_t unit);   // 38 "close patrol"; also the attack groups' holding pattern for planes

// The wander length of a free patrol: 20 ticks; 10 on the ground or 15 in the
// air while the unit patrols around its anchor.
int32_t PatrolWanderLength(int32_t unit);

// Registers the patrol handlers into the behaviour table.
void RegisterPatrolBehaviours();
