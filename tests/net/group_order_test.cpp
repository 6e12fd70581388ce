// The group order between machines: what the sender lays out for each kind
// of order, and the other machine giving every unit it holds its order,
// from the position the unit had on the sender.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../world/order_world.h"
#include "fake_net.h"
#include "net/group_order.h"
#include "net/net_lobby.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "world/paths/waypoint_lists.h"

namespace {

// The sending and the receiving machine share one set of globals here: a test fills the order with
// Fields and AppendGroupOrderUnit, takes the bytes with Sent, changes the world to look like the
// other machine's, and then applies the bytes with Received.
class GroupOrderTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    gTickCount = 100;
    gGroupOrderUnitCount = 0;
  }
  void TearDown() override {
    // The unit count is a global that outlives the test, so it is cleared here as well as in
    // SetUp.
    gGroupOrderUnitCount = 0;
    EndFakeSession();
    OrderWorld::TearDown();
  }
  // The message the host sends its one client for the fields as they stand.
  static std::vector<uint8_t> Sent() {
    StartFakeSession(2, 0);
    SendGroupOrderMessage();
    SendQueuedMessages();
    std::vector<std::vector<uint8_t>> m = MessagesSentTo(2, MSG_GROUP_ORDER);
    EndFakeSession();
    // Anything but exactly one message comes back as an empty vector, so an order sent in parts
    // cannot use this helper.
    return m.size() == 1 ? m[0] : std::vector<uint8_t>{};
  }
  // The client applies it, its order lists free.
  static int32_t Received(std::vector<uint8_t> m) {
    // The lists are filled before the message is applied, so any entry OrderOf finds afterwards
    // comes from this message. The client session stays open for the caller or TearDown to end.
    FillOrderListSteps(0x64);
    StartFakeSession(2, 1);
    return ApplyGroupOrderMessage(m.data(), static_cast<int32_t>(m.size()));
  }
  // The order list entry that names the unit, nullptr when none does.
  static const CommandRecord* OrderOf(int32_t u) {
    for (int32_t l = 0; l < ORDER_LISTS; ++l) {
      // A list at or past the finished step counts as free, and whatever records it still holds
      // are not orders.
      if (gOrderListStep[l] >= ORDER_STEP_FINISHED) continue;
      for (const CommandRecord& r : gOrderLists[l].steps[0])
        if (r.unitId == gObjects[u].uniqueId) return &r;
    }
    return nullptr;
  }
  // Empties the unit table as well, so units must be appended after this call. A point of 0, 0
  // asks for per-unit points, and a target of 0 for per-unit targets.
  void Fields(int32_t mode, int32_t x, int32_t y, int32_t target, uint32_t stamp = 0) {
    gGroupOrderUnitCount = 0;
    gGroupOrderMode = mode;
    gGroupOrderX = x;
    gGroupOrderY = y;
    gGroupOrderTarget = target;
    gGroupOrderStamp = stamp;
  }
};

struct RoundTripCase {
  const char* what;
  int32_t mode;
  bool commonPoint;
  int32_t target;  // 0 per-unit targets, -1 none, 1 the enemy for all
  bool route;
  // Six fixed words, then three per unit for id and position, one more per unit for own targets,
  // two more for own points, and 32 for a route. Own points and own targets for three units make 6
  // + 9 + 3 + 6 = 24 words, a message of 48 + 96 = 144 bytes.
  int32_t words;   // payload words for three units
};

