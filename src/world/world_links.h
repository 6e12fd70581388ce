// What the world tick and the order paths need from modules that are not
// built yet. Each is one placeholder with a plain answer; the module that
// builds it deletes its line here and the tick and orders call the real one.
// tests/world/world_links_test.cpp lists every placeholder and its answer.
//
// State: the placeholder answers and the call trace are program-wide, reset
// by ResetWorldLinks (tests).
#pragma once
#include <cstdint>

// Services that the object store's neighbour files already stand in for.
#include "platform/unit_speech.h"
#include "world/object_neighbours.h"
#include "world/unit_neighbours.h"

// ---- grids, fog, paths (world model)
extern int32_t gFogMode;  // nonzero: fog of war is on
void UpdateFog();
void ResetPathUseCounters();
// Counts one use of the cached path the object follows, if any.
void CountPathUse(int32_t obj);
void ProcessPathRequest();
void AgePathRequests();
// The fog value (0 unrevealed) at a world point.
int32_t GetFogValue(int32_t x, int32_t y);
void RevealFogCircle(int32_t x, int32_t y, int32_t value, int32_t radius);

// ---- deliveries and triggers
// Pending deliveries of side 1. Placeholder: gWorldLinks.pendingDeliveries.
int32_t CountPendingSide1Deliveries();
void ServiceDeliveries();
// CheckMissionTriggers is the trigger check's own (mission/trigger_check.h).

// ---- motion
void MoveObject(int32_t obj);
void UpdateLinkedObjects(int32_t obj);
void AvoidMidAirCollision(int32_t obj);
void AvoidObstacle(int32_t obj);
void PushApartUnits(int32_t obj);
// Ground-unit mode of the terrain queries, on around the motion step of
// counted ground objects.
void SetGroundUnitTerrainMode(int32_t on);

// ---- groups: formations and attack groups
void LayOutFormations();
// True when the formation claims the object's turn. Placeholder: false.
bool FollowFormation(int32_t obj);
void SumAttackGroupDistances();

// ---- animation, effects, damage
int32_t StepFiringAnimation(int32_t obj);
int32_t StepAnimationToIdle(int32_t obj);
void SpawnJamDevice(int32_t obj);
// The "SmokePuf" effect of a damaged object. Placeholder: counts.
void SpawnDamageSmoke(int32_t obj);
void ApplyAreaDamage(int32_t obj, int32_t radius, int32_t damage);

// ---- unit services
// The slot of the object with the id, 0 when none. Placeholder: a scan.
int32_t FindObjectByUniqueId(uint32_t id);
void IncrementUnitCount(int32_t resource, int32_t side);
void CountOrderIssued(int32_t obj);
void UpdateTargetDistance(int32_t obj);
bool IsAircraftLaunching(int32_t obj);
bool CanLeaveCarrier(int32_t obj);
void ArmLongRangeLaunch(int32_t obj, int32_t target);
bool IsLongRangeLaunchArming(int32_t obj);
void ChooseWeaponForGivenTarget(int32_t obj, int32_t target);
void FireWeaponAtTarget(int32_t obj, int32_t target);
bool IsInfantry(int32_t obj);
// True when the unit is paired with an ARMOR-47 spotter. Placeholder: false.
bool HasSpotterPartner(int32_t obj);
bool CanAttackTarget(int32_t obj, int32_t target);
void RequestAttackMusic();
void UpdateCalmMusicHold();
void MarkLinkedObjects(int32_t obj);
// The terrain type at dist units ahead along the heading. Placeholder: OCEAN.
int32_t ProbeTerrainAhead(int32_t obj, int32_t dist);
bool IsStraightLineClear(int32_t obj, int32_t x, int32_t y);
void SetDesiredHeadingToward(int32_t obj, int32_t x, int32_t y);
void TurnTowardDesiredHeading(int32_t obj);
void PlayMoveSound(int32_t obj);
void AdjustFlightAltitude(int32_t obj);
// The object within range of the point, or 0. Placeholder: 0.
int32_t FindObjectNear(int32_t x, int32_t y, int32_t range);
// The point lies on a live object's footprint widened by widen (the builder
// excluded). Placeholder: gWorldLinks.pointOverObject; it keeps the widening
// it was asked with in gWorldLinks.pointOverObjectWiden.
bool IsPointOverObject(int32_t x, int32_t y, int32_t widen, int32_t exclude);
// The mission's build-list entries (mission/build_lists.cpp answers): the
// count; the resolved type and cost of entry n (false when n is no entry);
// the entry number of item `item` of list `list`, -1 when it names none.
int32_t BuildEntryCount();
bool GetBuildEntry(int32_t n, int32_t* resource, int32_t* cost);
int32_t BuildListEntryNumber(int32_t list, int32_t item);

// ---- passengers and transports
void UnloadPassenger(int32_t obj);
void LeaveAssignedTransport(int32_t obj);
void LeaveCarrier(int32_t obj);

// ---- interface
void AdvanceCommandLineDash();
void ShowAlertLine(const char* text);
void SetAlertPosition(int32_t x, int32_t y);

// ---- placeholder state, for tests and until the real modules exist
struct WorldLinks {
  int32_t pendingDeliveries;
  int32_t pointOverObject;
  int32_t pointOverObjectWiden;
  int32_t motionSteps;
  int32_t smokePuffs;
  int32_t alerts;
  int32_t reveals;
  int32_t unitCounts;
};
extern WorldLinks gWorldLinks;
void ResetWorldLinks();

// A call trace of the tick's steps, on while gWorldTraceOn is set.
constexpr int32_t WORLD_TRACE_SIZE = 256;
extern int32_t gWorldTraceOn;
extern int32_t gWorldTraceCount;
extern const char* gWorldTrace[WORLD_TRACE_SIZE];
void TraceWorldStep(const char* name);

