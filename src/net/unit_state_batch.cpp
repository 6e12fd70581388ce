// The unit-state batches. The server gathers, every tenth tick, the units
// that keep station with a leader (a cyclic scan that considers each object
// once per cycle) and sends them in one batch; a client takes the server's
// state for those of its copies that have left station-keeping and steps
// them through the ticks the batch spent on the way.
//
// The objects of no player (the mission's own units, its opponent among
// them) have no owner machine to report them, and each machine simulating
// its own copy parts from the others for good: the server is their owner.
// Its scan also gathers each of them whose place, heading or behaviour
// changed since it last went out (and each again after a while, a batch
// being unreliable), and a client takes the server's state for its copy
// however it stands, however late the batch, stepping it through the ticks
// since.
#include "net/unit_state_batch.h"

#include <cmath>
#include <cstring>

#include "net/display_pose.h"
#include "net/net_events.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "net/unit_places.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/objects/object_motion.h"
#include "world/objects/objects.h"
#include "world/objects/object_slots.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_groups.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

UnitStateRecord gUnitStateBatch[UNIT_STATE_BATCH_MAX];
int32_t gUnitStateCount;
int32_t gUnitStateNext;
int32_t gOwnerlessStateNext;

namespace {

constexpr int32_t kPlayerRangeStart = 256;  // dynamic objects in the players' slot range
constexpr int32_t kArmorSiloLauncher = 33;
constexpr float kFarOutside = 1.0e6f;

// The scan's memory of what went out of each ownerless unit: its id, a
// digest of its state and the tick it was sent.
struct SentState {
  uint32_t id;
  uint32_t digest;
  int32_t tick;
};
SentState sSent[OBJECT_SLOTS];
// The station keepers queued in the batch (the rate bounds them; never more
// than the records queued), and whether the ownerless units' scan found the
// batch full this tick.
int32_t sKeeperCount;
bool sOwnerlessFull;

bool IsSide12(int32_t obj) {
  uint8_t side = gPlacements[obj].side;
  return side == SIDE_LOCAL || side == SIDE_OTHER;
}

const ResourceRecord* ResourceOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr;
}

bool IsLargeMissile(int32_t obj) {
  const ResourceRecord* r = ResourceOf(obj);
  return r != nullptr && r->type == RESOURCE_LARGEMISSILE;
}

// Milliseconds since the unit's last network activity (the clock wraps).
int32_t SinceActivity(int32_t obj) {
  return static_cast<int32_t>(NetNow() - static_cast<uint32_t>(gObjects[obj].stateSentTime));
}

uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}
float BitsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

