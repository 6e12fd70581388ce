// Orders given to a whole selection. Each is one pass over the objects that
// orders every unit of the mark through IssueOrder, with gGroupOrderActive
// set so that in a network game the units travel in one group message.
#include <cmath>

#include "net/group_order.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "mission_frame.h"
#include "mouse_orders.h"
#include "mouse_selection.h"
#include "mouse_selection_internal.h"
#include "units/groups/attack_groups.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/selection.h"
#include "world/paths/waypoint_lists.h"

using namespace sel;

namespace {

// ArmorOf(carrier) must equal this before BoardSelectionOntoCarrier lets armour aboard; infantry
// has no such condition.
constexpr int32_t ARMOR_BOAT_CARRIER = 4;
constexpr uint8_t MEDIUM_SEA = 2;
constexpr int32_t PURSUIT_MARGIN = 32;
constexpr int32_t RING_UNITS = 32;
constexpr float WIDE_SPREAD = 64.0f;

// The skeleton every group order shares.
class GroupOrder {
 public:
  // The unit count restarts at 0 here so that the destructor can tell whether this order gathered
  // any unit. The stamp is cut to 24 bits, the range in which NextSequence wraps.
  GroupOrder(int32_t mode, int32_t target, int32_t x, int32_t y, uint32_t stamp, bool message = true)
      : savedSelection_(gSelectedObject), message_(message) {
    ++gGroupOrderCount;
    gGroupOrderUnitCount = 0;
    gGroupOrderMode = mode;
    gGroupOrderTarget = target;
    gGroupOrderX = x;
    gGroupOrderY = y;
    gGroupOrderStamp = stamp & 0xFFFFFFu;
    // "The last order" is this group's: an earlier Shift order must not keep
    // every later group message back.
    gLastOrderQueued = 0;
    if (message_) gGroupOrderActive = 1;
  }
  // Leaving the scope completes the order, so the loops may skip units freely. The selection is
  // put back first. The message then goes out only if units were counted and no order in between
  // raised gLastOrderQueued, and the active flag drops after the send.
  ~GroupOrder() {
    gSelectedObject = savedSelection_;
    if (message_ && gGroupOrderUnitCount > 0 && gLastOrderQueued == 0) SendGroupOrderMessage();
    gGroupOrderActive = 0;
  }
  GroupOrder(const GroupOrder&) = delete;
  GroupOrder& operator=(const GroupOrder&) = delete;

  // Before a unit is ordered: it is the selected object during the call, the
  // first one speaks, and a network game puts it into the message.
  void Before(int32_t unit, uint32_t targetId = 0, int32_t x = 0, int32_t y = 0) {
    gSelectedObject = unit;
    if (first_) gSpeakOnNextOrder = 1;
    first_ = false;
    // Units are named by uniqueId in the message, not by slot. For boarding, or outside a network
    // game, nothing is appended here.
    if (gNetMode != 0 && message_) {
      AppendGroupOrderUnit(gObjects[unit].uniqueId, targetId, x, y);
      gObjects[unit].stateSentTime = static_cast<int32_t>(OsGetTickCount());
    }
  }

 private:
  int32_t savedSelection_;
  bool message_;
  bool first_ = true;
};

// A mark of 0 or less matches nothing. Without that test, a call with mark 0 would order every
// unselected unit.
bool InGroup(int32_t i, int32_t mark) {
  return mark > 0 && Used(i) && gObjects[i].selectionMark == mark;
}

// The counter wraps from 0xFFFFFF to 0. SpeakForSelection advances the same counter when a new
// group is selected, so successive orders need not have neighbouring numbers.
uint32_t NextSequence() {
  gGroupOrderSeq = (gGroupOrderSeq + 1) & 0xFFFFFF;
  return static_cast<uint32_t>(gGroupOrderSeq);
}

int32_t TargetX(int32_t t) { return Trunc(gPlacements[t].x); }
int32_t TargetY(int32_t t) { return Trunc(gPlacements[t].y); }

}  // namespace

// Gives the factor for each unit's offset from the group's centre, so that the farthest unit lands
// on the free ring. A ring of 96 with dmax 192 gives 0.5; a mean distance of 100 with the click
// inside the spread halves that to 0.25. A lone unit has dmax 0 and keeps 1, which also avoids the
// division.
float FormationScale(float ring, float dmax, float dmean, bool insideSpread) {
  float s = ring < dmax && dmax > 0.0f ? ring / dmax : 1.0f;
  if (dmean > WIDE_SPREAD && insideSpread) s *= 0.5f;
  return s;
}