TEST_F(GroupOrderTest, EveryUnitOnTheOtherMachineGetsItsOrder) {
  const RoundTripCase cases[] = {
      {"common point, no target", ORDER_MOVE, true, -1, false, 6 + 3 * 3},
      {"own points, no target", ORDER_MOVE, false, -1, false, 6 + 3 * 3 + 2 * 3},
      {"own targets", ORDER_ATTACK, true, 0, false, 6 + 3 * 3 + 3},
      {"own points and own targets", ORDER_ATTACK, false, 0, false, 6 + 3 * 3 + 3 + 2 * 3},
      {"one target for all", ORDER_ATTACK, true, 1, false, 6 + 3 * 3},
      {"a patrol route", ORDER_PATROL, true, -1, true, 6 + 3 * 3 + 32},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    int32_t units[3] = {Unit(tank, 100.0f, 100.0f), Unit(tank, 150.5f, 100.0f), Unit(tank, 200.0f, 120.25f)};
    int32_t enemies[3] = {Unit(tank, 900.0f, 900.0f, SIDE_OTHER), Unit(tank, 950.0f, 900.0f, SIDE_OTHER),
                          Unit(tank, 990.0f, 880.0f, SIDE_OTHER)};
    int32_t route[WAYPOINT_LIST_WORDS] = {300, 300, 400, 300, 400, 400};
    int32_t x = c.commonPoint ? 640 : 0, y = c.commonPoint ? 480 : 0;
    // For a route, x carries what the ring returned for the stored route instead of a map
    // coordinate.
    if (c.route) x = StoreRouteInRing(route), y = 0;
    int32_t target = c.target == 1 ? static_cast<int32_t>(gObjects[enemies[0]].uniqueId) : c.target;
    Fields(c.mode, x, y, target, 0x123456);
    // Every unit gets a different target and point, so a mix-up between units shows. They are
    // passed even when the order has a common point or target, where the checks below expect them
    // to be ignored.
    for (int32_t i = 0; i < 3; ++i)
      AppendGroupOrderUnit(gObjects[units[i]].uniqueId, gObjects[enemies[i]].uniqueId, 500 + 10 * i, 600 + 20 * i);
    std::vector<uint8_t> m = Sent();
    ASSERT_EQ(static_cast<int32_t>(m.size()), 48 + 4 * c.words);
    EXPECT_EQ(NetGet(m.data(), NH_PAYLOAD_LENGTH), 4);
    EXPECT_NE(NetGetU32(m.data(), NH_RELIABLE_ID), 0u);
    // On the other machine the units stand elsewhere, and the route ring
    // does not hold the route.
    float sentX[3], sentY[3];
    // The shift makes the position check meaningful: without it the units would already stand
    // where the message puts them. The fractions in 150.5 and 120.25 must survive the trip
    // exactly.
    for (int32_t i = 0; i < 3; ++i) {
      sentX[i] = gPlacements[units[i]].x;
      sentY[i] = gPlacements[units[i]].y;
      gPlacements[units[i]].x += 37.0f;
      gPlacements[units[i]].y -= 11.0f;
    }
    if (c.route) ClearWaypointLists();
    EXPECT_EQ(Received(m), 3);
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(gPlacements[units[i]].x, sentX[i]);
      EXPECT_EQ(gPlacements[units[i]].y, sentY[i]);
      EXPECT_EQ(gObjects[units[i]].moveGroup, static_cast<int32_t>(0x01123456u)) << "the author's slot 0 + 1";
      const CommandRecord* r = OrderOf(units[i]);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->orderCode, c.mode);
      int32_t t = c.target == 0 ? enemies[i] : c.target == 1 ? enemies[0] : -1;
      // With a target the order's point is the target's position, not the point that was sent:
      // unit 1 with its own target gets 950, 900 even in the case with the common point 640, 480.
      if (t >= 0) {
        EXPECT_EQ(r->targetId, gObjects[t].uniqueId);
        EXPECT_EQ(r->x, static_cast<int32_t>(gPlacements[t].x));
        EXPECT_EQ(r->y, static_cast<int32_t>(gPlacements[t].y));
      } else if (c.route) {
        // The order's x names a waypoint list on the receiver. The ring was cleared after sending,
        // so the words found there can only have come from the message.
        const WaypointList* got = GetWaypointList(r->x);
        ASSERT_NE(got, nullptr);
        for (int32_t k = 0; k < WAYPOINT_LIST_WORDS; ++k) EXPECT_EQ(got->words[k], route[k]);
      } else {
        EXPECT_EQ(r->targetId, 0u);
        EXPECT_EQ(r->x, c.commonPoint ? 640 : 500 + 10 * i);
        EXPECT_EQ(r->y, c.commonPoint ? 480 : 600 + 20 * i);
      }
    }
    EndFakeSession();
  }
}

