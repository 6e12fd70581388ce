#include "net/net_events.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "net/unit_places.h"
#include "net/unit_state_batch.h"
#include "units/combat/damage.h"
#include "units/build/dependents.h"
#include "units/combat/engagement.h"
#include "units/groups/packages.h"
#include "units/air/runway_slots.h"
#include "units/statistics.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/air_parks.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/orders/issue_order.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/order_lists.h"
#include "world/paths/path_cache.h"
#include "world/objects/resource_record.h"
#include "world/transports.h"
#include "world/unit_queries.h"
#include "world/paths/waypoint_lists.h"
#include "world/world_tick.h"
#include "world/objects/threat_marks.h"

FireEventBatch gFireEvents;

namespace {

constexpr float kFarOutside = 1.0e6f;
constexpr int32_t kOrderCodeLimit = 64;
constexpr int32_t kPackageLimit = 4096;
constexpr int32_t kAirSupply = 44;
constexpr int32_t kLargeAirSupply = 59;

uint32_t Now() { return NetNow(); }

uint32_t IdOf(int32_t obj) { return IsValidSlot(obj) ? gObjects[obj].uniqueId : 0; }

// The live object holding the id; 0 when none (slot 0 never answers).
int32_t Find(uint32_t id) {
  if (id == 0) return 0;
  int32_t s = FindObjectByUniqueId(id);
  return s >= 1 && IsValidSlot(s) && IsLiveObject(s) ? s : 0;
}

bool IsSanePoint(float x, float y) {
  return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kFarOutside && std::fabs(y) < kFarOutside;
}
bool IsSaneInts(int32_t x, int32_t y) { return std::abs(x) < 1000000 && std::abs(y) < 1000000; }

int32_t AuthorSlot(const uint8_t* m) { return FindPlayerSlot(NetGet(m, NH_ORIGIN)); }

void Send(int32_t size) { SendNetMessage(gNetMessage, size); }

int32_t Packed16(int32_t high, int32_t low) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}
int16_t High16(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }
int16_t Low16(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

int32_t TruncX(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t TruncY(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }

// The mission's lodgments never had a morale gauge (it is set when an object
// is created), so they never count as broken.
bool MoraleBroken(int32_t obj) { return obj >= gLodgmentCount && gObjects[obj].morale < 1; }

// ---- appliers; each reads only within size and answers DONE or DEFER.

int32_t ApplyObjectRemoved(const uint8_t* m) {
  int32_t obj = Find(NetGetU32(m, 48));
  if (obj == 0 || IsEndingObject(obj)) return NET_EVENT_DONE;
  KillObject(obj);
  return NET_EVENT_DONE;
}

bool IsSupplyHandler(BehaviourHandlerId h) {
  return h == HandlerIdOf(TRAVEL_TO_SUPPLY) || h == HandlerIdOf(LAND_SUPPLY) || h == HandlerIdOf(SEA_SUPPLY) ||
         h == GetHandler(kAirSupply) || h == GetHandler(kLargeAirSupply);
}

// A peer's new object may hang on, and depend on, only objects of that peer:
// a builder or an owner it names must be a live object here that the author
// made. Anything else (unknown, this machine's or a third player's) is none,
// so a peer can neither tie its objects to ours nor pass its hits on to them.
int32_t AuthorsObject(uint32_t id, int32_t author) {
  int32_t obj = Find(id);
  return obj != 0 && gObjects[obj].ownerPlayer == author + 1 ? obj : 0;
}

// An id the author may have given, known here or already gone: its owner
// bit and no other.
bool IsAuthorsId(uint32_t id, int32_t author) {
  if (author < 0 || author >= MAX_NET_PLAYERS) return false;
  return (id & ~UNIQUE_ID_LOW_MASK) == (1u << (24 + author)) && (id & UNIQUE_ID_LOW_MASK) != 0;
}

int32_t ApplyObjectCreated(const uint8_t* m) {
  uint32_t id = NetGetU32(m, 68);
  int32_t resource = NetGet(m, 48);
  int32_t x = NetGet(m, 52), y = NetGet(m, 56);
  int32_t handlerIndex = NetGet(m, 76);
  int32_t author = AuthorSlot(m);
  if (id == 0 || FindObjectByUniqueId(id) >= 1) return NET_EVENT_DONE;
  if (resource <= 0 || resource >= gResourceCount || !IsSaneInts(x, y)) return NET_EVENT_DONE;
  if (handlerIndex < 0 || handlerIndex > 255) return NET_EVENT_DONE;
  if (author >= MAX_NET_PLAYERS) return NET_EVENT_DONE;
  int32_t hint = NetGet(m, 100);
  uint32_t parentId = NetGetU32(m, 84);
  int32_t linkValue = NetGet(m, 92);
  uint32_t replacesId = NetGetU32(m, 104);
  int8_t homeByte = static_cast<int8_t>(NetGet(m, 80));
  BehaviourHandlerId handler = GetHandler(handlerIndex);
  // The owner id stays a UniqueId (the same on every machine); it is checked
  // against the world before the object exists, so it can never be its own.
  int32_t ownerObj = AuthorsObject(NetGetU32(m, 88), author);
  // The owner is the author of the message, whatever its creator word says:
  // the world then takes the id only when it carries that owner's bit, and
  // the slot hint only when it is free and inside that owner's range.
  ClearCreationContext();
  gCreateMode = CREATE_REMOTE;
  gCreateRemoteId = id;
  gCreateSlotHint = hint;
  gCreateTag = ownerObj != 0 ? static_cast<int32_t>(gObjects[ownerObj].uniqueId) : 0;
  gRemoteIdParam = static_cast<uint32_t>(linkValue);
  int32_t c = CreateObject(resource, x, y, NetGet(m, 60), handler, NetGet(m, 64), author + 1);
  ClearCreationContext();
  if (c < 1 || !IsValidSlot(c)) return NET_EVENT_DONE;
  ObjectRecord& o = gObjects[c];
  if (o.behaviourHandler == HANDLER_BUILD_BUILDING || o.behaviourHandler == HandlerIdOf(TRAVEL_TO_BUILD_SITE)) {
    o.behaviourHandler = HANDLER_NONE;
  }
  o.homeBehaviour = static_cast<uint8_t>(homeByte);
  int32_t parent = AuthorsObject(parentId, author);
  if (parent == c) parent = 0;
  o.launcher = parent;
  // The copy no longer runs the site's handler, so the mark follows the one sent.
  if (parent != 0) gPlacements[c].state = handler == HANDLER_BUILD_BUILDING ? STATE_UNDER_CONSTRUCTION : 1;
  if (IsSupplyHandler(o.behaviourHandler)) {
    if (gResources[o.resourceIndex].armor == 71) o.medium = 2;
    o.phaseCounter = 1;
    o.velocityX = o.velocityY = 0.0f;
    o.destinationX = o.targetX = o.homeX = TruncX(c);
    o.destinationY = o.targetY = o.homeY = TruncY(c);
  }
  // The object replaced is the author's (it may be gone here already); the
  // references to it move over, never those to another player's objects.
  if (IsAuthorsId(replacesId, author) && replacesId != o.uniqueId && IsBuildingOrBase(c)) {
    int32_t old = Find(replacesId);
    ReplaceObjectReferences(replacesId, o.uniqueId);
    if (old != 0) {
      o.rallyX = gObjects[old].rallyX;
      o.rallyY = gObjects[old].rallyY;
    }
  }
  if (linkValue != 0) o.remoteId = static_cast<uint32_t>(linkValue);
  return NET_EVENT_DONE;
}

int32_t ApplyUnitOrder(const uint8_t* m, int32_t size) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DEFER;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (MoraleBroken(unit) || IsEndingObject(unit) || o.behaviourHandler == HandlerIdOf(ANIMATE_DESTROYED_WRECK))
    return NET_EVENT_DONE;
  // An order numbered before one of the same author already taken for the
  // unit (its first copy lost, the resend late, maybe by hundreds of ticks
  // under loss) would put the unit back where it stood then and start the
  // older order again.
  if (IsSupersededReport(NetGetU32(m, 48), NetGetU32(m, NH_RELIABLE_ID), NET_REPORT_ORDER)) return NET_EVENT_DONE;
  int32_t x = NetGet(m, 52), y = NetGet(m, 56);
  int32_t order = NetGet(m, 64);
  int32_t buildItem = NetGet(m, 68);
  float px = NetGetF(m, 80), py = NetGetF(m, 84);
  if (order < 0 || order >= kOrderCodeLimit || order == ORDER_CHOOSE_PRODUCTION) return NET_EVENT_DONE;
  if (!IsSaneInts(x, y) || !IsSanePoint(px, py) || buildItem < 0 || buildItem > 255) return NET_EVENT_DONE;
  int32_t sideByte = static_cast<int8_t>(NetGet(m, 100));
  int32_t kills = NetGet(m, 104);
  uint32_t stamp = NetGetU32(m, 108) & 0xFFFFFFu;
  int32_t homeX = NetGet(m, 112), homeY = NetGet(m, 116);
  int32_t author = AuthorSlot(m);
  RemoveFromOrderLists(unit);
  o.stateSentTime = static_cast<int32_t>(Now());
  o.moveGroup = stamp == 0 || author >= MAX_NET_PLAYERS ? 0 : static_cast<int32_t>((static_cast<uint32_t>(author + 1) << 24) | stamp);
  int32_t target = Find(NetGetU32(m, 60));
  int32_t replaying = NetGet(m, 72) != 0 ? 1 : 0;
  o.buildMenuItem = buildItem;
  if (order == ORDER_PATROL && x > 0) {
    if (size < 256) return NET_EVENT_DONE;
    int32_t route[WAYPOINT_LIST_WORDS];
    for (int32_t k = 0; k < WAYPOINT_LIST_WORDS; ++k) route[k] = NetGet(m, 128 + 4 * k);
    x = InternWaypointList(route);
  }
  // The sender's place is older than one already taken for the unit when
  // the order comes late: the unit stays where it is and takes the order
  // from there.
  const int32_t tick = NetGet(m, NH_TICK);
  const bool latePlace = IsOlderThanUnitPlace(unit, tick) != 0;
  auto placeFromSender = [&] {
    if (latePlace) return;
    NoteUnitPlace(unit, tick);
    p.x = px;
    p.y = py;
    p.heading = static_cast<int16_t>(NetGet(m, 88));
    p.desiredHeading = NetGet(m, 92);
    p.altitude = static_cast<int16_t>(NetGet(m, 96));
  };
  // The mission's own units (no player's) are the server's: its copy is the
  // unit's state, and a client's copy follows it a batch behind. A client's
  // order for one starts from where the unit stands here; taken with the
  // client's place, an order that came late put the server's unit back
  // where the client had seen it long before.
  const bool authorHoldsState = !IsOwnerlessUnit(unit) || NetGet(m, NH_ORIGIN) == gServerPlayerId;
  if (authorHoldsState) placeFromSender();
  if (order == ORDER_RALLY) {
    o.homeX = o.destinationX = x;
    o.homeY = o.destinationY = y;
    if (authorHoldsState) placeFromSender();
    if (target != 0 && o.homeBehaviour == 1) {
      gObjects[target].parkedAircraft = unit;
      o.homeX = o.destinationX = o.targetX = TruncX(target);
      o.homeY = o.destinationY = o.targetY = TruncY(target);
      InstallBehaviourHandler(unit, GetHandler(PLANE_WAITING));
      o.velocityX = o.velocityY = 0.0f;
      p.altitude = 0;
      o.target = -1;
    }
  }
  if (p.side != SIDE_LOCAL && p.side != SIDE_OTHER && sideByte != SIDE_LOCAL && sideByte != SIDE_OTHER &&
      sideByte >= 0 && sideByte <= 3)
    p.side = static_cast<uint8_t>(sideByte);
  o.kills = High16(kills);
  o.vehicleKills = Low16(kills);
  if (order == ORDER_RETURN_TO_BASE && x != 0 && y != 0) {
    o.homeX = o.destinationX = x;
    o.homeY = o.destinationY = y;
  } else if (IsSaneInts(homeX, homeY)) {
    o.homeX = o.destinationX = homeX;
    o.homeY = o.destinationY = homeY;
  }
  gIssuingQueued = static_cast<uint32_t>(replaying);
  int32_t saved = gNetSuppressSend;
  gNetSuppressSend = 1;
  IssueOrderNow(unit, x, y, target, order);
  gNetSuppressSend = saved;
  gIssuingQueued = 0;
  return NET_EVENT_DONE;
}

int32_t ApplyRemoteDamage(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DEFER;
  if (gPlacements[unit].side == SIDE_NEUTRAL || MoraleBroken(unit) || IsEndingObject(unit)) return NET_EVENT_DONE;
  int32_t amount = NetGet(m, 52);
  int32_t flag = NetGet(m, 56) != 0 ? 1 : 0;
  uint32_t value = NetGetU32(m, 60);
  int32_t a = NetGet(m, 68), b = NetGet(m, 72);
  int32_t damageThisTick = NetGet(m, 76);
  int32_t stage = NetGet(m, 80);
  if (!IsSaneInts(a, b)) return NET_EVENT_DONE;
  // A damage report carries the unit's damage before its hit, which the
  // receiver takes over. One that arrives after a later report of the same
  // author (its first copy lost, a resend late) holds older damage than that
  // one, whose damage already counts its hit: taken, it would set the
  // unit's damage back.
  if (IsSupersededReport(NetGetU32(m, 48), NetGetU32(m, NH_RELIABLE_ID), NET_REPORT_DAMAGE)) return NET_EVENT_DONE;
  ObjectRecord& o = gObjects[unit];
  o.attackerId = value;
  int32_t attacker = Find(NetGetU32(m, 64));
  o.nearestAirContact = attacker;
  MarkThreatOnRecord(unit);
  o.damageThisTick = damageThisTick;
  o.damagePoints = High16(stage);
  o.damageStage = Low16(stage);
  int32_t savedFlag = gDamageIgnoresHeight;
  gDamageIgnoresHeight = flag;
  DamageDependentObjects(unit, amount, attacker, a, b);
  if (IsValidSlot(unit) && IsLiveObject(unit)) ApplyDamage(unit, amount, attacker, a, b);
  gDamageIgnoresHeight = savedFlag;
  return NET_EVENT_DONE;
}

int32_t ApplyPackageSpawned(const uint8_t* m) {
  int32_t package = NetGet(m, 48);
  int32_t x = NetGet(m, 52), y = NetGet(m, 56);
  if (package < 0 || package >= kPackageLimit || !IsSaneInts(x, y)) return NET_EVENT_DONE;
  if (FindObjectByUniqueId(NetGetU32(m, 64)) >= 1) return NET_EVENT_DONE;
  ClearPackageIdList();
  for (int32_t k = 0; k < 4; ++k) {
    gPackageIdList.ids[k] = NetGetU32(m, 64 + 4 * k);
    gPackageIdList.slots[k] = NetGet(m, 80 + 4 * k);
  }
  gPackageIdList.count = 4;
  int32_t leader = Find(NetGetU32(m, 60));
  gCreateMode = CREATE_REMOTE_PACKAGE;
  // The creating player is the author; its ids and slot range are checked by the world.
  SpawnPackageNetworked(package, x, y, NetGet(m, NH_ORIGIN), leader);
  ClearCreationContext();
  ClearPackageIdList();
  return NET_EVENT_DONE;
}

int32_t ApplyUnitState(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DONE;
  // A state numbered before one of the same author already taken (its first
  // copy lost, the resend late) is older than the unit's: taken, it would
  // put the unit back where it stood a resend or more ago, for good.
  if (IsSupersededReport(NetGetU32(m, 48), NetGetU32(m, NH_RELIABLE_ID), NET_REPORT_STATE)) return NET_EVENT_DONE;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  int32_t handlerIndex = NetGet(m, 68);
  int32_t x = NetGet(m, 72), y = NetGet(m, 76);
  if (handlerIndex < 0 || handlerIndex > 255 || !IsSaneInts(x, y)) return NET_EVENT_DONE;
  uint32_t carrierId = NetGetU32(m, 108), transportId = NetGetU32(m, 112);
  int32_t carrier = Find(carrierId);
  // Never ride in itself, and never in slot 0: a carrier cycle would never end.
  if (carrierId != 0 && o.carrier == 0 && carrier >= 1 && carrier != unit) AddPassenger(unit, carrier + 1);
  if (carrierId == 0 && o.carrier != 0) RemovePassenger(unit);
  int32_t transport = Find(transportId);
  if (transportId != 0 && o.assignedTransport == 0 && transport >= 1 && transport != unit)
    o.assignedTransport = transport + 1;
  if (transportId == 0) o.assignedTransport = 0;
  BehaviourHandlerId h = GetHandler(handlerIndex);
  if (handlerIndex != GetHandlerIndex(o.behaviourHandler) && handlerIndex != GetHandlerIndex(o.savedHandler)) {
    o.phaseCounter = 0;
    InstallBehaviourHandler(unit, h);
  }
  uint32_t targetId = NetGetU32(m, 56);
  o.target = targetId == 0 ? -1 : Find(targetId);
  int32_t jam = NetGet(m, 120);
  o.jamTicks = jam < 0 ? 0 : jam > 10000 ? 10000 : jam;
  if (jam == 180) SpawnJamDevice(unit);
  o.onDeck = NetGet(m, 116) != 0 ? 1 : 0;
  if (p.side != SIDE_LOCAL) {
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    NoteUnitPlace(unit, NetGet(m, NH_TICK));
  }
  int32_t tx = NetGet(m, 92), ty = NetGet(m, 96), dx = NetGet(m, 100), dy = NetGet(m, 104);
  if (IsSaneInts(tx, ty)) {
    o.targetX = tx;
    o.targetY = ty;
  }
  if (IsSaneInts(dx, dy)) {
    o.destinationX = dx;
    o.destinationY = dy;
  }
  p.heading = static_cast<int16_t>(NetGet(m, 80));
  p.desiredHeading = NetGet(m, 84);
  p.altitude = static_cast<int16_t>(NetGet(m, 88));
  return NET_EVENT_DONE;
}

int32_t ApplyEngageTarget(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DEFER;
  if (IsEndingObject(unit)) return NET_EVENT_DONE;
  int32_t weapon = NetGet(m, 64);
  int32_t ux = NetGet(m, 80), uy = NetGet(m, 84), tx = NetGet(m, 56), ty = NetGet(m, 60);
  if (weapon < -1 || weapon >= gResourceCount || !IsSaneInts(ux, uy) || !IsSaneInts(tx, ty)) return NET_EVENT_DONE;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  uint32_t targetId = NetGetU32(m, 52);
  int32_t target = targetId == 0 ? 0 : Find(targetId);
  o.target = target == 0 ? -1 : target;
  // Both places are the author's of the message's tick: each is taken only
  // when no newer one was (a late engagement fires from where the unit is).
  const int32_t tick = NetGet(m, NH_TICK);
  if (target != 0 && IsOlderThanUnitPlace(target, tick) == 0) {
    NoteUnitPlace(target, tick);
    gPlacements[target].x = static_cast<float>(tx);
    gPlacements[target].y = static_cast<float>(ty);
  }
  o.weaponType = weapon;
  o.weaponCost = NetGet(m, 68);
  o.weaponRange = NetGet(m, 72);
  if (IsOlderThanUnitPlace(unit, tick) == 0) {
    NoteUnitPlace(unit, tick);
    p.x = static_cast<float>(ux);
    p.y = static_cast<float>(uy);
    p.heading = static_cast<int16_t>(NetGet(m, 88));
    p.desiredHeading = NetGet(m, 92);
    p.altitude = static_cast<int16_t>(NetGet(m, 96));
  }
  o.kills = High16(NetGet(m, 104));
  o.vehicleKills = Low16(NetGet(m, 104));
  int32_t saved = gNetSuppressSend;
  gNetSuppressSend = 1;
  bool barriers = RunsBehaviour(unit, LAY_BARRIERS);
  float sx = p.x, sy = p.y;
  if (barriers) o.animationTimer = 1;
  FireWeapon(unit);
  if (barriers && IsValidSlot(unit)) {
    gPlacements[unit].x = sx;
    gPlacements[unit].y = sy;
    gObjects[unit].animationTimer = 0;
  }
  gNetSuppressSend = saved;
  return NET_EVENT_DONE;
}

int32_t ApplyWeaponFired(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DEFER;
  if (IsEndingObject(unit)) return NET_EVENT_DONE;
  int32_t tx = NetGet(m, 56), ty = NetGet(m, 60);
  if (!IsSaneInts(tx, ty)) return NET_EVENT_DONE;
  uint32_t projectileId = NetGetU32(m, 64);
  int32_t author = AuthorSlot(m);
  // The projectile's id must be one the author may give.
  if (projectileId != 0 && (author >= MAX_NET_PLAYERS || ((projectileId >> 24) & 0xF) != (1u << author)))
    projectileId = 0;
  uint32_t targetId = NetGetU32(m, 52);
  int32_t target = targetId == 0 ? 0 : Find(targetId);
  gObjects[unit].target = target == 0 ? -1 : target;
  if (target != 0) {
    gPlacements[target].x = static_cast<float>(tx);
    gPlacements[target].y = static_cast<float>(ty);
  }
  gPendingProjectileId = projectileId;
  int32_t saved = gNetSuppressSend;
  gNetSuppressSend = 1;
  FireWeapon(unit);
  gNetSuppressSend = saved;
  gPendingProjectileId = 0;
  return NET_EVENT_DONE;
}

int32_t ApplyMoraleChange(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0) return NET_EVENT_DEFER;
  if (IsEndingObject(unit)) return NET_EVENT_DONE;
  int32_t delta = NetGet(m, 52);
  if (delta < -8 || delta > 8) return NET_EVENT_DONE;
  int32_t morale = gObjects[unit].morale + delta;
  gObjects[unit].morale = morale < 0 ? 0 : morale > 8 ? 8 : morale;
  NeutraliseIfMoraleBroken(unit);
  return NET_EVENT_DONE;
}