// A target of 0 or more sends the whole group at that object. A negative one deals out the dragged
// box's targets in turn: five units and two targets A and B get A, B, A, B, A.
void OrderSelectionOnTarget(int32_t mark, int32_t target) {
  const int32_t targets = gDragTargetCount < DRAG_TARGET_SLOTS ? gDragTargetCount : DRAG_TARGET_SLOTS;
  int32_t first = target;
  if (target < 0) {
    // Dealing the box's targets out needs at least one.
    if (targets < 1) return;
    first = gDragTargets[0];
  }
  // A vanished target drops the whole order before a sequence number or an attack group key is
  // used up.
  if (!Used(first)) return;
  const uint32_t seq = NextSequence();
  // The targets get the same key as their attackers, which ties both sides of this order together.
  for (int32_t k = 0; k < targets; ++k)
    if (Used(gDragTargets[k])) gObjects[gDragTargets[k]].attackGroupKey = gAttackGroupKey;
  {
    GroupOrder order(ORDER_ATTACK, target >= 0 ? static_cast<int32_t>(gObjects[target].uniqueId) : 0, -1, -1, seq);
    int32_t k = 0;
    for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
      if (!InGroup(i, mark)) continue;
      // The remainder is taken only when targets are dealt out, and there the early return has
      // made sure of at least one, so it never divides by zero.
      int32_t t = target >= 0 ? target : gDragTargets[k % targets];
      if (gTargetOrderMode & TARGET_ORDER_ALL_ON_FIRST) t = first;
      // Counted before the target is checked, so a unit whose target is gone uses up its turn and
      // the later units keep their places in the deal.
      ++k;
      if (!Used(t)) continue;
      ObjectRecord& o = gObjects[i];
      // A single target already stands in the message's header; only dealt targets have to be
      // named unit by unit.
      const uint32_t targetId = target < 0 ? gObjects[t].uniqueId : 0;
      const bool armed = IsCarrierOrArmedUnit(i) != 0;
      if (gTargetOrderMode & TARGET_ORDER_TRAVEL) {
        o.moveGroup = static_cast<int32_t>(seq);
        order.Before(i, targetId);
        if (!armed) {
          o.attackGroupKey = -1;
          IssueOrder(i, TargetX(t), TargetY(t), t, ORDER_MOVE);
        } else {
          o.attackGroupKey = gAttackGroupKey;
          const int32_t range = GetAttackRange(i, t);
          // The larger of the two ranges counts, plus the margin: an attack range of 300 and a
          // detection range of 250 give 332.
          o.stageDistance = (range > o.detectionRange ? range : o.detectionRange) + PURSUIT_MARGIN;
          IssueGroupTravelOrder(i, TargetX(t), TargetY(t), t);
        }
      } else if (armed) {
        o.moveGroup = static_cast<int32_t>(seq);
        o.attackGroupKey = gAttackGroupKey;
        order.Before(i, targetId);
        IssueOrder(i, TargetX(t), TargetY(t), t, ORDER_ATTACK);
      } else if (gNetMode == 0) {
        // Unarmed units go to the target's place (in network games they stay).
        o.moveGroup = static_cast<int32_t>(seq);
        o.attackGroupKey = -1;
        order.Before(i, targetId);
        IssueOrder(i, TargetX(t), TargetY(t), 0, ORDER_MOVE);
      }
    }
  }
  // Raised after the scope has closed, so the message is sent while the key is still this order's,
  // and the next attack starts with a fresh one.
  ++gAttackGroupKey;
}

// The target and its place go into the header once, so Before needs only the unit. The place is
// read again for each IssueOrder call.
void OrderSelectionToProtect(int32_t mark, int32_t target) {
  if (!Used(target)) return;
  GroupOrder order(ORDER_PROTECT, static_cast<int32_t>(gObjects[target].uniqueId), TargetX(target),
                   TargetY(target), 0);
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    gObjects[i].attackGroupKey = -1;
    order.Before(i);
    IssueOrder(i, TargetX(target), TargetY(target), target, ORDER_PROTECT);
  }
}