// The table's own count of the words, whatever the sender: ids, positions,
// targets and points make six per unit when nothing is common.
TEST_F(GroupOrderTest, TheLayoutFollowsTheTable) {
  // The blocks follow each other without gaps: five ids take 20 bytes, positions 40, targets 20
  // and points 40, so the last ends at 192, which is also the size. A route offset of 0 means
  // there is no route.
  GroupOrderLayout l = GroupOrderLayoutOf(ORDER_MOVE, 0, 0, 0, 5);
  EXPECT_EQ(l.size, 48 + 4 * (6 + 6 * 5));
  EXPECT_EQ(l.units, 72);
  EXPECT_EQ(l.positions, 72 + 20);
  EXPECT_EQ(l.targets, 72 + 20 + 40);
  EXPECT_EQ(l.points, 72 + 20 + 40 + 20);
  EXPECT_EQ(l.route, 0);
  l = GroupOrderLayoutOf(ORDER_PATROL, 7, 0, -1, GROUP_ORDER_MAX_UNITS);
  EXPECT_EQ(l.size, 48 + 4 * (6 + 3 * 256 + 32));
}

// 256 units with their own targets and points need more than the 6192
// bytes of one message: they go in parts, and every unit is ordered.
TEST_F(GroupOrderTest, AFullSelectionGoesInPartsThatFit) {
  std::vector<int32_t> units;
  int32_t enemy = Unit(tank, 3000.0f, 3000.0f, SIDE_OTHER);
  Fields(ORDER_MOVE, 0, 0, 0, 5);
  for (int32_t i = 0; i < GROUP_ORDER_MAX_UNITS; ++i) {
    units.push_back(Unit(tank, 100.0f + 4.0f * static_cast<float>(i), 200.0f));
    // Odd units carry the no-target value in their own target word, so they must fall back to
    // their own points while even ones go to the enemy.
    uint32_t target = i % 2 == 0 ? gObjects[enemy].uniqueId : 0xFFFFFFFFu;
    ASSERT_EQ(AppendGroupOrderUnit(gObjects[units.back()].uniqueId, target, 1000 + i, 2000 - i), 1);
  }
  EXPECT_EQ(AppendGroupOrderUnit(gObjects[enemy].uniqueId, 0, 0, 0), 0) << "the table is full";
  StartFakeSession(2, 0);
  SendGroupOrderMessage();
  SendQueuedMessages();
  std::vector<std::vector<uint8_t>> parts = MessagesSentTo(2, MSG_GROUP_ORDER);
  EndFakeSession();
  ASSERT_EQ(parts.size(), 2u);
  int32_t carried = 0;
  for (const std::vector<uint8_t>& m : parts) {
    EXPECT_LE(static_cast<int32_t>(m.size()), NET_MESSAGE_CAP);
    // Byte 64 is payload word 4, the number of units in this part.
    carried += NetGet(m.data(), 64);
  }
  EXPECT_EQ(carried, GROUP_ORDER_MAX_UNITS);
  // Received is not used here because it would refill the order lists for each part and wipe the
  // orders of the part before.
  FillOrderListSteps(0x64);
  StartFakeSession(2, 1);
  int32_t ordered = 0;
  for (std::vector<uint8_t>& m : parts) ordered += ApplyGroupOrderMessage(m.data(), static_cast<int32_t>(m.size()));
  EXPECT_EQ(ordered, GROUP_ORDER_MAX_UNITS);
  // Steps of 51 visit 0, 51, 102 and so on to 255, which covers both ends of the selection and
  // alternates even and odd units.
  for (int32_t i = 0; i < GROUP_ORDER_MAX_UNITS; i += 51) {
    const CommandRecord* r = OrderOf(units[static_cast<size_t>(i)]);
    if (r == nullptr) continue;  // the order lists hold only so many units
    EXPECT_EQ(r->x, i % 2 == 0 ? 3000 : 1000 + i) << i;
  }
}

