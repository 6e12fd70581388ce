/*
 * Turns package records into live units: each member entry is created on a ring around a point,
 * then linked by its role to a leader, a transport or a host object. SpawnPackage and
 * ExpandPackageObject both fill a SpawnRun and walk the entries, and SpawnUnit makes one unit.
 * Entry order matters, because a member attaches to the last leader made before it. Nested
 * packages come back into SpawnPackage, with the host id passed through a global that is read once
 * and cleared. ResolvePackageMemberTypes has to run first, since SpawnPackage refuses a package
 * not marked valid.
 */
#include "packages.h"

#include <cmath>
#include <cstring>

#include "net/net_services.h"
#include "platform/angles.h"
#include "task_forces.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/orders/order_codes.h"
#include "world/transports.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_groups.h"

int32_t gPackageValid[PACKAGE_SLOTS];
int32_t gPackageSpawnCount[PACKAGE_SLOTS];
int32_t gSpawnFirstObject;
int32_t gSpawnLeader;
int32_t gSpawnNested;
uint32_t gSpawnLodgeParent;
uint32_t gSpawnIdHandover;
int32_t gSpawnHeadingHandover;
int32_t gNextTaskForceNumber = 1;

namespace {

constexpr int32_t MEMBER_SPACING = 128;
// Ring places alternate sides and spread outward: with heading 0, k = 0, 1, 2, 3 give the angles
// 0, 320, -640 and 960.
constexpr int32_t RING_STEP = 320;
constexpr int32_t KIND_SUPPLY = RESOURCE_SUPPLY;
constexpr int32_t ORDER_SUPPLY_RUN = 3;       // a supply package member with this order waits loaded
constexpr int32_t ORDER_ASSIGN_LODGMENT = 32;  // the leader stays inside its lodgment
constexpr int32_t ORDER_STAND_GUARD = 1;
constexpr int32_t ORDER_PROTECT_OTHERS = 6;
constexpr uint8_t STATE_LOADED_SUPPLY = 5;
// These three are values of a package member's carrier field. An object's carrier field is another
// matter: there a positive value is the host's index plus one, and CARRIER_AWAITED is a value of
// that field.
constexpr int32_t CARRIER_GROUND = 0;
constexpr int32_t CARRIER_PLANE = 1;
constexpr int32_t CARRIER_HELICOPTER = 2;
constexpr int32_t CARRIER_AWAITED = -2;  // boards the object named by carrierId later
constexpr float PROTECTOR_SPEED_FACTOR = 1.25f;
// Standing behaviours, behaviour index + 1.
constexpr int32_t STAND_WAIT_AND_DEFEND = WAIT_AND_DEFEND + 1;
constexpr int32_t STAND_PLANE_PATROL = PLANE_PATROL + 1;
constexpr int32_t STAND_HELI_PATROL = HELI_PATROL + 1;

// Zero marks the next spawn as the outermost one, which alone reports its first object and leader.
// SpawnPackage has no return between raising and lowering it; a new early exit there would have to
// keep the balance.
int32_t gSpawnDepth = 0;

// Slot 0 passes this test while -1 fails it, so a caller for whom 0 means "none", as with a
// transport, has to test for 0 as well.
bool InTable(int32_t slot) { return slot >= 0 && slot < ObjectLoopEnd(); }
bool IsPackageNumber(int32_t p) { return p >= PACKAGE_RESERVED && p < gPackageCount && p < PACKAGE_SLOTS; }
bool IsNested(int32_t role) { return role == PACKAGE_ROLE_PCKCHILD || role == PACKAGE_ROLE_PCKLODGE; }

struct Point {
  int32_t x, y;
};

// The k-th unit's angle: H + 320k for odd k, H - 320k for even k.
int32_t RingAngle(int32_t h, int32_t k) { return k % 2 != 0 ? h + RING_STEP * k : h - RING_STEP * k; }

// The sine is subtracted because map y runs against the angle's direction. The result is cut to
// whole units, and the shared current angle stays changed, so read it before calling this.
Point Out(float x, float y, int32_t angle, float r) {
  SetCurrentAngle(angle);
  return {static_cast<int32_t>(x + std::cos(gCurrentAngleRadians) * r),
          static_cast<int32_t>(y - std::sin(gCurrentAngleRadians) * r)};
}

// A member inside another object waits off the map doing nothing; host 0
// records no host id.
void ParkLodged(int32_t obj, uint32_t hostId) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  p.x = static_cast<float>(LODGED_MEMBER_X);
  p.y = static_cast<float>(LODGED_MEMBER_Y);
  o.behaviourHandler = HandlerIdOf(DO_NO_PROC);
  o.destinationX = o.destinationY = 0;
  o.targetX = o.targetY = 0;
  if (hostId != 0) p.lodgmentData = hostId;
}

