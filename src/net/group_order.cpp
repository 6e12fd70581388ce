// The group order's fields and its message: one order for a whole
// selection, with each unit's position on the sender, so that the other
// machines start every unit from where the author's copy stood.
#include "net/group_order.h"

#include <cmath>
#include <cstdlib>

#include "net/net_events.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "net/unit_places.h"
#include "world/orders/issue_order.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/unit_queries.h"
#include "world/paths/waypoint_lists.h"

int32_t gGroupOrderMode = 0;
int32_t gGroupOrderX = 0;
int32_t gGroupOrderY = 0;
int32_t gGroupOrderTarget = 0;
int32_t gGroupOrderUnitCount = 0;
uint32_t gGroupOrderStamp = 0;
// The four arrays run in parallel: one index is one unit, and only the entries below
// gGroupOrderUnitCount count.
uint32_t gGroupOrderUnits[GROUP_ORDER_MAX_UNITS];
uint32_t gGroupOrderTargets[GROUP_ORDER_MAX_UNITS];
int32_t gGroupOrderXs[GROUP_ORDER_MAX_UNITS];
int32_t gGroupOrderYs[GROUP_ORDER_MAX_UNITS];

namespace {

constexpr int32_t kOrderCodeLimit = 64;
// Mode, x, y, target, unit count and stamp, at bytes 48 to 68 of the message.
constexpr int32_t kFixedWords = 6;
constexpr float kFarOutside = 1.0e6f;

// The live object holding the id; 0 when none (slot 0 never answers).
int32_t Find(uint32_t id) {
  // Both values mean "no object": a common target of -1 arrives here as 0xFFFFFFFF after the cast
  // to unsigned.
  if (id == 0 || id == 0xFFFFFFFFu) return 0;
  int32_t s = FindObjectByUniqueId(id);
  return s >= 1 && IsValidSlot(s) && IsLiveObject(s) ? s : 0;
}

// Slots below gLodgmentCount are exempt, whatever their morale field holds.
bool MoraleBroken(int32_t obj) { return obj >= gLodgmentCount && gObjects[obj].morale < 1; }
bool IsSaneInts(int32_t x, int32_t y) { return std::abs(x) < 1000000 && std::abs(y) < 1000000; }

}  // namespace

// A full table stores nothing and leaves the count as it was, so the entries already collected can
// still be sent.
int32_t AppendGroupOrderUnit(uint32_t id, uint32_t targetId, int32_t x, int32_t y) {
  if (gGroupOrderUnitCount < 0) gGroupOrderUnitCount = 0;
  if (gGroupOrderUnitCount >= GROUP_ORDER_MAX_UNITS) return 0;
  const int32_t n = gGroupOrderUnitCount++;
  gGroupOrderUnits[n] = id;
  gGroupOrderTargets[n] = targetId;
  gGroupOrderXs[n] = x;
  gGroupOrderYs[n] = y;
  return 1;
}

// Sender and receiver both compute the offsets here from the fixed words, so the offsets
// themselves never travel and the two sides must share the same rules. For a patrol of 2 units
// with x = 5 and target 0, counted from the end of the header: units at 24, positions at 32,
// targets at 48, no points, the route at 56, and a size of 184.
GroupOrderLayout GroupOrderLayoutOf(int32_t mode, int32_t x, int32_t y, int32_t target, int32_t n) {
  GroupOrderLayout l;
  l.units = NET_HEADER_SIZE + 4 * kFixedWords;
  l.positions = l.units + 4 * n;
  int32_t at = l.positions + 8 * n;
  l.targets = target == 0 ? at : 0;
  if (target == 0) at += 4 * n;
  l.points = x == 0 && y == 0 ? at : 0;
  if (l.points != 0) at += 8 * n;
  // A route needs a nonzero x and the per-unit points need a zero one, so a message never carries
  // both.
  l.route = mode == ORDER_PATROL && x != 0 ? at : 0;
  if (l.route != 0) at += 4 * WAYPOINT_LIST_WORDS;
  l.size = at;
  return l;
}