int32_t Halves(int32_t high, int32_t low) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}
int32_t HighHalf(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }
int32_t LowHalf(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int32_t ByteAt(int32_t v, int32_t shift) { return static_cast<int32_t>((static_cast<uint32_t>(v) >> shift) & 0xFFu); }

// A handler travels as its table index in a byte; 255 names none.
int32_t HandlerByte(BehaviourHandlerId h) {
  int32_t index = h == HANDLER_NONE ? -1 : FindHandlerIndex(h);
  return index < 0 || index > 254 ? UNIT_STATE_NO_HANDLER : index;
}
BehaviourHandlerId HandlerOfByte(int32_t index) {
  return index == UNIT_STATE_NO_HANDLER ? HANDLER_NONE : HandlerFromSavedIndex(index);
}

bool IsAircraftUnit(int32_t obj) { return gObjects[obj].homeBehaviour == 1 || gObjects[obj].homeBehaviour == 2; }

// An aircraft of no player: the server sends its state, and a client takes
// it, on the ground, in the take-off, the flight and the landing alike. A
// player's aircraft taking off or landing is left to its own copy: its
// owner's orders and runway reservations reach every machine and drive the
// steps a record does not carry (the landing's leg, the runway held, the
// behaviour program). The mission's own aircraft have no owner machine; the
// server's order to take off may come hundreds of ticks late under loss, and
// a copy's own world may land it meanwhile: left out, a parked copy would
// never follow the server's into the air, nor a flying one come down with it.
bool IsOwnerlessAircraft(int32_t obj) { return IsAircraftUnit(obj) && IsOwnerlessUnit(obj); }

// The handlers a record never overrides: those that take the unit off the
// ground it keeps (carriers, silos, build sites, supply runs, station-keeping
// itself) and those that end it; an aircraft's taxi and parking, but for
// the ownerless aircraft's.
bool KeepsOwnState(int32_t obj) {
  static constexpr int32_t kKept[] = {
      MOVE_FROM_PARENT, MOVE_WITH_PARENT, COAST_ALONG_HEADING, OPEN_SILO_AND_FIRE,
      TRAVEL_TO_BUILD_SITE, LAUNCH_SUPPLY_RUN, EXPLODE_ON_DEATH, BURN_WRECK, ANIMATE_DESTROYED_WRECK,
  };
  for (int32_t slot : kKept)
    if (RunsBehaviour(obj, slot)) return true;
  if (RunsBehaviour(obj, PLANE_WAITING) && !IsOwnerlessAircraft(obj)) return true;
  return IsEndingObject(obj);
}

bool TakesRecord(int32_t u) {
  const ObjectRecord& o = gObjects[u];
  if (!(u >= kPlayerRangeStart || IsLargeMissile(u) || IsOwnerlessUnit(u))) return false;
  const bool ownAircraftState = !IsOwnerlessAircraft(u);
  if (ownAircraftState && (IsAircraftBusy(u) != 0 || IsAircraftLaunching(u))) return false;
  if (o.animationTimer != 0 || !IsSide12(u) || o.behaviourHandler == HANDLER_NONE) return false;
  // The server sends no aircraft that rides its carrier: its record says
  // the server's copy has left the deck (ApplyRecord lifts this one off).
  if (o.carrier != 0 && ownAircraftState) return false;
  // The server's word of an ownerless unit is the only one: a peer's order
  // or shot reached the server too, whose later states carry it.
  if (!IsOwnerlessUnit(u) && SinceActivity(u) <= UNIT_STATE_APPLY_GAP_MS) return false;
  return !KeepsOwnState(u);
}

// What a peer's record may carry: finite positions on or near the map, and
// a handler that is defined and does not end the unit.
bool IsSaneRecord(const UnitStateRecord& r) {
  float x = BitsFloat(r.xBits), y = BitsFloat(r.yBits), speed = BitsFloat(r.speedBits);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(speed)) return false;
  if (std::fabs(x) >= kFarOutside || std::fabs(y) >= kFarOutside || std::fabs(speed) >= kFarOutside) return false;
  int32_t handler = ByteAt(r.phaseHandlers, 8);
  if (handler == UNIT_STATE_NO_HANDLER || handler >= BEHAVIOUR_FILLED_SLOTS) return false;
  BehaviourHandlerId h = GetHandler(handler);
  if (h == HANDLER_END || h == HANDLER_COUNT_DOWN_THEN_KILL || h == HANDLER_RUN_PARTICLE_SCRIPT ||
      h == HANDLER_STOP_AND_KILL_OUT_OF_VIEW)
    return false;
  // The detour state is one of its three values (none, toward larger angles,
  // toward smaller ones).
  return ByteAt(r.detourPath, 8) <= 2;
}

void ApplyRecord(int32_t u, const UnitStateRecord& r) {
  ObjectRecord& o = gObjects[u];
  PlacementRecord& p = gPlacements[u];
  // Off the deck, as its take-off leaves it.
  if (o.carrier != 0 && IsOwnerlessAircraft(u)) o.carrier = 0;
  // An ownerless unit's record is no activity of its own: the next record,
  // however soon, is the server's later state and is taken too.
  if (!IsOwnerlessUnit(u)) o.stateSentTime = static_cast<int32_t>(NetNow());
  p.x = BitsFloat(r.xBits);
  p.y = BitsFloat(r.yBits);
  o.speed = BitsFloat(r.speedBits);
  p.desiredHeading = r.desiredHeading;
  p.heading = static_cast<int16_t>(HighHalf(r.headingAltitude));
  p.altitude = static_cast<int16_t>(LowHalf(r.headingAltitude));
  o.phaseCounter = HighHalf(r.phaseHandlers);
  o.behaviourHandler = HandlerOfByte(ByteAt(r.phaseHandlers, 8));
  o.savedHandler = HandlerOfByte(ByteAt(r.phaseHandlers, 0));
  o.detourTicks = HighHalf(r.detourPath);
  o.detourState = ByteAt(r.detourPath, 8);
  if (r.detourPath & UNIT_STATE_FOLLOWS_PATH) {
    o.nextWaypointX = HighHalf(r.pointWord);
    o.nextWaypointY = LowHalf(r.pointWord);
  } else if (r.detourPath & UNIT_STATE_ANCHOR_POINT) {
    o.anchorX = HighHalf(r.pointWord);
    o.anchorY = LowHalf(r.pointWord);
  }
  o.engageTicks = HighHalf(r.counters);
  o.pathAllowance = LowHalf(r.counters);
  if (r.targetId == 0) {
    o.target = -1;
  } else {
    // A target this machine does not hold, or one already dying, leaves the
    // unit's own target as it was.
    int32_t t = FindObjectByUniqueId(r.targetId);
    if (t >= 1 && IsValidSlot(t) && IsLiveObject(t) && gPlacements[t].side != SIDE_NEUTRAL) o.target = t;
  }
}