// There is no flag for being lodged: the exact off-map point together with the idle handler is the
// mark ParkLodged leaves. Changing either of them makes the unit count as no longer lodged.
bool IsLodged(int32_t obj) {
  return InTable(obj) && gPlacements[obj].x == static_cast<float>(LODGED_MEMBER_X) &&
         gPlacements[obj].y == static_cast<float>(LODGED_MEMBER_Y) &&
         gObjects[obj].behaviourHandler == HandlerIdOf(DO_NO_PROC);
}

BehaviourHandlerId WaitingHandler(int32_t carrier) {
  if (carrier == CARRIER_PLANE) return HandlerIdOf(PLANE_WAITING);
  if (carrier == CARRIER_HELICOPTER) return HandlerIdOf(HELI_WAITING);
  return HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN);
}

// The result is a behaviour index plus one, so 0 can mean "no rule". The protect test comes second
// and overrides the guard test; a plane with the guard order and no protector role gets 0.
int32_t StandingBehaviour(const PackageMember& m) {
  int32_t standing = 0;
  if (m.carrier == CARRIER_GROUND && m.order == ORDER_STAND_GUARD) standing = STAND_WAIT_AND_DEFEND;
  if (m.order == ORDER_PROTECT_OTHERS || m.role == PACKAGE_ROLE_PROTECTOR) {
    standing = m.carrier == CARRIER_PLANE        ? STAND_PLANE_PATROL
               : m.carrier == CARRIER_HELICOPTER ? STAND_HELI_PATROL
                                                 : STAND_WAIT_AND_DEFEND;
  }
  return standing;
}

// What one spawn call carries from member to member.
struct SpawnRun {
  int32_t package;
  int32_t side;
  int32_t transport;   // slot, 0 none
  int32_t heading;     // H
  int32_t taskForce;   // id
  int32_t leader = -1;  // the last leader, -1 none yet
  bool leaderLodged = false;
  float leaderSpeed = 0.0f;
  uint32_t lodgeParent = 0;  // this call's pending host id
  bool outermost = false;
  bool networkModes = true;    // package id modes in a network game
  int32_t standingFrom = 0;    // a SUBORDINATE's standing behaviour to start from
};

// The first steps every created unit takes, whatever its role.
void SetUpUnit(SpawnRun& run, int32_t obj, const PackageMember& m, Point at) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  o.homeBehaviour = static_cast<uint8_t>(m.carrier == CARRIER_PLANE ? 1 : m.carrier == CARRIER_HELICOPTER ? 2 : 0);
  o.primaryCommand = m.order;
  o.holderSide = run.side;
  p.side = static_cast<uint8_t>(run.side);
  p.defaultBehaviour = o.homeBehaviour;
  if (gPackages[run.package].kind == KIND_SUPPLY && m.order == ORDER_SUPPLY_RUN) p.state = STATE_LOADED_SUPPLY;
  o.programCursor = 0;
  // Target, home and destination all start at the unit's own point, so none of them draws it
  // elsewhere.
  o.targetX = o.homeX = o.destinationX = at.x;
  o.targetY = o.homeY = o.destinationY = at.y;
  const int32_t t = GetTerrainTypeAt(at.x, at.y);
  const ResourceRecord& r = gResources[o.resourceIndex];
  // Medium 2 needs both a water tile and a unit whose ocean factor is not zero; a land unit
  // dropped on a stream keeps 0.
  o.medium = (t >= TERRAIN_OCEAN && t <= TERRAIN_STREAM && r.terrainFactors[TERRAIN_OCEAN] != 0.0f) ? 2 : 0;
}

// Clearing the whole field and copying one character less than its size leaves a closing zero even
// when the name is too long.
void TakeName(int32_t obj, const char* name) {
  std::memset(gObjects[obj].name, 0, sizeof gObjects[obj].name);
  std::strncpy(gObjects[obj].name, name, sizeof gObjects[obj].name - 1);
}

