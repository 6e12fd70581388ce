/*
 * Resolves an object to its task force's leader and spreads one member's selection mark down the
 * chain from that leader, checking slot numbers against the table size before they are used.
 */
#include "units/task_forces.h"

#include "world/objects.h"

namespace {

constexpr int32_t ROLE_LEADER = 1;
constexpr int32_t MEMBER_MARK = 1024;

bool InTable(int32_t slot) { return slot >= 0 && slot < ObjectLoopEnd(); }

}  // namespace

int32_t GetTaskForceLeader(int32_t obj) {
  if (!InTable(obj) || gObjects[obj].taskForceId == 0) return 0;
  const int32_t leader = gObjects[obj].taskForceLeader;
  return InTable(leader) ? leader : 0;
}

void PropagateGroupNumber(int32_t obj) {
  if (!InTable(obj) || gObjects[obj].taskForceId == 0) return;
  int32_t m = gObjects[obj].selectionMark;
  // A member's mark of 1027 becomes 3 here, so the leader stores 3 and the others 1027 again.
  if (m >= MEMBER_MARK) m -= MEMBER_MARK;
  int32_t member = gObjects[obj].taskForceLeader;
  for (int32_t steps = 0; InTable(member) && steps < ObjectLoopEnd(); ++steps) {
    ObjectRecord& o = gObjects[member];
    o.selectionMark = (m < 1 || o.packageRole == ROLE_LEADER) ? m : m + MEMBER_MARK;
    member = o.taskForceNext;
    // 0 ends the chain (slot 0 is never a member after the leader).
    if (member == 0) break;
  }
}