bool IsStillTheUnit(int32_t u, uint32_t id) {
  return IsValidSlot(u) && IsLiveObject(u) && gObjects[u].uniqueId == id && !IsEndingObject(u);
}

// One missed tick of the unit: its behaviour, then its motion, as the world
// tick would have run them. False when the unit is gone or ending: its
// catch-up stops there.
bool StepMissedTick(int32_t u) {
  ObjectRecord& o = gObjects[u];
  uint32_t id = o.uniqueId;
  int32_t r = 1;
  bool acts = (o.carrier == 0 || IsAircraftLaunching(u) || RunsBehaviour(u, MOVE_FROM_PARENT)) &&
              o.behaviourHandler != HANDLER_NONE;
  if (acts && (gPlacements[u].side == SIDE_NEUTRAL || o.handlerHold == 0))
    r = FollowFormation(u) ? 1 : RunBehaviourHandler(o.behaviourHandler, u);
  if (r < 0 || !IsStillTheUnit(u, id)) return false;
  const ResourceRecord* res = ResourceOf(u);
  if (u < gLodgmentCount || o.carrier != 0 || res == nullptr || res->armor == kArmorSiloLauncher) return true;
  if (!IsAircraftUnit(u)) {
    gTerrainMover = u;
    AvoidObstacle(u);
    gTerrainMover = 0;
  }
  bool groundMode = MovesInGroundMode(u);
  if (groundMode) SetGroundUnitTerrainMode(1);
  MoveObject(u);
  if (groundMode) SetGroundUnitTerrainMode(0);
  if (!IsStillTheUnit(u, id)) return false;
  SyncObjectDisplayPose(u);
  return true;
}

// What the server's scan compares to know an ownerless unit moved on: its
// place, heading, altitude and behaviour (counters that tick in place are
// left out, so a unit standing still goes out once).
uint32_t StateDigest(const UnitStateRecord& r) {
  uint32_t h = 2166136261u;
  for (uint32_t w : {r.xBits, r.yBits, static_cast<uint32_t>(r.headingAltitude),
                     static_cast<uint32_t>(r.phaseHandlers) & 0xFFFFu, static_cast<uint32_t>(r.desiredHeading)})
    h = (h ^ w) * 16777619u;
  return h;
}

// The server's scan takes an ownerless unit when it moved on since it last
// went out, or when that was long ago.
bool OwnerlessStateDue(int32_t i, const UnitStateRecord& r) {
  const SentState& s = sSent[i];
  if (s.id != r.uniqueId || gTickCount < s.tick || gTickCount - s.tick >= UNIT_STATE_REFRESH_TICKS) return true;
  return s.digest != StateDigest(r);
}

// A unit's catch-up after its record: every missed tick of the batch's way.
void CatchUp(int32_t u, int32_t tick) {
  for (int32_t step = tick; step < gTickCount - 1; ++step)
    if (!StepMissedTick(u)) break;
}

}  // namespace

bool IsOwnerlessUnit(int32_t obj) {
  if (!IsLiveObject(obj) || gNetGameActive == 0) return false;
  const ObjectRecord& o = gObjects[obj];
  return o.ownerPlayer == 0 && o.uniqueId != 0 && o.maxSpeed > 0.0f && IsLandSeaOrAirUnit(obj) != 0;
}