// The transport takes over the leader's place in the world: its lodgment data and its ride pass to
// the transport, and then the leader boards it. With no leader yet it is merely created, or parked
// if a host is pending. It keeps task force id 0 and is not appended to the chain.
void BecomeTransport(SpawnRun& run, int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.transportState = 1;
  o.packageIndex = 2;
  o.taskForceId = 0;
  if (!InTable(run.leader)) {
    if (run.lodgeParent != 0) ParkLodged(obj, run.lodgeParent);
    return;
  }
  ObjectRecord& l = gObjects[run.leader];
  gPlacements[obj].lodgmentData = gPlacements[run.leader].lodgmentData;
  gPlacements[run.leader].lodgmentData = 0;
  if (l.carrier == CARRIER_AWAITED) {
    o.carrier = CARRIER_AWAITED;
    o.carrierId = l.uniqueId;
    l.carrier = 0;
  } else if (l.carrier > 0) {
    const int32_t host = SlotFromIndexPlusOne(l.carrier);
    // The leader has to leave its old host before the transport takes that seat, since it boards
    // the transport itself a few lines below.
    RemovePassenger(run.leader);
    if (InTable(host)) AddPassenger(obj, host);
  }
  AddPassenger(run.leader, obj);
  // The leader's own SpawnUnit call may have set a standing behaviour already; as a passenger it
  // must not keep it.
  l.standingBehaviour = 0;
  if (run.lodgeParent != 0) ParkLodged(obj, run.lodgeParent);
}

// Links a unit that is neither a CHILD nor a TRANSPORT into the force. A PRIMARY becomes the
// leader that later members use; any other role needs a leader already made, or it keeps its own
// speed and stays out of the chain.
void JoinTaskForce(SpawnRun& run, int32_t obj, const PackageMember& m, const char* name) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  if (InTable(run.transport) && run.transport != 0) {
    AddPassenger(obj, run.transport);
    TakeName(obj, name);
  }
  if (m.role == PACKAGE_ROLE_PRIMARY) {
    run.leaderSpeed = o.speed;
  } else if (InTable(run.leader)) {
    float s = run.leaderSpeed;
    // Members copy the leader's speed so that the force stays together, but flying protectors get
    // a quarter more: a leader speed of 4 gives them 5.
    if (m.role == PACKAGE_ROLE_PROTECTOR && m.carrier != CARRIER_GROUND) s *= PROTECTOR_SPEED_FACTOR;
    o.speed = o.maxSpeed = o.baseSpeed = s;
  }
  if (m.role == PACKAGE_ROLE_CHILDLODGE && InTable(run.leader)) ParkLodged(obj, gObjects[run.leader].uniqueId);
  o.packageIndex = run.package;
  o.taskForceId = run.taskForce;
  o.packageRole = m.role;
  // The first unit to come through here takes the placeholder's id and heading, and clearing them
  // stops a second unit from getting the same id. The heading also goes into the run, so later
  // members are created facing that way and ringed around it.
  if (gSpawnIdHandover != 0) {
    o.uniqueId = p.uniqueId = gSpawnIdHandover;
    p.heading = static_cast<int16_t>(gSpawnHeadingHandover);
    p.desiredHeading = gSpawnHeadingHandover;
    run.heading = gSpawnHeadingHandover;
    gSpawnIdHandover = 0;
    gSpawnHeadingHandover = 0;
  }
  if (m.role == PACKAGE_ROLE_PRIMARY) {
    run.leader = obj;
    run.leaderLodged = false;
    o.taskForceLeader = obj;
    o.taskForceNext = 0;
    p.lodgmentData = 0;
    if (run.outermost) gSpawnLeader = obj;
    // A leader assigned to a lodgment is held by the idle handler where it was created. This case
    // comes before the pending host, so such a leader is not moved to the off-map point.
    if (m.order == ORDER_ASSIGN_LODGMENT) {
      o.transportState = 4;
      o.primaryCommand = ORDER_MOVE;
      o.behaviourHandler = HandlerIdOf(DO_NO_PROC);
    } else if (run.lodgeParent != 0) {
      ParkLodged(obj, run.lodgeParent);
      run.leaderLodged = true;
    }
    return;
  }
  if (!InTable(run.leader)) return;
  o.taskForceLeader = run.leader;
  AppendTaskForceMember(run.leader, obj);
  // The position test is needed besides the flag, because a placeholder used as leader may have
  // been lodged before this run began. Host 0 leaves a host id recorded earlier, as for
  // CHILDLODGE, untouched.
  if (run.leaderLodged || IsLodged(run.leader)) ParkLodged(obj, 0);
}