int32_t ApplyFireEvents(const uint8_t* m, int32_t size) {
  int32_t n = NetGet(m, 48);
  if (n < 1 || n > NET_FIRE_EVENT_MAX || 52 + NET_FIRE_RECORD * n > size) return NET_EVENT_DONE;
  uint8_t records[NET_FIRE_EVENT_MAX * NET_FIRE_RECORD];
  std::memcpy(records, m + 52, static_cast<size_t>(NET_FIRE_RECORD * n));
  int32_t author = AuthorSlot(m);
  bool fromServer = NetGet(m, NH_ORIGIN) == gServerPlayerId;
  const int32_t tick = NetGet(m, NH_TICK);
  if (author >= MAX_NET_PLAYERS) return NET_EVENT_DONE;
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t* r = records + NET_FIRE_RECORD * k;
    int32_t shooter = Find(NetGetU32(r, 0));
    if (shooter == 0) continue;
    const PlacementRecord& sp = gPlacements[shooter];
    if (sp.side == SIDE_NEUTRAL || sp.state != 0 || MoraleBroken(shooter) || IsEndingObject(shooter)) continue;
    int32_t target = Find(NetGetU32(r, 4));
    if (target != 0 && (IsEndingObject(target) || MoraleBroken(target))) continue;
    int32_t mode = NetGet(r, 8);
    if (mode < 0 || mode >= ATTACK_MODE_COUNT) continue;
    ObjectRecord& o = gObjects[shooter];
    o.stateSentTime = static_cast<int32_t>(Now());
    // The shooter's counters and place are its author's of the message's
    // tick. A late batch (its first copy lost, the resend hundreds of ticks
    // late) leaves a shooter that has taken a newer place as it stands: the
    // shot alone is taken.
    const bool late = IsOlderThanUnitPlace(shooter, tick) != 0;
    if (!late) {
      o.engageTicks = NetGet(r, 12);
      o.phaseCounter = NetGet(r, 16);
    }
    if (fromServer && !late) {
      float x = NetGetF(r, 20), y = NetGetF(r, 24);
      if (IsSanePoint(x, y)) {
        NoteUnitPlace(shooter, tick);
        gPlacements[shooter].x = x;
        gPlacements[shooter].y = y;
        gPlacements[shooter].heading = static_cast<int16_t>(NetGet(r, 28));
        gPlacements[shooter].desiredHeading = NetGet(r, 32);
      }
    }
    ApplyPeerFireEvent(shooter, target, mode, author + 1, fromServer);
  }
  return NET_EVENT_DONE;
}

