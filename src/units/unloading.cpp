// A unit leaving a ground transport, and the place beside its transport that
// a unit going home makes its home (an engineers' transport unfolds there).
#include <cmath>
#include <cstring>

#include "platform/angles.h"
#include "units/behaviour_program.h"
#include "units/combat/engagement.h"
#include "units/motion/proximity.h"
#include "units/groups/task_forces.h"
#include "units/transports.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/orders/selection.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"

namespace {

// Sets a passenger down beside its ground carrier, and gives a unit a home point beside its
// assigned transport. UnloadPassenger cuts the carrier link, picks a spot ahead of the carrier,
// and then lets the queued commands of both decide whether the unit stays free, guards the spot or
// is linked again. SetHomeAtTransport projects its point with the same helper, after unfolding the
// transport if it is an engineers' one. In both the carrier and assignedTransport fields, 0 means
// none.
constexpr int32_t ROLE_BUILDER = 11;
constexpr int32_t STANDING_WAIT_AND_DEFEND = 15;  // behaviour index + 1
constexpr int32_t UNFOLDED_STATE = 7;

// Goes distance r from the point along the heading; sine is subtracted because map y runs against
// the usual angle direction. The conversion leaves its result in the global gCurrentAngleRadians,
// so each call changes the current angle.
void Along(float x, float y, int32_t heading, float r, float* ox, float* oy) {
  SetCurrentAngle(heading);
  *ox = x + std::cos(gCurrentAngleRadians) * r;
  *oy = y - std::sin(gCurrentAngleRadians) * r;
}

void EmptyProgram(int32_t u) {
  gObjects[u].programCursor = 0;
  std::memset(gObjects[u].behaviourProgram, 0, sizeof gObjects[u].behaviourProgram);
}

bool IsEngineersTransport(int32_t t) {
  const ResourceRecord* r = ClassRecordOfObject(t);
  return r != nullptr && gObjects[t].primaryCommand == ROLE_BUILDER && std::strcmp(r->name, "HQEngineers") == 0;
}

}  // namespace

void UnloadPassenger(int32_t u) {
  if (!IsValidSlot(u)) return;
  ObjectRecord& o = gObjects[u];
  PlacementRecord& p = gPlacements[u];
  // Read before the link is cleared below; the slot is still needed for the carrier's position and
  // orders.
  const int32_t c = SlotFromIndexPlusOne(o.carrier);
  // Aircraft and units without a usable carrier only get their ground height refreshed, and their
  // carrier field stays as it was.
  if (o.carrier == 0 || c <= 0 || !IsValidSlot(c) || IsAircraftLaunching(u) || IsAircraft(u)) {
    UpdateGroundHeight(u);
    return;
  }
  ObjectRecord& co = gObjects[c];
  const PlacementRecord& cp = gPlacements[c];
  o.carrier = 0;
  float x, y;
  Along(cp.x, cp.y, cp.heading, co.length, &x, &y);
  // If the spot ahead is impassable, the unit is set down at the carrier's own position.
  if (GetTerrainTypeAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) == TERRAIN_NOPASS) {
    x = cp.x;
    y = cp.y;
  }
  p.x = x;
  p.y = y;
  if (o.speed == 0.0f) {
    // Taken once, before any orders are issued. If only the carrier has a queued command, neither
    // branch below applies and the unit is simply set down.
    const bool unitQueued = HasQueuedCommand(u) != 0;
    if (!unitQueued && HasQueuedCommand(c) == 0) {
      // A towed gun: the truck backs off and the gun guards the spot.
      RemoveFromOrderLists(c);
      float bx, by;
      Along(cp.x, cp.y, cp.heading + 2048, 64.0f, &bx, &by);
      IssueOrderIfOwnSide(c, static_cast<int32_t>(bx), static_cast<int32_t>(by), -1, ORDER_MOVE);
      InstallBehaviourHandler(u, HandlerIdOf(WAIT_AND_DEFEND));
      // Standing behaviours are stored as index plus one and the default as the plain index, so 15
      // here and WAIT_AND_DEFEND below name the same behaviour.
      o.standingBehaviour = STANDING_WAIT_AND_DEFEND;
      p.defaultBehaviour = WAIT_AND_DEFEND;
    }
    if (unitQueued) {
      // The unit has its own queued command, so it is linked to its assigned transport again. Both
      // programs and order list entries are dropped, and the return skips the altitude and height
      // steps.
      o.carrier = o.assignedTransport;
      EmptyProgram(u);
      EmptyProgram(c);
      RemoveFromOrderLists(u);
      RemoveFromOrderLists(c);
      return;
    }
  }
  if (p.altitude > 0) p.altitude = -1;
  // Passengers of the unit itself move with it. The count is capped at the number of places, so a
  // larger stored value cannot read past the array.
  for (int32_t i = 0; i < std::min<int32_t>(o.passengerCount, MAX_PASSENGERS); ++i) {
    const int32_t q = o.passengers[i];
    if (!IsValidSlot(q) || q == u) continue;
    gPlacements[q].x = p.x;
    gPlacements[q].y = p.y;
  }
  UpdateGroundHeight(u);
}

void SetHomeAtTransport(int32_t u) {
  if (!IsValidSlot(u)) return;
  ObjectRecord& o = gObjects[u];
  const int32_t t = SlotFromIndexPlusOne(o.assignedTransport);
  if (o.assignedTransport == 0 || !IsLiveObject(t) || t == u) return;
  ObjectRecord& to = gObjects[t];
  if (IsEngineersTransport(t)) {
    // Neither of the two may stay selected once the transport unfolds.
    if (gSelectedObject == u || gSelectedObject == t) gSelectedObject = -1;
    o.selectionMark = to.selectionMark = 0;
    PurgeQueuedCommands(t);
    o.detectionRange = to.detectionRange = 0;
    to.targetX = to.targetY = 0;
    to.phaseCounter = 0;
    // Wiping the whole program first leaves zeros after the two steps written next. The program
    // and state must be in place before AdvanceBehaviourProgram starts it.
    EmptyProgram(t);
    to.behaviourProgram[0] = HELI_TAKE_OFF;
    to.behaviourProgram[1] = ANIMATE_ALWAYS;
    gPlacements[t].state = UNFOLDED_STATE;
    AdvanceBehaviourProgram(t);
  }
  // Longer units stand further off: length 40 gives 72, while 32 or less is used as it is.
  const float d = o.length > 32.0f ? o.length + 32.0f : o.length;
  float x, y;
  Along(gPlacements[t].x, gPlacements[t].y, gPlacements[t].heading, d, &x, &y);
  // Destination, home and target all get the same point, cut to whole map units.
  o.destinationX = o.homeX = o.targetX = static_cast<int32_t>(x);
  o.destinationY = o.homeY = o.targetY = static_cast<int32_t>(y);
}