void WriteUnitStateRecord(uint8_t* b, const UnitStateRecord& r) {
  NetPut(b, 0, r.uniqueId);
  NetPut(b, 4, r.xBits);
  NetPut(b, 8, r.yBits);
  NetPut(b, 12, r.speedBits);
  NetPutI(b, 16, r.desiredHeading);
  NetPutI(b, 20, r.headingAltitude);
  NetPutI(b, 24, r.phaseHandlers);
  NetPutI(b, 28, r.detourPath);
  NetPutI(b, 32, r.pointWord);
  NetPutI(b, 36, r.counters);
  NetPut(b, 40, r.targetId);
}

UnitStateRecord ReadUnitStateRecord(const uint8_t* b) {
  UnitStateRecord r;
  r.uniqueId = NetGetU32(b, 0);
  r.xBits = NetGetU32(b, 4);
  r.yBits = NetGetU32(b, 8);
  r.speedBits = NetGetU32(b, 12);
  r.desiredHeading = NetGet(b, 16);
  r.headingAltitude = NetGet(b, 20);
  r.phaseHandlers = NetGet(b, 24);
  r.detourPath = NetGet(b, 28);
  r.pointWord = NetGet(b, 32);
  r.counters = NetGet(b, 36);
  r.targetId = NetGetU32(b, 40);
  return r;
}

void PackUnitState(UnitStateRecord* r, int32_t obj) {
  if (r == nullptr || !IsValidSlot(obj)) return;
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  r->uniqueId = o.uniqueId;
  r->xBits = FloatBits(p.x);
  r->yBits = FloatBits(p.y);
  r->speedBits = FloatBits(o.speed);
  r->desiredHeading = p.desiredHeading;
  r->headingAltitude = Halves(p.heading, p.altitude);
  r->phaseHandlers = Halves(o.phaseCounter, HandlerByte(o.behaviourHandler) << 8 | HandlerByte(o.savedHandler));
  bool followsPath = RunsBehaviour(obj, FOLLOW_PATH_BEHAVIOUR);
  int32_t flags = followsPath ? UNIT_STATE_FOLLOWS_PATH : UNIT_STATE_ANCHOR_POINT;
  r->detourPath = Halves(o.detourTicks, (o.detourState & 0xFF) << 8 | flags);
  r->pointWord = followsPath ? Halves(o.nextWaypointX, o.nextWaypointY) : Halves(o.anchorX, o.anchorY);
  r->counters = Halves(o.engageTicks, o.pathAllowance);
  r->targetId = o.target >= 1 && IsValidSlot(o.target) ? gObjects[o.target].uniqueId : 0;
}

void ResetUnitStateCursor() {
  gUnitStateCount = 0;
  sKeeperCount = 0;
}

namespace {

// An ownerless unit in the server's scan: its own cycle, and the whole batch
// to fill (nothing else tells the clients of them, and a state not sent by
// the last tenth tick before the world stands is never sent).
void QueueOwnerlessState(int32_t i) {
  if (i < gOwnerlessStateNext) return;
  if (gUnitStateCount >= UNIT_STATE_BATCH_MAX) {
    sOwnerlessFull = true;
    return;
  }
  gOwnerlessStateNext = i + 1;
  if (gPlacements[i].graphicWord == GRAPHIC_FREE || !IsSide12(i)) return;
  // Every state but riding a carrier (the copies follow their carrier
  // there): an aircraft's take-off and landing too.
  if (gObjects[i].carrier != 0) return;
  UnitStateRecord& r = gUnitStateBatch[gUnitStateCount];
  PackUnitState(&r, i);
  if (!OwnerlessStateDue(i, r)) return;
  sSent[i] = SentState{r.uniqueId, StateDigest(r), gTickCount};
  ++gUnitStateCount;
}

}  // namespace