int32_t ApplyKillNear(const uint8_t* m) {
  int32_t resource = NetGet(m, 48);
  int32_t d = NetGet(m, 52), x = NetGet(m, 56), y = NetGet(m, 60);
  if (resource <= 0 || resource >= gResourceCount || !IsSaneInts(x, y) || d <= 0) return NET_EVENT_DONE;
  int32_t end = gObjectCount;
  for (int32_t s = 0; s < end; ++s) {
    if (gObjects[s].resourceIndex != resource || !IsLiveObject(s) || IsEndingObject(s)) continue;
    int64_t dx = static_cast<int64_t>(gPlacements[s].x - static_cast<float>(x));
    int64_t dy = static_cast<int64_t>(gPlacements[s].y - static_cast<float>(y));
    if (std::llabs(dx) < d && std::llabs(dy) < d) KillObject(s);
  }
  return NET_EVENT_DONE;
}

int32_t ApplyRunwayReserved(const uint8_t* m) {
  int32_t aircraft = Find(NetGetU32(m, 48));
  int32_t base = Find(NetGetU32(m, 52));
  if (aircraft == 0 || base == 0 || IsEndingObject(aircraft) || MoraleBroken(aircraft) || IsEndingObject(base))
    return NET_EVENT_DONE;
  // The table keeps the message's tick + 10 as the entry's expiry.
  ApplyRunwayReservation(NetGetU32(m, 48), NetGetU32(m, 52), NetGet(m, NH_TICK));
  return NET_EVENT_DONE;
}

