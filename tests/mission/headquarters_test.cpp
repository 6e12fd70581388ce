#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lodgment_test_support.h"
#include "mission/headquarters.h"
#include "mission/skirmish_setup.h"
#include "world/behaviour_table.h"
#include "mission/scripts/vada_links.h"
#include "net/net_services.h"

namespace {

class Headquarters : public LodgmentWorld {
 protected:
  void SetUp() override {
    LodgmentWorld::SetUp();
    us = AddResource(US_HEADQUARTERS, "BUILDING");
    ila = AddResource(ILA_HEADQUARTERS, "BUILDING");
    dummy = AddResource(SKIRMISH_CARRIER_RESOURCE);
    gNetPlayers[0].faction = 1;
    gNetPlayers[1].faction = 0;
  }
  void TearDown() override {
    gSkirmishGame = 0;
    LodgmentWorld::TearDown();
  }
  // A pass with n start markers at (100 k, 50 k), k = 1..n.
  void RunWithMarkers(int32_t n, std::initializer_list<const char*> more = {}) {
    Feed({});
    for (int32_t k = 1; k <= n; ++k) {
      std::string lodge = "LODGE Marker 0 " + std::to_string(100 * k) + " " + std::to_string(50 * k) + " 0 0 0 0 0";
      ReadLodgmentLine(lodge.c_str(), "LODGE");
      ReadLodgmentLine("EXTRA 0 3 0 0 0 0 NONE", "EXTRA");
    }
    for (const char* line : more) {
      char word[KEYWORD_LINE_SIZE];
      ReadFirstWord(line, word, sizeof word);
      ReadLodgmentLine(line, word);
    }
    FinishLodgmentPass();
  }
  std::vector<int32_t> Of(int32_t resource) {
    std::vector<int32_t> v;
    for (int32_t s = 0; s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == resource) v.push_back(s);
    return v;
  }
  int32_t us = 0, ila = 0, dummy = 0;
};

TEST_F(Headquarters, SinglePlayerWithZeroOneAndTwoStartPositions) {
  const struct {
    int32_t markers;
    size_t us, ila;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 1}};
  for (const auto& c : cases) {
    ClearObjectTables();
    PlaceLodgmentCount(2);
    SeedRandom(11);
    RunWithMarkers(c.markers);
    EXPECT_EQ(Of(us).size(), c.us) << c.markers;
    EXPECT_EQ(Of(ila).size(), c.ila) << c.markers;
    if (c.us == 1) {
      int32_t h = Of(us)[0];
      EXPECT_EQ(gPlacements[h].side, SIDE_LOCAL);
      EXPECT_EQ(gObjects[h].counted, 0);
      EXPECT_EQ(gObjects[h].behaviourHandler, HANDLER_NONE);
      EXPECT_NE(gObjects[h].uniqueId, 0u) << "headquarters are ordinary objects with ids";
    }
    if (c.ila == 1) {
      int32_t a = Of(us)[0], b = Of(ila)[0];
      EXPECT_EQ(gPlacements[b].side, SIDE_OTHER);
      EXPECT_FALSE(gPlacements[a].x == gPlacements[b].x && gPlacements[a].y == gPlacements[b].y)
          << "two different start positions";
    }
  }
}

TEST_F(Headquarters, AFixedSeedPicksTheSamePositions) {
  float first[2] = {};
  for (int32_t run = 0; run < 2; ++run) {
    ClearObjectTables();
    PlaceLodgmentCount(2);
    SeedRandom(5);
    RunWithMarkers(4);
    float x = gPlacements[Of(us)[0]].x, y = gPlacements[Of(ila)[0]].x;
    if (run == 0) {
      first[0] = x;
      first[1] = y;
    } else {
      EXPECT_EQ(x, first[0]);
      EXPECT_EQ(y, first[1]);
    }
  }
}

TEST_F(Headquarters, OtherStartIndexAlwaysDiffers) {
  SeedRandom(3);
  for (int32_t count = 2; count < 6; ++count) {
    for (int32_t first = 0; first < count; ++first) {
      for (int32_t n = 0; n < 20; ++n) {
        int32_t other = DrawOtherStartIndex(count, first);
        EXPECT_NE(other, first);
        EXPECT_GE(other, 0);
        EXPECT_LT(other, count);
      }
    }
  }
}