void QueueUnitState(int32_t i) {
  if (gNetMode != 1) return;
  if (gUnitStateCount == 0) sKeeperCount = 0;
  if (IsOwnerlessUnit(i)) {
    QueueOwnerlessState(i);
    return;
  }
  if (i < gUnitStateNext) return;
  int32_t rate = gUnitStateRate < UNIT_STATE_BATCH_MAX ? gUnitStateRate : UNIT_STATE_BATCH_MAX;
  if (sKeeperCount >= rate || gUnitStateCount >= UNIT_STATE_BATCH_MAX) return;
  gUnitStateNext = i + 1;
  if (!IsValidSlot(i) || gPlacements[i].graphicWord == GRAPHIC_FREE || gObjects[i].resourceIndex == -1) return;
  ObjectRecord& o = gObjects[i];
  if (o.uniqueId == 0 || !(o.maxSpeed > 0.0f)) return;
  if (SinceActivity(i) < UNIT_STATE_SEND_GAP_MS) return;
  bool missile = IsLargeMissile(i);
  if (!(i >= kPlayerRangeStart || missile) || !IsSide12(i)) return;
  if (!missile && IsLandSeaOrAirUnit(i) == 0) return;
  if (IsAircraftBusy(i) != 0 || IsAircraftLaunching(i) || o.carrier != 0) return;
  if (!RunsBehaviour(i, MOVE_WITH_PARENT)) return;
  o.stateSentTime = static_cast<int32_t>(NetNow());
  PackUnitState(&gUnitStateBatch[gUnitStateCount], i);
  ++gUnitStateCount;
  ++sKeeperCount;
}

void SendUnitStateBatch() {
  if (gNetMode != 1) return;
  // A scan of the ownerless units that found room for all it took went
  // over every object: the next starts at the first.
  if (!sOwnerlessFull) gOwnerlessStateNext = 0;
  sOwnerlessFull = false;
  // A tenth tick with no station keeper to send ends their cycle: the next
  // starts at the first object.
  if (sKeeperCount < 1) gUnitStateNext = 0;
  sKeeperCount = 0;
  if (gUnitStateCount < 1) {
    gUnitStateCount = 0;
    return;
  }
  int32_t n = gUnitStateCount < UNIT_STATE_BATCH_MAX ? gUnitStateCount : UNIT_STATE_BATCH_MAX;
  int32_t size = UNIT_STATE_BATCH_HEADER + UNIT_STATE_RECORD_SIZE * n;
  BeginNetMessage(MSG_STATE_BATCH, 4 + UNIT_STATE_RECORD_SIZE * n, size);
  NetPutI(gNetMessage, NET_HEADER_SIZE, n);
  for (int32_t k = 0; k < n; ++k)
    WriteUnitStateRecord(gNetMessage + UNIT_STATE_BATCH_HEADER + UNIT_STATE_RECORD_SIZE * k, gUnitStateBatch[k]);
  gUnitStateCount = 0;
  SendNetMessage(gNetMessage, size);
}

int32_t ApplyUnitStateBatch(const uint8_t* m, int32_t size) {
  if (m == nullptr || size < UNIT_STATE_BATCH_HEADER) return 0;
  int32_t tick = NetGet(m, NH_TICK);
  int32_t n = NetGet(m, NET_HEADER_SIZE);
  // The age in signed arithmetic: early in a game the tick less the age
  // would go below zero. An old batch still holds the ownerless units'
  // states, the only word of them there is.
  const int64_t age = static_cast<int64_t>(gTickCount) - static_cast<int64_t>(tick);
  if (age >= UNIT_STATE_OWNERLESS_MAX_AGE) return 0;
  const bool old = age >= UNIT_STATE_MAX_AGE;
  if (n < 1 || n > UNIT_STATE_BATCH_MAX || UNIT_STATE_BATCH_HEADER + UNIT_STATE_RECORD_SIZE * n > size) return 0;
  // Decoded before any behaviour runs: the steps below may send, and every
  // sender fills the message record.
  UnitStateRecord records[UNIT_STATE_BATCH_MAX];
  for (int32_t k = 0; k < n; ++k)
    records[k] = ReadUnitStateRecord(m + UNIT_STATE_BATCH_HEADER + UNIT_STATE_RECORD_SIZE * k);
  int32_t saved = gApplyingStateBatch;
  gApplyingStateBatch = 1;
  int32_t taken = 0;
  for (int32_t k = 0; k < n; ++k) {
    const UnitStateRecord& r = records[k];
    int32_t u = r.uniqueId == 0 ? 0 : FindObjectByUniqueId(r.uniqueId);
    if (u < 1 || !IsValidSlot(u) || !IsLiveObject(u) || !IsSaneRecord(r)) continue;
    if (old && !IsOwnerlessUnit(u)) continue;
    if (!TakesRecord(u)) continue;
    ApplyRecord(u, r);
    NoteUnitPlace(u, tick);
    CatchUp(u, tick);
    ++taken;
  }
  gApplyingStateBatch = saved;
  // A batch of the usual age counts all its records; an old one those it
  // still gave.
  return old ? taken : n;
}