namespace {

// One message for the units first .. first + n - 1 of the fields.
void SendGroupOrderPart(int32_t first, int32_t n) {
  const GroupOrderLayout l = GroupOrderLayoutOf(gGroupOrderMode, gGroupOrderX, gGroupOrderY, gGroupOrderTarget, n);
  BeginNetMessage(MSG_GROUP_ORDER, 4, l.size);
  uint8_t* m = gNetMessage;
  NetPutI(m, 48, gGroupOrderMode);
  NetPutI(m, 52, gGroupOrderX);
  NetPutI(m, 56, gGroupOrderY);
  NetPutI(m, 60, gGroupOrderTarget);
  NetPutI(m, 64, n);
  // Only 24 bits travel, because the receiver puts the sender's slot into the top byte.
  NetPut(m, 68, gGroupOrderStamp & 0xFFFFFFu);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = first + i;
    NetPut(m, l.units + 4 * i, gGroupOrderUnits[k]);
    // A unit gone since it was collected travels at (0, 0); the receivers
    // then have no unit of that id either.
    int32_t u = Find(gGroupOrderUnits[k]);
    NetPutF(m, l.positions + 8 * i, u != 0 ? gPlacements[u].x : 0.0f);
    NetPutF(m, l.positions + 8 * i + 4, u != 0 ? gPlacements[u].y : 0.0f);
    if (l.targets != 0) NetPut(m, l.targets + 4 * i, gGroupOrderTargets[k]);
    if (l.points != 0) {
      NetPutI(m, l.points + 4 * i, gGroupOrderXs[k]);
      NetPutI(m, l.points + 4 * (n + i), gGroupOrderYs[k]);
    }
  }
  if (l.route != 0) {
    // Pairs beyond the route's count are 0 in the stored list already.
    const WaypointList* route = GetWaypointList(gGroupOrderX);
    for (int32_t k = 0; k < WAYPOINT_LIST_WORDS; ++k) NetPutI(m, l.route + 4 * k, route != nullptr ? route->words[k] : 0);
  }
  AssignReliableId(m);
  SendNetMessage(m, l.size);
}

}  // namespace

// Starts with the whole group as one part and shrinks it until its layout fits NET_MESSAGE_CAP.
// With 10 units and room for 4, the parts hold 4, 4 and 2. Each part repeats the mode, point,
// target and stamp, so it can be applied by itself. With no units the sending loop never runs.
void SendGroupOrderMessage() {
  if (gNetMode == 0) return;
  const int32_t n = gGroupOrderUnitCount < GROUP_ORDER_MAX_UNITS ? gGroupOrderUnitCount : GROUP_ORDER_MAX_UNITS;
  int32_t part = n;
  while (part > 1 &&
         GroupOrderLayoutOf(gGroupOrderMode, gGroupOrderX, gGroupOrderY, gGroupOrderTarget, part).size > NET_MESSAGE_CAP)
    --part;
  for (int32_t first = 0; first < n; first += part) SendGroupOrderPart(first, n - first < part ? n - first : part);
}