// One pass finds the centre and a second the largest and mean distance from it; the third issues
// the orders. In a plain move each unit keeps its scaled offset: with the centre at (1000, 1000),
// a scale of 0.5 and a click at (3000, 2000), a unit at (1100, 1000) goes to (3050, 2000).
void MoveSelectionInFormation(int32_t mark, int32_t x, int32_t y, int32_t mode) {
  const uint32_t seq = NextSequence();
  float sumX = 0.0f, sumY = 0.0f;
  int32_t n = 0;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    sumX += static_cast<float>(Trunc(gPlacements[i].x));
    sumY += static_cast<float>(Trunc(gPlacements[i].y));
    ++n;
  }
  // An empty group must leave here, because the centre and the mean are divided by n.
  if (n == 0) return;
  const float cx = sumX / static_cast<float>(n), cy = sumY / static_cast<float>(n);
  float dmax = 0.0f, dsum = 0.0f;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    const float dx = static_cast<float>(Trunc(gPlacements[i].x)) - cx;
    const float dy = static_cast<float>(Trunc(gPlacements[i].y)) - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > dmax) dmax = d;
    dsum += d;
  }
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // The test uses the square around the centre with half side dmax, so its corners count as inside
  // although no unit stands that far out.
  const bool inside = fx >= cx - dmax && fx <= cx + dmax && fy >= cy - dmax && fy <= cy + dmax;
  const float s = FormationScale(static_cast<float>(RING_UNITS * MeasureTerrainRing(x, y)), dmax,
                                 dsum / static_cast<float>(n), inside);
  const int32_t code = mode == FORMATION_MODE_RECON   ? ORDER_RECON
                       : mode == FORMATION_MODE_BUILD ? ORDER_BUILD
                                                      : ORDER_MOVE;
  // Only a plain move carries the sequence number as its stamp, matching the moveGroup given to
  // its units below.
  GroupOrder order(code, -1, 0, 0, code == ORDER_MOVE ? seq : 0);
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    ObjectRecord& o = gObjects[i];
    o.attackGroupKey = -1;
    if (code == ORDER_RECON) {
      order.Before(i, 0, x, y);
      IssueOrder(i, x, y, 0, ORDER_RECON);
    } else if (code == ORDER_BUILD) {
      if (!IsCarrierOrArmedUnit(i)) continue;
      order.Before(i, 0, x, y);
      IssueOrder(i, x, y, 0, ORDER_BUILD);
    } else {
      const float ux = static_cast<float>(Trunc(gPlacements[i].x)), uy = static_cast<float>(Trunc(gPlacements[i].y));
      const int32_t dx = Trunc((ux - cx) * s + fx), dy = Trunc((uy - cy) * s + fy);
      o.moveGroup = static_cast<int32_t>(seq);
      // Each unit has its own destination, so it travels with the unit's entry and not in the
      // header.
      order.Before(i, 0, dx, dy);
      IssueOrder(i, dx, dy, 0, ORDER_MOVE);
    }
  }
}

void ReturnSelectionToBase(int32_t mark) {
  GroupOrder order(ORDER_RETURN_TO_BASE, -1, -1, -1, 0);
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    gObjects[i].attackGroupKey = -1;
    order.Before(i);
    IssueOrder(i, 0, 0, 0, ORDER_RETURN_TO_BASE);
  }
}

void PatrolSelection(int32_t mark) {
  // The route the caller stores next goes where the write index stands now.
  const int32_t route = gWaypointListWriteIndex + 1;
  // The route number takes the place of x, both in the header and in each IssueOrder call.
  GroupOrder order(ORDER_PATROL, -1, route, 0, 0);
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!InGroup(i, mark)) continue;
    gObjects[i].attackGroupKey = -1;
    order.Before(i);
    IssueOrder(i, route, 0, 0, ORDER_PATROL);
  }
}

void BoardSelectionOntoCarrier(int32_t mark, int32_t x, int32_t y, int32_t carrier) {
  if (carrier <= 0 || !Used(carrier)) return;
  const int32_t capacity = Capacity(carrier);
  const int32_t aboard = gObjects[carrier].passengerCount;
  int32_t ordered = 0, firstX = 0, firstY = 0, last = -1;
  {
    // Boarding sends no group message: the single orders go out as they are.
    GroupOrder order(ORDER_MOVE, -1, 0, 0, 0, false);
    for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
      if (!InGroup(i, mark) || i == carrier) continue;
      const bool fits = IsInfantry(i) || (IsArmorClass2Or45OrStatic(i) && ArmorOf(carrier) == ARMOR_BOAT_CARRIER);
      // Units ordered in this pass count as aboard already: with a capacity of 8 and 5 passengers,
      // the first three that fit are sent and the rest stay.
      if (!fits || aboard + ordered >= capacity) continue;
      gObjects[i].attackGroupKey = -1;
      order.Before(i);
      IssueOrder(i, x, y, carrier, ORDER_MOVE);
      // The first boarder's place is kept as the point a sea carrier sails to if it has to fetch
      // them.
      if (ordered == 0) {
        firstX = Trunc(gPlacements[i].x);
        firstY = Trunc(gPlacements[i].y);
      }
      ++ordered;
      last = i;
    }
  }
  if (ordered > 0 && gObjects[carrier].medium == MEDIUM_SEA &&
      CarrierShouldFetch(last, Trunc(gPlacements[carrier].x), Trunc(gPlacements[carrier].y))) {
    // The flag is raised for the carrier's own move alone and cleared at once, or the next
    // unrelated order would be queued as well.
    gQueueNextOrder = 1;
    IssueOrder(carrier, firstX, firstY, 0, ORDER_MOVE);
    gQueueNextOrder = 0;
  }
}