// A PCKCHILD package rides in the current leader, while a PCKLODGE package is parked with the
// leader as its host. The number found by name is not checked here, since SpawnPackage rejects one
// that is not a package.
void SpawnNested(SpawnRun& run, const PackageMember& m, const char* name, Point at) {
  const int32_t sub = FindPackageByName(name);
  const int32_t savedNested = gSpawnNested;
  gSpawnNested = 1;
  if (m.role == PACKAGE_ROLE_PCKCHILD) {
    SpawnPackage(sub, at.x, at.y, run.side, InTable(run.leader) ? run.leader : 0);
  } else {
    gSpawnLodgeParent = InTable(run.leader) ? gObjects[run.leader].uniqueId : 0;
    SpawnPackage(sub, at.x, at.y, run.side, 0);
    // SpawnPackage clears this when it starts, but it can return before that for an invalid
    // package or at the nesting limit; an id left behind would lodge the next unrelated spawn.
    gSpawnLodgeParent = 0;
  }
  gSpawnNested = savedNested;
}

// One unit of a member entry; the slot created, 0 none.
int32_t SpawnUnit(SpawnRun& run, const PackageMember& m, const char* name, Point at, bool firstOfEntry) {
  const int32_t resource = m.type;
  if (resource <= 0 || resource >= gResourceCount) return 0;
  if (gNetMode != 0 && run.networkModes) {
    // Sides other than 1 and 2 leave the creation mode as it was.
    if (run.side == 1) gCreateMode = CREATE_PACKAGE;
    else if (run.side == 2) gCreateMode = CREATE_REMOTE_PACKAGE;
  }
  const int32_t obj = CreateObject(resource, at.x, at.y, run.heading, WaitingHandler(m.carrier), 0, run.side);
  if (obj <= 0) return 0;
  SetUpUnit(run, obj, m, at);
  // The first unit made is reported, but the first unit of a TRANSPORT entry replaces it, since
  // the others ride in that one.
  if (run.outermost && (gSpawnFirstObject == 0 || (m.role == PACKAGE_ROLE_TRANSPORT && firstOfEntry)))
    gSpawnFirstObject = obj;
  ObjectRecord& o = gObjects[obj];
  if (m.role == PACKAGE_ROLE_CHILD) {
    o.packageIndex = 2;
    o.taskForceId = o.packageRole = o.taskForceLeader = 0;
    if (InTable(run.leader)) AddPassenger(obj, run.leader);
    TakeName(obj, name);
  } else if (m.role == PACKAGE_ROLE_TRANSPORT) {
    BecomeTransport(run, obj);
  } else {
    JoinTaskForce(run, obj, m, name);
  }
  if (m.role != PACKAGE_ROLE_TRANSPORT) {
    // A member without a rule of its own gets 0, except a SUBORDINATE, which inherits what the run
    // supplies. ExpandPackageObject supplies the placeholder's standing behaviour; SpawnPackage
    // leaves it at 0.
    const int32_t from = m.role == PACKAGE_ROLE_SUBORDINATE ? run.standingFrom : 0;
    const int32_t rule = StandingBehaviour(m);
    o.standingBehaviour = rule != 0 ? rule : from;
  }
  o.velocityX = o.velocityY = 0.0f;
  return obj;
}

}  // namespace

