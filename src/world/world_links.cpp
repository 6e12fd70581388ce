/*
 * Answers calls from the world tick and the order code with little or no real work behind them.
 * Many functions are empty or return a constant; others raise a counter in gWorldLinks or add
 * their name to the trace, which lets a test see that a step ran and in what order. A few do touch
 * gObjects: the id lookup and the infantry test read it, and the transport functions clear links
 * in it. Call ResetWorldLinks before a run, since counters, answers and trace carry over between
 * runs.
 */
#include "world/world_links.h"

#include "mission/resource_record.h"
#include "world/objects.h"

int32_t gFogMode;
WorldLinks gWorldLinks;
int32_t gWorldTraceOn;
int32_t gWorldTraceCount;
const char* gWorldTrace[WORLD_TRACE_SIZE];

void TraceWorldStep(const char* name) {
  // A full trace drops new names, so the first 256 steps are the ones kept.
  if (!gWorldTraceOn || gWorldTraceCount >= WORLD_TRACE_SIZE) return;
  // Only the pointer is stored, so the name must outlive the trace; the string literals passed
  // here do.
  gWorldTrace[gWorldTraceCount++] = name;
}

void ResetWorldLinks() {
  gWorldLinks = WorldLinks{};
  gFogMode = 0;
  gWorldTraceOn = 0;
  // Old pointers stay in gWorldTrace, but entries at or past the count are stale.
  gWorldTraceCount = 0;
}

void UpdateFog() { TraceWorldStep("UpdateFog"); }
void ResetPathUseCounters() {}
void CountPathUse(int32_t) {}
void ProcessPathRequest() { TraceWorldStep("ProcessPathRequest"); }
void AgePathRequests() {}
int32_t GetFogValue(int32_t, int32_t) { return 0; }
void RevealFogCircle(int32_t, int32_t, int32_t, int32_t) { ++gWorldLinks.reveals; }

int32_t CountPendingSide1Deliveries() { return gWorldLinks.pendingDeliveries; }
void ServiceDeliveries() { TraceWorldStep("ServiceDeliveries"); }

void MoveObject(int32_t) {
  ++gWorldLinks.motionSteps;
  TraceWorldStep("MoveObject");
}
void UpdateLinkedObjects(int32_t) {}
void AvoidMidAirCollision(int32_t) {}
void AvoidObstacle(int32_t) {}
void PushApartUnits(int32_t) {}
void SetGroundUnitTerrainMode(int32_t) {}

void LayOutFormations() { TraceWorldStep("LayOutFormations"); }
bool FollowFormation(int32_t) { return false; }
void SumAttackGroupDistances() {}

int32_t StepFiringAnimation(int32_t) { return 1; }
int32_t StepAnimationToIdle(int32_t) { return 1; }
void SpawnJamDevice(int32_t) {}
void SpawnDamageSmoke(int32_t) { ++gWorldLinks.smokePuffs; }
void ApplyAreaDamage(int32_t, int32_t, int32_t) {}

int32_t FindObjectByUniqueId(uint32_t id) {
  // Id 0 means no object; without this return it would match a used slot whose uniqueId is 0.
  if (id == 0) return 0;
  for (int32_t slot = 0; slot < ObjectLoopEnd(); ++slot) {
    // A resourceIndex of -1 marks a slot to pass over, even if an old id remains in it. With
    // duplicate ids the lowest slot wins.
    if (gObjects[slot].resourceIndex != -1 && gObjects[slot].uniqueId == id) return slot;
  }
  return 0;
}
void IncrementUnitCount(int32_t, int32_t) { ++gWorldLinks.unitCounts; }
void CountOrderIssued(int32_t) {}
void UpdateTargetDistance(int32_t) {}
bool IsAircraftLaunching(int32_t) { return false; }
bool CanLeaveCarrier(int32_t) { return false; }
void ArmLongRangeLaunch(int32_t, int32_t) {}
bool IsLongRangeLaunchArming(int32_t) { return false; }
void ChooseWeaponForGivenTarget(int32_t, int32_t) {}
void FireWeaponAtTarget(int32_t, int32_t) {}
bool IsInfantry(int32_t obj) {
  // Both indexes are unchecked, so obj must be a valid slot whose resourceIndex is not -1.
  int32_t armor = gResources[gObjects[obj].resourceIndex].armor;
  return armor == 1 || armor == 37 || armor == 47;
}
bool HasSpotterPartner(int32_t) { return false; }
bool CanAttackTarget(int32_t, int32_t) { return true; }
void RequestAttackMusic() {}
void UpdateCalmMusicHold() {}
void MarkLinkedObjects(int32_t) {}
int32_t ProbeTerrainAhead(int32_t, int32_t) { return TERRAIN_OCEAN; }
bool IsStraightLineClear(int32_t, int32_t, int32_t) { return true; }
void SetDesiredHeadingToward(int32_t, int32_t, int32_t) {}
void TurnTowardDesiredHeading(int32_t) {}
void PlayMoveSound(int32_t) {}
void AdjustFlightAltitude(int32_t) {}
int32_t FindObjectNear(int32_t, int32_t, int32_t) { return 0; }
bool IsPointOverObject(int32_t, int32_t, int32_t widen, int32_t) {
  gWorldLinks.pointOverObjectWiden = widen;
  return gWorldLinks.pointOverObject != 0;
}

// Clears the passenger's own link only; the carrier's record is not touched.
void UnloadPassenger(int32_t obj) { gObjects[obj].carrier = 0; }
void LeaveAssignedTransport(int32_t obj) { gObjects[obj].assignedTransport = 0; }
void LeaveCarrier(int32_t obj) { gObjects[obj].carrier = 0; }

void AdvanceCommandLineDash() {}
void ShowAlertLine(const char*) { ++gWorldLinks.alerts; }
void SetAlertPosition(int32_t, int32_t) {}