int32_t ApplyUnitSpotted(const uint8_t* m) {
  int32_t unit = Find(NetGetU32(m, 48));
  if (unit == 0 || IsEndingObject(unit)) return NET_EVENT_DONE;
  gObjects[unit].detonationTicks = 120;
  return NET_EVENT_DONE;
}

int32_t ApplyPath(const uint8_t* m, int32_t size) {
  int32_t n = NetGet(m, 48);
  if (n < 0 || n > NET_PATH_POINTS_MAX || 56 + 8 * n > size) return NET_EVENT_DONE;
  ReceivePathMessage(m + 48, static_cast<uint32_t>(8 + 8 * n));
  return NET_EVENT_DONE;
}

void BeginUnitEvent(int32_t type, int32_t declared, int32_t size, int32_t unit) {
  BeginNetMessage(type, declared, size);
  NetPut(gNetMessage, 48, IdOf(unit));
}

}  // namespace

bool IsEndingObject(int32_t obj) {
  if (!IsValidSlot(obj)) return true;
  BehaviourHandlerId h = gObjects[obj].behaviourHandler;
  return h == HANDLER_END || h == HANDLER_COUNT_DOWN_THEN_KILL || h == HANDLER_RUN_PARTICLE_SCRIPT ||
         h == HANDLER_STOP_AND_KILL_OUT_OF_VIEW;
}

