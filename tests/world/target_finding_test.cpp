#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "net/lobby_state.h"
#include "net/net_services.h"
#include "platform/graphics/render_target.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/target_finding.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world_fixture.h"

namespace {

class TargetFindingTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    SetMapSize(8, 8);  // 2560 units square
    gNetMode = 0;
    tank_ = AddResource("Tank", "LAND");
    // The detector stands in slot 4; the scan runs in its phase.
    while (gObjectCount < 4) AddObject({.resource = tank_, .x = 100.0f, .y = 100.0f, .side = SIDE_LOCAL});
    scout_ = AddObject({.resource = tank_, .x = 1000.0f, .y = 1000.0f, .side = SIDE_LOCAL});
    ObjectRecord& o = gObjects[scout_];
    o.detectionRange = 400;
    o.weaponFlags = 3;  // hits ground and air
    o.target = -1;
    gTargetScanPhase = scout_ % 4;
  }
  void TearDown() override {
    gNetMode = 0;
    SetMapSize(0, 0);
  }
  int32_t Enemy(float dx, int32_t visibility) {
    int32_t e = AddObject({.resource = tank_, .x = 1000.0f + dx, .y = 1000.0f, .side = SIDE_OTHER});
    gObjects[e].visibility = visibility;
    return e;
  }
  int32_t tank_ = 0, scout_ = 0;
};

TEST_F(TargetFindingTest, AnEnemyIsSeenWithinItsVisibilityShareOfTheRange) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, int32_t>> enemies;  // distance east, visibility
    int32_t chosen;                                  // index into enemies, -1 none
  } cases[] = {
      {"visibility 50 at 200", {{200.0f, 50}}, 0},
      {"visibility 50 at 201", {{201.0f, 50}}, -1},
      {"within half the reach: taken at once", {{199.0f, 100}, {50.0f, 100}}, 0},
      {"beyond half the reach: the scan goes on to a nearer one", {{250.0f, 100}, {50.0f, 100}}, 1},
      {"a nearer one later but out of its own reach", {{300.0f, 100}, {100.0f, 10}}, 0},
      {"never beyond 4096", {{4100.0f, 2000}}, -1},
  };
  for (const Case& c : cases) {
    gObjectCount = scout_ + 1;
    std::vector<int32_t> slots;
    for (auto [d, v] : c.enemies) slots.push_back(Enemy(d, v));
    int32_t expected = c.chosen < 0 ? 0 : slots[c.chosen];
    EXPECT_EQ(FindTargetForObject(scout_), expected) << c.name;
    if (expected) {
      EXPECT_TRUE(gObjects[expected].flags & 0x1) << c.name << ": marked spotted";
      EXPECT_EQ(gObjects[expected].spottedTimer, 100) << c.name;
    }
  }
}

// The scan rules a candidate out along one axis before it takes a root; at
// the edges of the reach and of the best distance so far, off the axis and
// at fractions of a unit, the answer is the one the whole distance gives.
TEST_F(TargetFindingTest, TheAxisShortcutsGiveTheAnswerOfTheWholeDistance) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> enemies;  // east, south, visibility
    int32_t chosen;                             // index into enemies, -1 none
  } cases[] = {
      {"200.9 east at reach 200: truncated to 200, seen", {{200.9f, 0.0f, 50.0f}}, 0},
      {"201 east at reach 200: not seen", {{201.0f, 0.0f, 50.0f}}, -1},
      {"diagonal, root 200.1 at reach 200: seen", {{141.5f, 141.5f, 50.0f}}, 0},
      {"diagonal, root 201.5 at reach 200: not seen", {{142.5f, 142.5f, 50.0f}}, -1},
      {"south only, 200.5 at reach 200: seen", {{0.0f, 200.5f, 50.0f}}, 0},
      {"best 300; the next at 299.5 is nearer", {{300.0f, 0.0f, 100.0f}, {0.0f, 299.5f, 100.0f}}, 1},
      {"best 300; the next at 300.5 is not", {{300.0f, 0.0f, 100.0f}, {0.0f, 300.5f, 100.0f}}, 0},
      {"best 300; a diagonal at root 299.8 is nearer", {{300.0f, 0.0f, 100.0f}, {212.0f, 212.0f, 100.0f}}, 1},
      {"west of the scout counts the same", {{-200.9f, 0.0f, 50.0f}}, 0},
  };
  for (const Case& c : cases) {
    gObjectCount = scout_ + 1;
    std::vector<int32_t> slots;
    for (const auto& e : c.enemies) {
      int32_t slot = Enemy(e[0], static_cast<int32_t>(e[2]));
      gPlacements[slot].y += e[1];
      slots.push_back(slot);
    }
    EXPECT_EQ(FindTargetForObject(scout_), c.chosen < 0 ? 0 : slots[c.chosen]) << c.name;
  }
}