TEST_F(Headquarters, NetworkOwnHeadquartersUsesItsMarkerOnlyWhenTheMapHasIt) {
  // The own start position is 0 here; a map without markers gets none.
  StartNetworkGame(0);
  gPlayerIds[1] = gPlayerIds[2] = gPlayerIds[3] = 0;
  RunWithMarkers(0);
  EXPECT_TRUE(Of(us).empty());
  EXPECT_TRUE(Of(ila).empty());
  ClearObjectTables();
  PlaceLodgmentCount(2);
  RunWithMarkers(1);
  auto hq = GetOwnSide() == 0 ? Of(us) : Of(ila);
  ASSERT_EQ(hq.size(), 1u);
  EXPECT_EQ(gPlacements[hq[0]].x, 100.0f);
  EXPECT_EQ(gPlacements[hq[0]].side, SIDE_LOCAL);
}

// Every machine places every present player's headquarters, at the player's
// start position, of the player's nation, under the id the owner's machine
// gives it (the owner's bit), on the own side only for this machine's player;
// and the same ids on every machine, whichever machine it is.
TEST_F(Headquarters, EveryMachinePlacesEveryPlayersHeadquartersUnderItsOwnersId) {
  for (int32_t local : {0, 1, 2}) {
    ClearObjectTables();
    PlaceLodgmentCount(2);
    StartNetworkGame(local);
    gPlayerIds[2] = 0;  // slot 2 is empty
    gNetPlayers[0] = NetPlayer{};
    gNetPlayers[1] = NetPlayer{};
    gNetPlayers[3] = NetPlayer{};
    gNetPlayers[0].startPosition = 2;
    gNetPlayers[1].faction = 1;
    gNetPlayers[1].startPosition = 3;
    gNetPlayers[3].startPosition = 1;
    RunWithMarkers(3);
    std::vector<int32_t> hqs = Of(us);
    for (int32_t h : Of(ila)) hqs.push_back(h);
    std::sort(hqs.begin(), hqs.end());
    ASSERT_EQ(hqs.size(), 3u) << "machine " << local;
    struct Want {
      int32_t resource, owner;
      float x;
    } want[] = {{us, 1, 200.0f}, {ila, 2, 300.0f}, {us, 4, 100.0f}};
    for (size_t k = 0; k < 3; ++k) {
      const int32_t h = hqs[k];
      EXPECT_EQ(gObjects[h].resourceIndex, want[k].resource) << "machine " << local << " player " << want[k].owner;
      EXPECT_EQ(gObjects[h].ownerPlayer, want[k].owner);
      EXPECT_EQ(gObjects[h].uniqueId, (1u << (23 + want[k].owner)) | 0x800001u);
      EXPECT_EQ(gPlacements[h].uniqueId, gObjects[h].uniqueId);
      EXPECT_EQ(gPlacements[h].x, want[k].x);
      EXPECT_EQ(gPlacements[h].side, want[k].owner == local + 1 ? SIDE_LOCAL : SIDE_OTHER);
    }
    gNetPlayers[0] = gNetPlayers[1] = gNetPlayers[3] = NetPlayer{};
  }
}

TEST_F(Headquarters, SkirmishPlacesBothPlayersAndPicksTheScriptSet) {
  gSkirmishGame = 1;
  SeedRandom(9);
  gSkirmishScriptSet = 7;
  RunWithMarkers(2);
  auto opponent = Of(ila);  // player slot 0 is I.L.A. here, on side 2
  auto own = Of(us);
  ASSERT_EQ(opponent.size(), 1u);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(gPlacements[opponent[0]].side, SIDE_OTHER);
  EXPECT_EQ(gPlacements[own[0]].side, SIDE_LOCAL);
  // No open water near the opponent's headquarters: the standard scripts.
  EXPECT_EQ(gSkirmishScriptSet, 0);
}