void ClearFireEvents() { gFireEvents.count = 0; }

namespace {

// The units whose state of now went out in place of a kept one, lately: a
// unit with many kept states gets one fresh state per pass of the sending again.
struct Refreshed {
  uint32_t id;
  uint32_t at;
};
Refreshed sRefreshed[64];
int32_t sRefreshedNext;
constexpr int32_t kRefreshGapMs = 500;

bool WasStateJustRefreshed(uint32_t id) {
  const uint32_t now = NetNow();
  for (const Refreshed& r : sRefreshed)
    if (r.id == id && static_cast<int32_t>(now - r.at) < kRefreshGapMs) return true;
  sRefreshed[sRefreshedNext] = Refreshed{id, now};
  sRefreshedNext = (sRefreshedNext + 1) % 64;
  return false;
}

}  // namespace

bool IsWorthSendingAgain(const uint8_t* m, int32_t size) {
  if (m == nullptr || size < NET_HEADER_SIZE) return false;
  if (NetGet(m, NH_TYPE) == MSG_UNIT_STATE) {
    // A unit's old state is not: a player that had the unit's later orders
    // moved it on meanwhile, and the old place taken now would put it back
    // for good. The unit's state of now goes instead (under a new number,
    // so it supersedes every older one).
    if (size < 124) return false;
    const uint32_t id = NetGetU32(m, 48);
    int32_t unit = Find(id);
    if (unit != 0 && !IsEndingObject(unit) && !WasStateJustRefreshed(id)) SendUnitStateMessage(unit);
    return false;
  }
  if (NetGet(m, NH_TYPE) != MSG_OBJECT_CREATED) return true;
  if (size < 72) return false;
  int32_t obj = Find(NetGetU32(m, 68));
  return obj != 0 && !IsEndingObject(obj);
}

