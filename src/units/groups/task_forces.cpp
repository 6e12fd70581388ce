/*
 * Maintains and moves the chains that tie objects to a leader through taskForceLeader and
 * taskForceNext in gObjects. A group move first resolves the leader, then passes a callback to
 * ForEachMemberAfter, which runs it on the members behind that leader to rewrite their programs,
 * destinations or passenger state. The links, taskForceId and packageRole live in the object
 * records alone, so an edit has to keep them in agreement. Ring places are worked out from the
 * leader's heading before the walk starts.
 */
#include "task_forces.h"

#include <cmath>
#include <cstring>

#include "platform/angles.h"
#include "units/behaviour_program.h"
#include "packages.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/target_finding.h"
#include "world/unit_groups.h"
#include "world/objects/threat_marks.h"

namespace {

constexpr int32_t ROLE_LEADER = PACKAGE_ROLE_PRIMARY;
constexpr int32_t MEMBER_MARK = 1024;
constexpr int32_t MEMBER_SPACING = 128;
constexpr int32_t RING_STEP = 320;
constexpr int32_t TRANSPORT_PLACES = 8;

bool InTable(int32_t slot) { return slot >= 0 && slot < ObjectLoopEnd(); }

// A package member or placeholder that is in a task force.
bool IsTaskForceMember(int32_t obj) {
  // A nonzero taskForceId alone is not enough: packageIndex must reach PACKAGE_RESERVED too, or
  // starting, disbanding and alerting leave the object alone.
  return InTable(obj) && gObjects[obj].taskForceId != 0 && gObjects[obj].packageIndex >= PACKAGE_RESERVED;
}

// Calls visit(member) for every member after the leader, in chain order.
template <typename Visit>
void ForEachMemberAfter(int32_t leader, Visit visit) {
  int32_t member = gObjects[leader].taskForceNext;
  // A link outside the table ends the walk just as 0 does.
  for (int32_t steps = 0; member != 0 && InTable(member) && steps < ObjectLoopEnd(); ++steps) {
    // The link is read before the visit, so the callback may change the member's record without
    // derailing the walk.
    const int32_t next = gObjects[member].taskForceNext;
    visit(member);
    member = next;
  }
}

// The leader a member move starts from: the object's leader, or the object
// when it leads; -1 when it is in no task force.
int32_t LeaderOf(int32_t obj) {
  // Slot 0 passes InTable, so failure is -1 here and callers test for a negative value;
  // GetTaskForceLeader reports failure as 0.
  if (!InTable(obj) || gObjects[obj].taskForceId == 0) return -1;
  const int32_t leader = gObjects[obj].taskForceLeader;
  return InTable(leader) ? leader : -1;
}

struct Point {
  float x, y;
};

// 128 behind (rx, ry) against heading h, cut to integers.
Point BaseBehind(float rx, float ry, int32_t h) {
  SetCurrentAngle(h);
  // Map y grows downward, hence minus the cosine but plus the sine. With gCurrentAngleRadians at
  // 0, the point (1000, 500) gives (872, 500).
  return {static_cast<float>(static_cast<int32_t>(rx - std::cos(gCurrentAngleRadians) * MEMBER_SPACING)),
          static_cast<float>(static_cast<int32_t>(ry + std::sin(gCurrentAngleRadians) * MEMBER_SPACING))};
}

// The k-th place (k from 1) on the ring: H + 320k for odd k, H - 320k for even k.
int32_t RingAngle(int32_t h, int32_t k) { return k % 2 != 0 ? h + RING_STEP * k : h - RING_STEP * k; }

// Only the destination fields change, so the caller must also start a program or aim the unit.
void SetDestinationOut(ObjectRecord& o, Point base, int32_t angle, float r) {
  SetCurrentAngle(angle);
  o.destinationX = static_cast<int32_t>(base.x + std::cos(gCurrentAngleRadians) * r);
  o.destinationY = static_cast<int32_t>(base.y - std::sin(gCurrentAngleRadians) * r);
}

// The handler runs the given behaviour at once, while the cleared program holds waiting for orders
// as its first step for afterwards.
void StartProgram(ObjectRecord& o, int32_t behaviour) {
  o.phaseCounter = 0;
  std::memset(o.behaviourProgram, 0, sizeof o.behaviourProgram);
  o.behaviourProgram[0] = WAIT_FOR_ORDERS_AND_SCAN;
  o.programCursor = 0;
  o.behaviourHandler = HandlerIdOf(behaviour);
}

}  // namespace