TEST_F(GroupOrderTest, UnitsTheReceiverLacksAreSkippedAndTheRestObey) {
  int32_t a = Unit(tank, 100.0f, 100.0f), b = Unit(tank, 200.0f, 100.0f), c = Unit(tank, 300.0f, 100.0f);
  Fields(ORDER_MOVE, 700, 700, -1);
  for (int32_t u : {a, b, c}) AppendGroupOrderUnit(gObjects[u].uniqueId, 0, 0, 0);
  std::vector<uint8_t> m = Sent();
  // Both changes come after sending, so the message still names all three units and only the
  // receiver's world differs.
  ClearObjectSlot(b);
  gObjects[c].morale = 0;  // broken: takes no orders
  EXPECT_EQ(Received(m), 1);
  EXPECT_NE(OrderOf(a), nullptr);
  EXPECT_EQ(OrderOf(c), nullptr);
}

struct HostileOrderCase {
  const char* what;
  // Word w lies at byte 48 + 4 * w: word 0 is the order code, 4 the unit count, 6 and 7 the two
  // ids, and 8 the first unit's x position.
  int32_t at;      // payload word to overwrite (-1 none)
  int32_t value;
  int32_t cut;     // bytes cut off the end
  int32_t answer;
};

// Bad counts, lengths and order codes refuse the whole message, while a bad id or position costs
// only the unit it belongs to. The two units make 16 payload words; a count of 3 would need 6 + 5
// * 3 = 21.
TEST_F(GroupOrderTest, HostileGroupOrdersAreRefusedWithoutHarm) {
  const HostileOrderCase cases[] = {
      {"257 units", 4, 257, 0, 0},
      {"a huge count", 4, 0x40000000, 0, 0},
      {"a negative count", 4, -1, 0, 0},
      {"no units", 4, 0, 0, 0},
      {"more units than bytes", 4, 3, 0, 0},
      {"the per-unit points cut short", -1, 0, 4, 0},
      {"the production order", 0, ORDER_CHOOSE_PRODUCTION, 0, 0},
      {"an order code past the table", 0, 999, 0, 0},
      {"a NaN position", 8, 0x7FC00000, 0, 1},
      {"an id nobody holds", 6, 0x00ABCDEF, 0, 1},
  };
  for (const HostileOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjects();
    int32_t a = Unit(tank, 100.0f, 100.0f), b = Unit(tank, 200.0f, 100.0f);
    Fields(ORDER_MOVE, 0, 0, -1);
    AppendGroupOrderUnit(gObjects[a].uniqueId, 0, 500, 500);
    AppendGroupOrderUnit(gObjects[b].uniqueId, 0, 600, 600);
    std::vector<uint8_t> m = Sent();
    ASSERT_FALSE(m.empty());
    if (c.at >= 0) NetPutI(m.data(), 48 + 4 * c.at, c.value);
    m.resize(m.size() - static_cast<size_t>(c.cut));
    EXPECT_EQ(Received(m), c.answer);
    EXPECT_EQ(OrderOf(a) != nullptr ? 1 : 0, 0) << "the first unit never obeys";
    // The damaged unit words all belong to the first unit, so an answer of 1 has to mean the
    // second one got its order.
    EXPECT_EQ(OrderOf(b) != nullptr ? 1 : 0, c.answer);
    // A NaN written into the placement would fail this too, since NaN equals nothing.
    EXPECT_EQ(gPlacements[a].x, 100.0f);
    EndFakeSession();
  }
}

TEST_F(GroupOrderTest, NothingIsSentInSinglePlayerOrForNoUnits) {
  int32_t a = Unit(tank);
  Fields(ORDER_MOVE, 700, 700, -1);
  SendGroupOrderMessage();  // single player: nothing, and no crash
  StartFakeSession(2, 0);
  SendGroupOrderMessage();
  SendQueuedMessages();
  EXPECT_TRUE(MessagesSentTo(2, MSG_GROUP_ORDER).empty());
  // The same order with one unit added does go out, which shows that the empty result above was
  // due to the missing units.
  AppendGroupOrderUnit(gObjects[a].uniqueId, 0, 0, 0);
  SendGroupOrderMessage();
  SendQueuedMessages();
  EXPECT_EQ(MessagesSentTo(2, MSG_GROUP_ORDER).size(), 1u);
}

}  // namespace