void SpawnPackage(int32_t p, int32_t x, int32_t y, int32_t side, int32_t transport) {
  if (!IsPackageNumber(p) || gPackageValid[p] == 0) return;
  // A package that names itself as a nested package (directly or through
  // others) stops at the nesting limit instead of recursing without end.
  if (gSpawnDepth >= PACKAGE_NESTING_LIMIT) return;
  if (side == 1) ++gPackageSpawnCount[p];
  SpawnRun run;
  run.package = p;
  run.side = side;
  run.transport = transport;
  run.heading = 0;
  run.taskForce = NextTaskForceId();
  run.outermost = gSpawnDepth == 0;
  // The host id is taken and cleared at once, so that packages nested inside this one do not
  // inherit it.
  run.lodgeParent = gSpawnLodgeParent;
  gSpawnLodgeParent = 0;
  if (run.outermost) gSpawnFirstObject = gSpawnLeader = 0;
  ++gSpawnDepth;
  const PackageRecord& pk = gPackages[p];
  // In the editor the first entry alone is created, with its full count.
  const int32_t entries = gEditorMode != 0 ? (pk.memberCount > 0 ? 1 : 0) : pk.memberCount;
  int32_t k = 0;
  for (int32_t e = 0; e < entries && e < PACKAGE_MEMBERS; ++e) {
    const PackageMember m = pk.members[e];
    char name[PACKAGE_MEMBER_NAME_SIZE];
    std::memcpy(name, pk.memberNames[e], sizeof name);
    name[sizeof name - 1] = '\0';
    // The ring place k runs on across entries and also counts nested packages, so two entries do
    // not start on the same spot.
    for (int32_t c = 0; c < m.count; ++c, ++k) {
      const Point at = Out(static_cast<float>(x), static_cast<float>(y), RingAngle(run.heading, k), MEMBER_SPACING);
      if (IsNested(m.role))
        SpawnNested(run, m, name, at);
      else
        SpawnUnit(run, m, name, at, c == 0);
    }
  }
  --gSpawnDepth;
}

// A placeholder of the leader's own type becomes the leader and gets the remaining members; one of
// another type is replaced by a full spawn and removed. A nonzero task force id means it was
// expanded before, so a second call does nothing.
int32_t ExpandPackageObject(int32_t obj) {
  if (!InTable(obj) || gObjects[obj].resourceIndex < 0) return 1;
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& op = gPlacements[obj];
  const int32_t p = o.packageIndex;
  if (!IsPackageNumber(p) || o.taskForceId != 0 || gPackages[p].memberCount < 1) return 1;
  const PackageRecord& pk = gPackages[p];
  const int32_t id = NextTaskForceId();
  o.primaryCommand = pk.members[0].order;
  o.taskForceId = id;
  o.packageRole = PACKAGE_ROLE_PRIMARY;
  o.taskForceLeader = obj;
  o.taskForceNext = 0;
  const int32_t side = op.side;
  if (pk.members[0].type != o.resourceIndex) {
    // The placeholder only marks the place: the package's own units take it,
    // the leader with the placeholder's id and heading.
    gSpawnIdHandover = o.uniqueId;
    gSpawnHeadingHandover = op.heading;
    SpawnPackage(p, static_cast<int32_t>(op.x), static_cast<int32_t>(op.y), side, 0);
    // An invalid package returns from SpawnPackage without using these, and they must not reach a
    // later spawn.
    gSpawnIdHandover = 0;
    gSpawnHeadingHandover = 0;
    const int32_t first = gSpawnFirstObject;
    if (first > 0 && InTable(first) && first != obj) {
      ObjectRecord& f = gObjects[first];
      PlacementRecord& fp = gPlacements[first];
      // Ring place 0 lies 128 away from the given point, so the replacement is moved back onto the
      // placeholder's exact position.
      fp.x = op.x;
      fp.y = op.y;
      fp.heading = op.heading;
      fp.desiredHeading = op.heading;
      if (o.carrier == CARRIER_AWAITED) {
        f.carrier = CARRIER_AWAITED;
        f.carrierId = o.uniqueId;
      } else if (o.carrier > 0) {
        const int32_t host = SlotFromIndexPlusOne(o.carrier);
        if (InTable(host)) AddPassenger(first, host);
        f.onDeck = o.onDeck;
      }
      fp.lodgmentData = op.lodgmentData;
    }
    RemovePassenger(obj);
    // The id has been handed on, so the placeholder gives it up before it is killed and two
    // objects do not share it.
    o.uniqueId = op.uniqueId = 0;
    KillObject(obj);
    return 1;
  }
  if (pk.kind == KIND_SUPPLY && o.primaryCommand == ORDER_SUPPLY_RUN) op.state = STATE_LOADED_SUPPLY;
  // The other branch is counted inside SpawnPackage. Here an invalid package is still expanded,
  // though not counted, and SpawnUnit skips members whose type was not resolved.
  if (gPackageValid[p] != 0 && side == 1) ++gPackageSpawnCount[p];
  SpawnRun run;
  run.package = p;
  run.side = side;
  run.transport = 0;
  run.heading = op.heading;
  run.taskForce = id;
  run.leader = obj;
  run.leaderSpeed = o.speed;
  run.networkModes = false;
  run.standingFrom = o.standingBehaviour;
  // The members stand on a ring around a point 128 behind the leader.
  SetCurrentAngle(op.heading);
  const float bx = op.x - std::cos(gCurrentAngleRadians) * MEMBER_SPACING;
  const float by = op.y + std::sin(gCurrentAngleRadians) * MEMBER_SPACING;
  // Place 0 on this ring is the leader's own position: with heading 0 and the leader at (1000,
  // 1000), the centre is (872, 1000) and k = 0 leads back to (1000, 1000). Counting from 1 keeps
  // members off it.
  int32_t k = 1;
  for (int32_t e = 1; e < pk.memberCount && e < PACKAGE_MEMBERS; ++e) {
    const PackageMember m = pk.members[e];
    char name[PACKAGE_MEMBER_NAME_SIZE];
    std::memcpy(name, pk.memberNames[e], sizeof name);
    name[sizeof name - 1] = '\0';
    for (int32_t c = 0; c < m.count; ++c) {
      if (IsNested(m.role)) {
        // A nested package is centred on the leader's point and uses up no place on this ring.
        SpawnNested(run, m, name, {static_cast<int32_t>(op.x), static_cast<int32_t>(op.y)});
        continue;
      }
      const Point at = Out(bx, by, RingAngle(run.heading, k), MEMBER_SPACING);
      ++k;
      gCreateMode = CREATE_ORDINARY;
      const int32_t u = SpawnUnit(run, m, name, at, c == 0);
      if (u <= 0) continue;
      // Members of a carried placeholder ride where it rides.
      if (o.carrier == CARRIER_AWAITED) {
        gObjects[u].carrier = CARRIER_AWAITED;
        gObjects[u].carrierId = o.carrierId;
      } else if (o.carrier > 0 && m.role != PACKAGE_ROLE_CHILD) {
        // A CHILD is left out above because SpawnUnit has already put it aboard the leader.
        const int32_t host = SlotFromIndexPlusOne(o.carrier);
        if (InTable(host)) AddPassenger(u, host);
      }
    }
  }
  return 1;
}