int32_t DispatchGameEvent(const uint8_t* m, int32_t size) {
  if (m == nullptr || size < NET_HEADER_SIZE) return NET_EVENT_DONE;
  int32_t type = NetGet(m, NH_TYPE);
  const NetTypeInfo* t = GetNetTypeInfo(type);
  if (t == nullptr || size < t->minSize) return NET_EVENT_DONE;
  switch (type) {
    case MSG_OBJECT_REMOVED: return ApplyObjectRemoved(m);
    case MSG_OBJECT_CREATED: return ApplyObjectCreated(m);
    case MSG_UNIT_ORDER: return ApplyUnitOrder(m, size);
    case MSG_DAMAGE: return ApplyRemoteDamage(m);
    case MSG_PACKAGE_SPAWNED: return ApplyPackageSpawned(m);
    case MSG_UNIT_STATE: return ApplyUnitState(m);
    case MSG_ENGAGE_TARGET: return ApplyEngageTarget(m);
    case MSG_MORALE_CHANGE: return ApplyMoraleChange(m);
    case MSG_FIRE_EVENTS: return ApplyFireEvents(m, size);
    case MSG_KILL_NEAR: return ApplyKillNear(m);
    case MSG_STATE_BATCH:
      // Only the server sends unit states in batches.
      if (NetGet(m, NH_ORIGIN) == gServerPlayerId) ApplyUnitStateBatch(m, size);
      return NET_EVENT_DONE;
    case MSG_GROUP_ORDER: ApplyGroupOrderMessage(m, size); return NET_EVENT_DONE;
    case MSG_SUPPLY_COUNTER: return ApplySupplyCounterMessage(m, size);
    case MSG_RUNWAY_RESERVED: return ApplyRunwayReserved(m);
    case MSG_ID_REPLACED: {
      // Only the author's own ids: a peer may not move the references that
      // hang on our objects.
      const int32_t author = AuthorSlot(m);
      const uint32_t oldId = NetGetU32(m, 48), newId = NetGetU32(m, 52);
      if (!IsAuthorsId(oldId, author) || !IsAuthorsId(newId, author) || oldId == newId) return NET_EVENT_DONE;
      const int32_t saved = gNetSuppressSend;
      gNetSuppressSend = 1;
      ReplaceObjectReferences(oldId, newId);
      gNetSuppressSend = saved;
      return NET_EVENT_DONE;
    }
    case MSG_UNIT_SPOTTED: return ApplyUnitSpotted(m);
    case MSG_PATH: return ApplyPath(m, size);
    case MSG_WEAPON_FIRED: return ApplyWeaponFired(m);
    default: return NET_EVENT_DONE;
  }
}

// ---- senders

void SendObjectRemovedMessage(int32_t objectId) {
  if (gNetMode == 0 || objectId == 0) return;
  int32_t obj = FindObjectByUniqueId(static_cast<uint32_t>(objectId));
  if (obj < 1) return;
  BeginNetMessage(MSG_OBJECT_REMOVED, 8, 56);
  if (gPlacements[obj].side == SIDE_NEUTRAL) NetPutI(gNetMessage, NH_TICK, gTickCount + 4);
  NetPutI(gNetMessage, 48, objectId);
  NetPutI(gNetMessage, 52, gSideSupply[0]);
  AssignReliableId(gNetMessage);
  Send(56);
}

void SendObjectCreatedMessage(int32_t resource, float x, float y, int32_t heading, int32_t altitude, int32_t slot,
                              int32_t owner) {
  if (gNetMode == 0 || !IsValidSlot(slot)) return;
  const ObjectRecord& o = gObjects[slot];
  BeginNetMessage(MSG_OBJECT_CREATED, 60, 108);
  NetPutI(gNetMessage, 48, resource);
  NetPutI(gNetMessage, 52, static_cast<int32_t>(x));
  NetPutI(gNetMessage, 56, static_cast<int32_t>(y));
  NetPutI(gNetMessage, 60, heading);
  NetPutI(gNetMessage, 64, altitude);
  NetPut(gNetMessage, 68, o.uniqueId);
  NetPutI(gNetMessage, 72, owner);
  NetPutI(gNetMessage, 76, GetHandlerIndex(o.behaviourHandler));
  NetPutI(gNetMessage, 80, static_cast<int8_t>(o.homeBehaviour));
  // The builder links its site to itself only after the creation returned,
  // so the link travels from the creation context, not from the record.
  NetPut(gNetMessage, 84, gCreatingBuilderId);
  NetPutI(gNetMessage, 88, o.creationTag);
  NetPut(gNetMessage, 92, o.remoteId);
  // The creator is always this machine's player.
  NetPutI(gNetMessage, 96, gLocalPlayerId);
  NetPutI(gNetMessage, 100, slot);
  NetPut(gNetMessage, 104, gCreateReplacesId);
  AssignReliableId(gNetMessage);
  Send(108);
}