// Inside a world tick the scan bounds every candidate's visibility by the
// largest in the tables; the answers must be those of a scan reading each
// candidate's own, whatever the visibilities and the detector's range.
TEST_F(TargetFindingTest, TheTicksVisibilityBoundChangesNoAnswer) {
  struct Case {
    const char* name;
    int32_t range;
    std::vector<std::array<float, 3>> enemies;  // east, south, visibility
    int32_t chosen;                             // index into enemies, -1 none
  } cases[] = {
      {"a visibility above every type's: reach 520 sees 500 east", 400, {{500.0f, 0.0f, 130.0f}}, 0},
      {"the same 530 east: out of reach", 400, {{530.0f, 0.0f, 130.0f}}, -1},
      {"south at the bound's edge", 400, {{0.0f, 521.0f, 130.0f}, {0.0f, 300.0f, 100.0f}}, 1},
      {"visibility 0 on the detector's point", 400, {{0.0f, 0.0f, 0.0f}}, 0},
      {"visibility 0 a unit away", 400, {{1.0f, 0.0f, 0.0f}}, -1},
      {"a negative range with a negative visibility reaches", -400, {{100.0f, 0.0f, -50.0f}}, 0},
      {"a negative range with a positive visibility does not", -400, {{100.0f, 0.0f, 50.0f}}, -1},
      {"a reach past a float's whole units", 1 << 22, {{1200.0f, 0.0f, 1.0f}, {1100.0f, 0.0f, 100.0f}}, 0},
  };
  for (const Case& c : cases) {
    gObjectCount = scout_ + 1;
    gObjects[scout_].detectionRange = c.range;
    std::vector<int32_t> slots;
    for (const auto& e : c.enemies) {
      int32_t slot = Enemy(e[0], static_cast<int32_t>(e[2]));
      gPlacements[slot].y += e[1];
      slots.push_back(slot);
    }
    const int32_t expected = c.chosen < 0 ? 0 : slots[c.chosen];
    EXPECT_EQ(FindTargetForObject(scout_), expected) << c.name << ": outside a tick";
    gObjects[scout_].targetLock = 0;
    BeginTargetScanTick();
    EXPECT_EQ(FindTargetForObject(scout_), expected) << c.name << ": inside a tick";
    EndTargetScanTick();
    gObjects[scout_].targetLock = 0;
  }
}

TEST_F(TargetFindingTest, ALockedTargetHoldsForTwentyCallsWhateverTheDistance) {
  int32_t far = Enemy(1500.0f, 100);  // far beyond 1.25 x 400
  ObjectRecord& o = gObjects[scout_];
  o.target = far;
  o.targetLock = 220;
  for (int32_t call = 1; call <= 20; ++call) ASSERT_EQ(FindTargetForObject(scout_), far) << "call " << call;
  EXPECT_EQ(o.targetLock, 200);
  EXPECT_EQ(FindTargetForObject(scout_), 0) << "the 21st call wants it within 1.25 x reach";
  EXPECT_EQ(o.targetLock, 0);
  // Within 1.25 x reach (500) a locked target stays without the hold.
  gPlacements[far].x = 1000.0f + 500.0f;
  o.targetLock = 5;
  EXPECT_EQ(FindTargetForObject(scout_), far);
  EXPECT_EQ(o.targetLock, 4);
}