int32_t GetTaskForceLeader(int32_t obj) {
  if (!InTable(obj) || gObjects[obj].taskForceId == 0) return 0;
  const int32_t leader = gObjects[obj].taskForceLeader;
  return InTable(leader) ? leader : 0;
}

void PropagateGroupNumber(int32_t obj) {
  if (!InTable(obj) || gObjects[obj].taskForceId == 0) return;
  int32_t m = gObjects[obj].selectionMark;
  // A mark of 1024 or more carries the group number with MEMBER_MARK added. Taking it off first
  // lets the call start from a member as well as from the leader.
  if (m >= MEMBER_MARK) m -= MEMBER_MARK;
  int32_t member = gObjects[obj].taskForceLeader;
  for (int32_t steps = 0; InTable(member) && steps < ObjectLoopEnd(); ++steps) {
    ObjectRecord& o = gObjects[member];
    // From mark 1027, m is 3: the leader role gets 3 and the others get 1027. Values below 1 go to
    // everyone unchanged.
    o.selectionMark = (m < 1 || o.packageRole == ROLE_LEADER) ? m : m + MEMBER_MARK;
    member = o.taskForceNext;
    // 0 ends the chain (slot 0 is never a member after the leader).
    if (member == 0) break;
  }
}

// This reserves nothing: two calls with no id stored in between answer the same number. Slots with
// resourceIndex -1 are skipped, so ids left in them do not count.
int32_t NextTaskForceId() {
  int32_t largest = 1;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (gObjects[i].resourceIndex != -1 && gObjects[i].taskForceId > largest) largest = gObjects[i].taskForceId;
  return largest + 1;
}

// Sets links only; obj's taskForceId, leader and role are left to the caller.
void AppendTaskForceMember(int32_t head, int32_t obj) {
  if (!InTable(head) || !InTable(obj)) return;
  if (head == obj) return;
  int32_t last = head;
  for (int32_t steps = 0; steps < ObjectLoopEnd(); ++steps) {
    const int32_t next = gObjects[last].taskForceNext;
    if (next == obj) return;  // already a member: linking it again would make a cycle
    if (next == 0 || !InTable(next)) break;
    last = next;
  }
  gObjects[last].taskForceNext = obj;
  // The new member must end the chain, so whatever link it carried before is dropped.
  gObjects[obj].taskForceNext = 0;
}

// The guard wants obj to have a taskForceId already; that id is then replaced from the running
// counter, not from NextTaskForceId.
void StartTaskForce(int32_t obj) {
  if (!IsTaskForceMember(obj)) return;
  ObjectRecord& o = gObjects[obj];
  o.taskForceId = gNextTaskForceNumber++;
  o.taskForceLeader = obj;
  o.taskForceNext = 0;
  o.packageRole = ROLE_LEADER;
}

// With taskForceId at 0 the guard fails from then on, so a second call does nothing.
void DisbandTaskForce(int32_t obj) {
  if (!IsTaskForceMember(obj)) return;
  ObjectRecord& o = gObjects[obj];
  o.taskForceId = 0;
  o.packageIndex = 0;
  o.taskForceLeader = 0;
  o.taskForceNext = 0;
  o.packageRole = 0;
}

// Ids already stored in objects stay as they are.
void ResetTaskForceNumbers() { gNextTaskForceNumber = 1; }

// The walk takes the whole chain from the leader on and stops at a member
// that is gone: a removed slot ends the chain rather than being read.
void AlertTaskForceProtectors(int32_t obj, int32_t attacker) {
  if (!IsTaskForceMember(obj) || attacker <= 0) return;
  auto live = [](int32_t m) { return m > 0 && m < gObjectCount && gObjects[m].resourceIndex >= 0; };
  int32_t guard = OBJECT_SLOTS;
  for (int32_t m = gObjects[obj].taskForceLeader; live(m) && guard-- > 0; m = gObjects[m].taskForceNext) {
    if (gObjects[m].packageRole == PACKAGE_ROLE_PROTECTOR && GetEngageRange(m, attacker) != 0) {
      gObjects[m].nearestAirContact = attacker;
      MarkThreatOnRecord(m);
    }
    // A member linked to itself would otherwise be alerted again until the guard count ran out.
    if (gObjects[m].taskForceNext == m) break;
  }
}