// Whichever start each side's headquarters is drawn for, the units standing
// beside a start go with their side: a unit within reach of a start moves,
// keeping its offset from it, to the start of its own side's headquarters.
// What stands far from every start, what is no unit, and every unit of a
// single-player mission stay where the file puts them.
TEST_F(Headquarters, SkirmishStartUnitsGoToTheirOwnSidesStart) {
  AddResource("Post");
  // Start markers at (1000, 1000) and (3000, 1000).
  const float startX[2] = {1000.0f, 3000.0f};
  const struct {
    const char* resource;
    int32_t side, x, y;
    bool unit;  // a unit beside a start
  } placed[] = {{"Tank", 1, 880, 1000, true},  {"Tank", 1, 880, 1040, true}, {"Tank", 2, 2880, 960, true},
                {"Tank", 2, 2000, 2000, false}, {"Post", 1, 1000, 1100, false}};
  bool drawn[2] = {false, false};
  for (uint32_t skirmish : {1u, 0u}) {
    for (int32_t seed = 1; seed <= 12; ++seed) {
      ClearObjectTables();
      PlaceLodgmentCount(2);
      gSkirmishGame = skirmish;
      SeedRandom(seed);
      Feed({});
      for (float x : startX) {
        const std::string lodge = "LODGE Marker 0 " + std::to_string(static_cast<int>(x)) + " 1000 0 0 0 0 0";
        ReadLodgmentLine(lodge.c_str(), "LODGE");
        ReadLodgmentLine("EXTRA 0 3 0 0 0 0 NONE", "EXTRA");
      }
      uint32_t id = 700;
      for (const auto& p : placed) {
        const std::string lodge = std::string("LODGE ") + p.resource + " 0 " + std::to_string(p.x) + " " +
                                  std::to_string(p.y) + " 0 0 0 0 0";
        const std::string extra = "EXTRA 0 " + std::to_string(p.side) + " " + std::to_string(++id) + " 0 0 0 NONE";
        ReadLodgmentLine(lodge.c_str(), "LODGE");
        ReadLodgmentLine(extra.c_str(), "EXTRA");
      }
      FinishLodgmentPass();
      const auto a = Of(us), b = Of(ila);
      ASSERT_EQ(a.size(), 1u);
      ASSERT_EQ(b.size(), 1u);
      float home[3] = {0, 0, 0};  // the start of each side's headquarters
      for (int32_t h : {a[0], b[0]}) home[gPlacements[h].side] = gPlacements[h].x;
      if (skirmish) drawn[home[SIDE_LOCAL] == startX[0] ? 0 : 1] = true;
      id = 700;
      for (const auto& p : placed) {
        const int32_t s = Slot(++id);
        ASSERT_GE(s, 0) << id;
        // The start the file puts it by, and the one it should stand by.
        const float from = p.x < 2000 ? startX[0] : startX[1];
        const float x = skirmish != 0 && p.unit ? home[p.side] + (p.x - from) : static_cast<float>(p.x);
        EXPECT_EQ(gPlacements[s].x, x) << "seed " << seed << " skirmish " << skirmish << " id " << id;
        EXPECT_EQ(gPlacements[s].y, static_cast<float>(p.y)) << id;
        EXPECT_EQ(gObjects[s].homeX, static_cast<int32_t>(x)) << "its home goes with it";
        EXPECT_EQ(gObjects[s].destinationX, static_cast<int32_t>(x));
        EXPECT_EQ(gObjects[s].bounds[0], x - 2.0f) << "and its footprint";
      }
    }
  }
  EXPECT_TRUE(drawn[0] && drawn[1]) << "the seeds give both draws";
}

TEST_F(Headquarters, SkirmishScriptCarriersOnlyWithoutOpponentScripts) {
  gSkirmishGame = 1;
  RunWithMarkers(0);
  auto carriers = Of(dummy);
  ASSERT_EQ(carriers.size(), 4u);
  for (int32_t k = 0; k < 4; ++k) {
    int32_t c = carriers[k];
    EXPECT_EQ(gPlacements[c].x, -200.0f);
    EXPECT_EQ(gPlacements[c].y, -200.0f - 10.0f * k);
    EXPECT_EQ(gPlacements[c].altitude, -20);
    EXPECT_EQ(gPlacements[c].side, SIDE_OTHER);
    EXPECT_EQ(gObjects[c].vadaTriggerKind, 1);
    EXPECT_EQ(gObjects[c].vadaScript, k + 1);
    EXPECT_EQ(gObjects[c].vadaFlags & 9u, 9u);
  }
  for (int32_t c : carriers) EXPECT_EQ(gObjects[c].behaviourHandler, HandlerIdOf(RUN_C2));

  ClearObjectTables();
  PlaceLodgmentCount(2);
  RunWithMarkers(0, {"LODGE Tank 0 10 10 0 0 0 0 0", "EXTRA 0 2 5 3 1 0 NONE"});
  EXPECT_TRUE(Of(dummy).empty()) << "the mission gives the opponent a script";

  ClearObjectTables();
  PlaceLodgmentCount(2);
  gSkirmishGame = 0;
  RunWithMarkers(0);
  EXPECT_TRUE(Of(dummy).empty()) << "single player has no carriers";
}

}  // namespace