TEST_F(TargetFindingTest, AClientNeverScansButTakesItsAttacker) {
  int32_t near = Enemy(100.0f, 100);
  struct Case {
    int32_t net;
    int32_t phaseOffset;
    int32_t expected;
  } cases[] = {{0, 0, near}, {1, 0, near}, {2, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    gNetMode = c.net;
    gTargetScanPhase = (scout_ + c.phaseOffset) % 4;
    EXPECT_EQ(FindTargetForObject(scout_), c.expected) << "net " << c.net << " phase +" << c.phaseOffset;
  }
  gNetMode = 2;
  gObjects[scout_].nearestAirContact = near;
  gObjects[scout_].targetLock = 9;
  EXPECT_EQ(FindTargetForObject(scout_), near) << "the attacker rule runs on a client";
  EXPECT_EQ(gObjects[scout_].targetLock, 0);
}

TEST_F(TargetFindingTest, NoTargetsForUnitsThatMustNotLook) {
  Enemy(100.0f, 100);
  struct Case {
    const char* name;
    void (*set)(int32_t s);
  } cases[] = {
      {"side 3", [](int32_t s) { gPlacements[s].side = SIDE_NEUTRAL; }},
      {"a drop role", [](int32_t s) { gObjects[s].primaryCommand = 12; }},
      {"no automatic engagement", [](int32_t s) { gObjects[s].controlFlags = 0x2; }},
      {"held", [](int32_t s) { gObjects[s].controlFlags = 0x8; }},
      {"far outside the map", [](int32_t s) { gPlacements[s].x = -11.0f; }},
  };
  for (const Case& c : cases) {
    int32_t s = AddObject({.resource = tank_, .x = 1000.0f, .y = 1000.0f, .side = SIDE_LOCAL});
    gObjects[s].detectionRange = 400;
    gObjects[s].weaponFlags = 3;
    gTargetScanPhase = s % 4;
    c.set(s);
    EXPECT_EQ(FindTargetForObject(s), 0) << c.name;
  }
}

TEST_F(TargetFindingTest, InViewBoundsAreInclusive) {
  static uint16_t pixels[4];
  SaveRenderTarget();
  gRenderTarget = RenderTarget{pixels, 640, 480};
  struct Case {
    int32_t x, y, in;
  } cases[] = {{0, 0, 1}, {640, 480, 1}, {641, 0, 0}, {0, 481, 0}, {-1, 10, 0}, {10, -1, 0}, {320, 240, 1}};
  for (const Case& c : cases) {
    gObjects[scout_].screenCellX = c.x;
    gObjects[scout_].screenCellY = c.y;
    EXPECT_EQ(IsObjectInView(scout_), c.in) << c.x << "," << c.y;
  }
  RestoreRenderTarget();
}

TEST_F(TargetFindingTest, AGroundMarkNearAPointCountsOnlyForObjectsMadeInPlay) {
  int32_t mark = Enemy(0.0f, 0);
  gObjects[mark].flags |= 0x20;
  gMissionObjectCount = static_cast<uint32_t>(mark);
  EXPECT_EQ(IsMarkedObjectNear(1030, 970, 30), 1);
  EXPECT_EQ(IsMarkedObjectNear(1031, 1000, 30), 0);
  gMissionObjectCount = static_cast<uint32_t>(mark + 1);
  EXPECT_EQ(IsMarkedObjectNear(1000, 1000, 30), 0) << "a mission object";
  gMissionObjectCount = 0;
}

// The lobby's choice of the two players (0 U.S., 1 I.L.A.), both present.
void SeatPlayers(int32_t first, int32_t second) {
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  gPlayerIds[0] = 5;
  gPlayerIds[1] = 6;
  gNetPlayers[0].faction = first;
  gNetPlayers[1].faction = second;
  gNetPlayers[0].state = gNetPlayers[1].state = RECORD_PLAYING;
}

struct CampCase {
  const char* what;
  int32_t net;           // gNetMode
  int32_t first, second;  // the players' sides in the lobby
  int32_t sideA, ownerA, sideB, ownerB;
  bool enemies;
};

// Who fights whom. In single player the side decides. In a network game
// every other player's objects are on side 2 (this machine's player's on
// side 1): players of the two lobby sides, and any two of different owners,
// fight. Players all of one side play together against the mission's own
// opponent: an ally's objects, and the mission's own of the players' side,
// are friends whatever side they stand on here, the mission's others the
// enemy of all of them.
TEST_F(TargetFindingTest, PlayersOfOneSideFightTheMissionsOpponentTogether) {
  const CampCase cases[] = {
      {"single player: another side", 0, 0, 0, 1, 0, 2, 0, true},
      {"single player: the same side", 0, 0, 0, 2, 0, 2, 0, false},
      {"both U.S.: an ally's object", 1, 0, 0, 1, 1, 2, 2, false},
      {"both U.S.: the mission's U.S. unit and my headquarters", 1, 0, 0, 1, 0, 1, 1, false},
      {"both U.S.: the mission's U.S. unit and an ally's headquarters", 1, 0, 0, 1, 0, 2, 2, false},
      {"both U.S.: the opponent and an ally's headquarters", 1, 0, 0, 2, 0, 2, 2, true},
      {"both U.S.: the opponent and my headquarters", 1, 0, 0, 2, 0, 1, 1, true},
      {"both U.S.: the opponent among itself", 1, 0, 0, 2, 0, 2, 0, false},
      {"both U.S.: a neutral object is of another side only", 1, 0, 0, 2, 0, 3, 0, true},
      {"both U.S.: a neutral object of a player's too", 1, 0, 0, 1, 1, 3, 2, true},
      {"both I.L.A.: the mission's I.L.A. unit and an ally's object", 2, 1, 1, 2, 0, 2, 1, false},
      {"both I.L.A.: the mission's U.S. unit is the opponent", 2, 1, 1, 1, 0, 2, 1, true},
      {"one of each: the other player", 1, 0, 1, 1, 1, 2, 2, true},
      {"one of each: the mission's unit and a player of its side", 1, 0, 1, 1, 0, 1, 1, true},
      {"one of each: the same owner", 1, 0, 1, 1, 1, 1, 1, false},
  };
  for (const CampCase& c : cases) {
    SCOPED_TRACE(c.what);
    gNetMode = c.net;
    SeatPlayers(c.first, c.second);
    EXPECT_EQ(AreEnemySides(c.sideA, c.ownerA, c.sideB, c.ownerB), c.enemies);
    EXPECT_EQ(AreEnemySides(c.sideB, c.ownerB, c.sideA, c.ownerA), c.enemies) << "both ways";
  }
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
}

// On the server of a shared fight the mission's own U.S. tank passes over
// the host's headquarters beside it and takes the opponent's tank further
// off; with players on both sides the headquarters is another owner's, and
// the nearer.
TEST_F(TargetFindingTest, TheMissionsOwnUnitsSpareThePlayersOfTheirSide) {
  gNetMode = 1;
  int32_t hq = AddObject({.resource = tank_, .x = 1050.0f, .y = 1000.0f, .side = SIDE_LOCAL, .owner = 1});
  int32_t opponent = Enemy(150.0f, 100);
  gObjects[hq].visibility = 100;
  for (int32_t ila : {0, 1}) {
    SCOPED_TRACE(ila ? "one of each side" : "both U.S.");
    SeatPlayers(0, ila);
    gObjects[scout_].target = -1;
    gObjects[scout_].targetLock = 0;
    EXPECT_EQ(FindTargetForObject(scout_), ila ? hq : opponent);
  }
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
}

}  // namespace