void SendTaskForceHome(int32_t obj) {
  const int32_t leader = LeaderOf(obj);
  if (leader < 0) return;
  ForEachMemberAfter(leader, [](int32_t m) {
    // Starting behind the leader does not rule out a member with the leader role, so the role is
    // tested as well.
    if (gObjects[m].packageRole == ROLE_LEADER) return;
    SetOldBase(m);
    StartProgram(gObjects[m], TO_BASE);
  });
}

void MoveTaskForceBehindLeader(int32_t obj) {
  const int32_t leader = LeaderOf(obj);
  if (leader < 0) return;
  const PlacementRecord& lp = gPlacements[leader];
  const int32_t h = lp.heading;
  const Point base = BaseBehind(lp.x, lp.y, h);
  int32_t k = 0;
  ForEachMemberAfter(leader, [&](int32_t m) {
    ObjectRecord& o = gObjects[m];
    if (o.packageRole == ROLE_LEADER) return;
    // Counted after the role test, so a skipped member takes no place on the ring.
    ++k;
    StartProgram(o, GO_TO_LOCATION);
    // With h = 0 the first four members get the angles 320, -640, 960 and -1280, alternating
    // sides.
    SetDestinationOut(o, base, RingAngle(h, k), MEMBER_SPACING);
  });
}

void RegroupOnLeader(int32_t obj) {
  const int32_t leader = LeaderOf(obj);
  if (leader < 0) return;
  const ObjectRecord& l = gObjects[leader];
  const PlacementRecord& lp = gPlacements[leader];
  float rx, ry;
  // A standing leader is the reference itself; a moving one is replaced by its destination, or by
  // its target point when it has a target. The heading stays the leader's present one in all three
  // cases.
  if (l.velocityX == 0.0f && l.velocityY == 0.0f) {
    rx = lp.x;
    ry = lp.y;
  } else if (l.target < 0) {
    rx = static_cast<float>(l.destinationX);
    ry = static_cast<float>(l.destinationY);
  } else {
    rx = static_cast<float>(l.targetX);
    ry = static_cast<float>(l.targetY);
  }
  const int32_t h = lp.heading;
  const Point base = BaseBehind(rx, ry, h);
  int32_t k = 0;
  ForEachMemberAfter(leader, [&](int32_t m) {
    ++k;
    SetDestinationOut(gObjects[m], base, RingAngle(h, k), MEMBER_SPACING);
    AimAtDestination(m);
  });
}

int32_t LoadTaskForceInto(int32_t obj, int32_t transport) {
  const int32_t leader = GetTaskForceLeader(obj);
  if (leader == 0 || !InTable(transport) || leader == transport) return 1;
  // Starts at 1 for the leader, which the walk does not visit. The whole count is settled before
  // anyone boards, so a task force is never split by lack of room.
  int32_t count = 1;
  ForEachMemberAfter(leader, [&](int32_t) { ++count; });
  if (count >= TRANSPORT_PLACES - gObjects[transport].passengerCount) return 1;
  const ObjectRecord& t = gObjects[transport];
  const int32_t tx = static_cast<int32_t>(gPlacements[transport].x);
  const int32_t ty = static_cast<int32_t>(gPlacements[transport].y);
  auto board = [&](int32_t m) {
    // The transport may itself be in the chain and must not become its own passenger.
    if (m == transport) return;
    ObjectRecord& o = gObjects[m];
    o.homeX = t.homeX;
    o.homeY = t.homeY;
    o.destinationX = tx;
    o.destinationY = ty;
    o.behaviourHandler = HANDLER_NONE;
    o.onDeck = 0;
    AddPassenger(m, transport);
  };
  board(leader);
  ForEachMemberAfter(leader, board);
  return 1;
}