// Answers how many units took the order; 0 also stands for a refused message. The checks come
// first, then the copy into locals, then the orders unit by unit, so a bad header changes nothing
// in the world.
int32_t ApplyGroupOrderMessage(const uint8_t* m, int32_t size) {
  if (m == nullptr || size < NET_HEADER_SIZE + 4 * kFixedWords) return 0;
  const int32_t mode = NetGet(m, 48);
  int32_t x = NetGet(m, 52), y = NetGet(m, 56);
  const int32_t commonTarget = NetGet(m, 60);
  const int32_t n = NetGet(m, 64);
  const uint32_t stamp = NetGetU32(m, 68) & 0xFFFFFFu;
  // The count must be checked before it sizes the layout and indexes the local arrays below.
  if (n < 1 || n > GROUP_ORDER_MAX_UNITS) return 0;
  if (mode < 0 || mode >= kOrderCodeLimit || mode == ORDER_CHOOSE_PRODUCTION || !IsSaneInts(x, y)) return 0;
  const GroupOrderLayout l = GroupOrderLayoutOf(mode, x, y, commonTarget, n);
  // The layout follows from the claimed mode, point, target and count, so this test keeps the
  // reads below inside the bytes received.
  if (l.size > size) return 0;
  // Everything is taken from the message before the first order is issued:
  // what an order calls may send, and every sender fills the message record.
  uint32_t ids[GROUP_ORDER_MAX_UNITS], targets[GROUP_ORDER_MAX_UNITS];
  float px[GROUP_ORDER_MAX_UNITS], py[GROUP_ORDER_MAX_UNITS];
  int32_t xs[GROUP_ORDER_MAX_UNITS], ys[GROUP_ORDER_MAX_UNITS];
  for (int32_t i = 0; i < n; ++i) {
    ids[i] = NetGetU32(m, l.units + 4 * i);
    px[i] = NetGetF(m, l.positions + 8 * i);
    py[i] = NetGetF(m, l.positions + 8 * i + 4);
    targets[i] = l.targets != 0 ? NetGetU32(m, l.targets + 4 * i) : static_cast<uint32_t>(commonTarget);
    xs[i] = l.points != 0 ? NetGet(m, l.points + 4 * i) : x;
    ys[i] = l.points != 0 ? NetGet(m, l.points + 4 * (n + i)) : y;
  }
  if (mode == ORDER_PATROL && x > 0) {
    int32_t route[WAYPOINT_LIST_WORDS];
    for (int32_t k = 0; k < WAYPOINT_LIST_WORDS; ++k) route[k] = NetGet(m, l.route + 4 * k);
    // The xs were filled with the sender's list number above, so they are overwritten with the
    // local one.
    x = InternWaypointList(route);
    for (int32_t i = 0; i < n; ++i) xs[i] = x;
  }
  const int32_t slot = FindPlayerSlot(NetGet(m, NH_ORIGIN));
  int32_t ordered = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t u = Find(ids[i]);
    // A unit that cannot take the order is passed over, and the rest of the group still gets it.
    if (u == 0 || IsEndingObject(u) || MoraleBroken(u)) continue;
    // A NaN fails every comparison, so the limit alone would let it through; hence the isfinite
    // tests.
    if (!std::isfinite(px[i]) || !std::isfinite(py[i]) || std::fabs(px[i]) >= kFarOutside ||
        std::fabs(py[i]) >= kFarOutside || !IsSaneInts(xs[i], ys[i]))
      continue;
    RemoveFromOrderLists(u);
    gPlacements[u].x = px[i];
    gPlacements[u].y = py[i];
    NoteUnitPlace(u, NetGet(m, NH_TICK));
    // The slot in the top byte keeps equal stamps of different players apart: stamp 0x123 from
    // slot 2 gives 0x03000123. A stamp of 0 leaves the unit's group as it is.
    if (stamp != 0 && slot < MAX_NET_PLAYERS)
      gObjects[u].moveGroup = static_cast<int32_t>(stamp | static_cast<uint32_t>(slot + 1) << 24);
    // Each unit starts from the message's own values: one unit's target
    // never lends its point to the next.
    const int32_t target = Find(targets[i]);
    int32_t ux = xs[i], uy = ys[i];
    // A live target's position on this machine replaces the sent point. When the target is gone,
    // the order goes to the sent point with target 0.
    if (target != 0) {
      ux = static_cast<int32_t>(gPlacements[target].x);
      uy = static_cast<int32_t>(gPlacements[target].y);
    }
    gObjects[u].stateSentTime = static_cast<int32_t>(NetNow());
    // The former value is put back rather than 0, so a suppression already in force around this
    // call stays in force.
    const int32_t saved = gNetSuppressSend;
    gNetSuppressSend = 1;
    IssueOrderNow(u, ux, uy, target, mode);
    gNetSuppressSend = saved;
    ++ordered;
  }
  return ordered;
}