void SendUnitOrderMessage(int32_t unit, int32_t x, int32_t y, int32_t target, int32_t order) {
  if (gNetMode == 0 || !IsValidSlot(unit) || order == ORDER_CHOOSE_PRODUCTION) return;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  o.stateSentTime = static_cast<int32_t>(Now());
  // The order gives the peers this machine's place of now: an older one of
  // another's arriving later is not this unit's any more.
  NoteUnitPlace(unit, gTickCount);
  if (order == ORDER_RALLY) {
    o.homeX = o.destinationX = x;
    o.homeY = o.destinationY = y;
    if (o.homeBehaviour == 1) {
      o.targetX = x;
      o.targetY = y;
      int32_t marker = FindFreeAirParkMarker(unit, x, y);
      target = marker < 1 ? 0 : marker;
    }
  }
  if (gGroupOrderActive == 0) {
    const WaypointList* route = order == ORDER_PATROL && x > 0 ? GetWaypointList(x) : nullptr;
    int32_t size = route != nullptr ? 256 : 128;
    BeginUnitEvent(MSG_UNIT_ORDER, 80, size, unit);
    NetPutI(gNetMessage, 52, x);
    NetPutI(gNetMessage, 56, y);
    NetPut(gNetMessage, 60, target > 0 ? IdOf(target) : 0);
    NetPutI(gNetMessage, 64, order);
    NetPutI(gNetMessage, 68, o.buildMenuItem);
    NetPutI(gNetMessage, 72, static_cast<int32_t>(gIssuingQueued));
    NetPutI(gNetMessage, 76, gSideSupply[0]);
    NetPutF(gNetMessage, 80, p.x);
    NetPutF(gNetMessage, 84, p.y);
    NetPutI(gNetMessage, 88, p.heading);
    NetPutI(gNetMessage, 92, p.desiredHeading);
    NetPutI(gNetMessage, 96, p.altitude);
    NetPutI(gNetMessage, 100, static_cast<int8_t>(p.side));
    NetPutI(gNetMessage, 104, Packed16(o.kills, o.vehicleKills));
    NetPutI(gNetMessage, 108, o.moveGroup);
    NetPutI(gNetMessage, 112, o.homeX);
    NetPutI(gNetMessage, 116, o.homeY);
    if (route != nullptr)
      for (int32_t k = 0; k < WAYPOINT_LIST_WORDS; ++k) NetPutI(gNetMessage, 128 + 4 * k, route->words[k]);
    AssignReliableId(gNetMessage);
    Send(size);
  }
  int32_t saved = gNetSuppressSend;
  gNetSuppressSend = 1;
  IssueOrderNow(unit, x, y, target, order);
  gNetSuppressSend = saved;
}

void SendDamageMessage(int32_t unit, int32_t damage, int32_t ignoreHeight, int32_t attackerId, int32_t attackerSlot,
                       int32_t x, int32_t y) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  const ObjectRecord& o = gObjects[unit];
  BeginUnitEvent(MSG_DAMAGE, 36, 84, unit);
  NetPutI(gNetMessage, 52, damage);
  NetPutI(gNetMessage, 56, ignoreHeight);
  NetPutI(gNetMessage, 60, attackerId);
  NetPut(gNetMessage, 64, attackerSlot >= 1 ? IdOf(attackerSlot) : 0);
  NetPutI(gNetMessage, 68, x);
  NetPutI(gNetMessage, 72, y);
  NetPutI(gNetMessage, 76, o.damageThisTick);
  NetPutI(gNetMessage, 80, Packed16(o.damagePoints, o.damageStage));
  AssignReliableId(gNetMessage);
  Send(84);
}

void SendPackageSpawnedMessage(int32_t package, int32_t x, int32_t y, int32_t transport) {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_PACKAGE_SPAWNED, 48, 96);
  NetPutI(gNetMessage, 48, package);
  NetPutI(gNetMessage, 52, x);
  NetPutI(gNetMessage, 56, y);
  NetPut(gNetMessage, 60, IdOf(transport));
  int32_t n = gPackageIdList.count < 4 ? gPackageIdList.count : 4;
  for (int32_t k = 0; k < n; ++k) {
    NetPut(gNetMessage, 64 + 4 * k, gPackageIdList.ids[k]);
    NetPutI(gNetMessage, 80 + 4 * k, gPackageIdList.slots[k]);
  }
  AssignReliableId(gNetMessage);
  Send(96);
}

void SendUnitStateMessage(int32_t unit) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  o.stateSentTime = static_cast<int32_t>(Now());
  BeginUnitEvent(MSG_UNIT_STATE, 76, 124, unit);
  NetPut(gNetMessage, 56, o.target >= 1 ? IdOf(o.target) : 0);
  NetPutI(gNetMessage, 68, GetHandlerIndex(o.behaviourHandler));
  NetPutI(gNetMessage, 72, static_cast<int32_t>(p.x));
  NetPutI(gNetMessage, 76, static_cast<int32_t>(p.y));
  NetPutI(gNetMessage, 80, p.heading);
  NetPutI(gNetMessage, 84, p.desiredHeading);
  NetPutI(gNetMessage, 88, p.altitude);
  NetPutI(gNetMessage, 92, o.targetX);
  NetPutI(gNetMessage, 96, o.targetY);
  NetPutI(gNetMessage, 100, o.destinationX);
  NetPutI(gNetMessage, 104, o.destinationY);
  NetPut(gNetMessage, 108, o.carrier >= 1 ? IdOf(o.carrier - 1) : 0);
  NetPut(gNetMessage, 112, o.assignedTransport >= 1 ? IdOf(o.assignedTransport - 1) : 0);
  NetPutI(gNetMessage, 116, o.onDeck);
  NetPutI(gNetMessage, 120, o.jamTicks);
  AssignReliableId(gNetMessage);
  Send(124);
}

void SendEngageTargetMessage(int32_t unit) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  const ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  BeginUnitEvent(MSG_ENGAGE_TARGET, 80, 128, unit);
  if (o.target >= 1 && IsValidSlot(o.target)) {
    NetPut(gNetMessage, 52, IdOf(o.target));
    NetPutI(gNetMessage, 56, TruncX(o.target));
    NetPutI(gNetMessage, 60, TruncY(o.target));
  }
  NetPutI(gNetMessage, 64, o.weaponType);
  NetPutI(gNetMessage, 68, o.weaponCost);
  NetPutI(gNetMessage, 72, o.weaponRange);
  NetPutI(gNetMessage, 80, static_cast<int32_t>(p.x));
  NetPutI(gNetMessage, 84, static_cast<int32_t>(p.y));
  NetPutI(gNetMessage, 88, p.heading);
  NetPutI(gNetMessage, 92, p.desiredHeading);
  NetPutI(gNetMessage, 96, p.altitude);
  NetPutI(gNetMessage, 104, Packed16(o.kills, o.vehicleKills));
  AssignReliableId(gNetMessage);
  Send(128);
}

void SendWeaponFiredMessage(int32_t unit) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  const ObjectRecord& o = gObjects[unit];
  BeginUnitEvent(MSG_WEAPON_FIRED, 24, 72, unit);
  if (o.target >= 1 && IsValidSlot(o.target)) {
    NetPut(gNetMessage, 52, IdOf(o.target));
    NetPutI(gNetMessage, 56, TruncX(o.target));
    NetPutI(gNetMessage, 60, TruncY(o.target));
  }
  NetPut(gNetMessage, 64, gPendingProjectileId);
  AssignReliableId(gNetMessage);
  Send(72);
}