void SpawnPackageNetworked(int32_t p, int32_t x, int32_t y, int32_t side, int32_t transport) {
  ClearPackageIdList();
  SpawnPackage(p, x, y, side, transport);
  // The message goes out before the second clear, while the list still holds what this spawn left
  // there. Other sides send nothing, so a spawn made for a peer is not reported back.
  if (gNetMode != 0 && side == 1) SendPackageSpawnedMessage(p, x, y, transport);
  ClearPackageIdList();
}

// Counters and validity are reset for all slots, including those past the mission's package count,
// so nothing carries over from the mission before.
void ResolvePackageMemberTypes() {
  for (int32_t p = 0; p < PACKAGE_SLOTS; ++p) {
    gPackageSpawnCount[p] = 0;
    gPackageValid[p] = 0;
    if (p < PACKAGE_RESERVED || p >= gPackageCount) continue;
    PackageRecord& pk = gPackages[p];
    bool valid = pk.memberCount > 0;
    for (int32_t e = 0; e < pk.memberCount && e < PACKAGE_MEMBERS; ++e) {
      PackageMember& m = pk.members[e];
      // Nested entries name packages rather than resources; whether those are valid is tested when
      // they are spawned.
      if (IsNested(m.role)) continue;
      char name[PACKAGE_MEMBER_NAME_SIZE];
      std::memcpy(name, pk.memberNames[e], sizeof name);
      name[sizeof name - 1] = '\0';
      m.type = FindResourceByName(name);
      // One unusable name makes the whole package invalid, but the loop goes on so that the other
      // members still get their types.
      if (m.type <= 0 || HasSpriteAnimation(name) == 0) valid = false;
    }
    gPackageValid[p] = valid ? 1 : 0;
  }
}