void SendMoraleChangeMessage(int32_t unit, int32_t delta) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  BeginUnitEvent(MSG_MORALE_CHANGE, 16, 64, unit);
  NetPutI(gNetMessage, 52, delta);
  AssignReliableId(gNetMessage);
  Send(64);
}

void FlushFireEvents() {
  if (gNetMode == 0 || gFireEvents.count <= 0) {
    gFireEvents.count = 0;
    return;
  }
  int32_t n = gFireEvents.count;
  int32_t size = 52 + NET_FIRE_RECORD * n;
  BeginNetMessage(MSG_FIRE_EVENTS, NET_FIRE_RECORD * n, size);
  NetPutI(gNetMessage, 48, n);
  std::memcpy(gNetMessage + 52, gFireEvents.records, static_cast<size_t>(NET_FIRE_RECORD * n));
  gFireEvents.count = 0;
  AssignReliableId(gNetMessage);
  Send(size);
}

void QueueFireEvent(int32_t shooter, int32_t target, int32_t mode) {
  if (gNetMode == 0 || !IsValidSlot(shooter)) return;
  // A unit of no player fires by the server's word: a client's own shot of
  // it (its copy stands on this machine's side) is not the others' to take.
  if (gNetMode == 2 && IsOwnerlessUnit(shooter)) return;
  if (gFireEvents.count >= NET_FIRE_EVENT_MAX) FlushFireEvents();
  ObjectRecord& o = gObjects[shooter];
  const PlacementRecord& p = gPlacements[shooter];
  o.stateSentTime = static_cast<int32_t>(Now());
  uint8_t* r = gFireEvents.records[gFireEvents.count++];
  std::memset(r, 0, NET_FIRE_RECORD);
  NetPut(r, 0, IdOf(shooter));
  uint32_t targetId = 0;
  if (target >= 1 && IsValidSlot(target)) {
    const ResourceRecord* tr = ClassRecordOfObject(target);
    if (tr == nullptr || tr->type != 9) targetId = IdOf(target);
  }
  NetPut(r, 4, targetId);
  NetPutI(r, 8, mode);
  NetPutI(r, 12, o.engageTicks);
  NetPutI(r, 16, o.phaseCounter);
  NetPutF(r, 20, p.x);
  NetPutF(r, 24, p.y);
  NetPutI(r, 28, p.heading);
  NetPutI(r, 32, p.desiredHeading);
}

void SendKillObjectsNearMessage(int32_t unit, int32_t x, int32_t y, int32_t distance) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  BeginNetMessage(MSG_KILL_NEAR, 16, 64);
  NetPutI(gNetMessage, 48, gObjects[unit].resourceIndex);
  NetPutI(gNetMessage, 52, distance);
  NetPutI(gNetMessage, 56, x);
  NetPutI(gNetMessage, 60, y);
  AssignReliableId(gNetMessage);
  Send(64);
}

void SendRunwayReservationMessage(int32_t aircraft, int32_t base) {
  if (gNetMode == 0 || !IsValidSlot(aircraft) || !IsValidSlot(base)) return;
  BeginUnitEvent(MSG_RUNWAY_RESERVED, 16, 64, aircraft);
  NetPut(gNetMessage, 52, IdOf(base));
  AssignReliableId(gNetMessage);
  Send(64);
}

void SendIdReplacedMessage(int32_t oldId, int32_t newId) {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_ID_REPLACED, 12, 60);
  NetPutI(gNetMessage, 48, oldId);
  NetPutI(gNetMessage, 52, newId);
  AssignReliableId(gNetMessage);
  Send(60);
}

void SendUnitSpottedMessage(int32_t unit) {
  if (gNetMode == 0 || !IsValidSlot(unit)) return;
  BeginUnitEvent(MSG_UNIT_SPOTTED, 8, 56, unit);
  AssignReliableId(gNetMessage);
  Send(56);
}

void SendPathMessage(const int32_t* cells, int32_t count, int32_t value) {
  if (gNetMode == 0 || cells == nullptr || count < 0 || count > NET_PATH_POINTS_MAX) return;
  int32_t size = 56 + 8 * count;
  BeginNetMessage(MSG_PATH, 8 + 8 * count, size);
  NetPutI(gNetMessage, 48, count);
  NetPutI(gNetMessage, 52, value);
  for (int32_t k = 0; k < 2 * count; ++k) NetPutI(gNetMessage, 56 + 4 * k, cells[k]);
  AssignReliableId(gNetMessage);
  Send(size);
}

void SendVictoryNotice() {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_VICTORY, 4, 52);
  NetPutI(gNetMessage, NH_TOTAL_SIZE, 52);
  Send(52);
}

void SendVictoryMessage() {
  if (gNetMode == 0) return;
  SendVictoryNotice();
  // Let the message leave before the mission ends.
  uint32_t start = Now();
  while (static_cast<int32_t>(Now() - start) < 1000) {
    PollNetworkMessages();
    NetIdleWait(32);
  }
}

void SendStatisticsMessage() {
  if (gNetMode == 0) return;
  BeginNetMessage(MSG_STATISTICS, 80, 128);
  // This machine's pair of each counter: the losses by class, then the counts.
  for (int32_t k = 0; k < 2 * ASSET_CLASSES; ++k) {
    const AssetCounter& c = gAssetCounts[k < ASSET_CLASSES ? ASSET_KILLS + k : ASSET_ALIVE + k - ASSET_CLASSES];
    NetPut(gNetMessage, 48 + 8 * k, c.pair[0][0]);
    NetPut(gNetMessage, 52 + 8 * k, c.pair[0][1]);
  }
  NetPutI(gNetMessage, NH_TOTAL_SIZE, 128);
  Send(128);
}
