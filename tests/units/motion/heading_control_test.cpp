// Object lookup by id, heading normalisation, turn rates and banking, one
// turn step, and the radar scan, on a small writer-made map.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/lobby_state.h"
#include "net/net_services.h"
#include "units/motion/heading_control.h"
#include "world/objects/objects.h"
#include "world/map/terrain_test_support.h"

namespace {

// Drives the heading and radar functions on units written into the global object tables, then
// reads the outcome back from those tables. A test makes its units through Unit, sets the fields
// its case turns on in gObjects, gPlacements or gResources, makes the call and checks what
// changed; a turn test makes one call per tick. Angles count 4096 to a full turn, anticlockwise as
// seen on the map: 0 points to +x, 1024 to -y (up the map) and 2048 to -x. The tables and the
// network mode are shared by the tests, so a test that changes the mode relies on TearDown, and
// the one that fills the player tables clears them itself.
class HeadingTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    // A 10 x 10 map of dirt with a lake in the top-left cell.
    std::vector<std::string> rows(10, std::string(10, '~'));
    LoadPaint(10, 10, rows);
  }
  void TearDown() override {
    // Tests switch the mode to 1 and may stop early at a failed ASSERT, so it is reset here; left
    // at 1, it would take the turn boost away from the tests that follow.
    gNetMode = 0;
    TerrainTest::TearDown();
  }
  // Adds a resource for the unit and returns the slot of its object. Tests later change that
  // resource (rotateLink, type) to affect one unit, which works because units do not share a
  // resource, even under the same name.
  int32_t Unit(const char* name, const char* type, int32_t armor, float speed, float x = 1600.0f, float y = 1600.0f,
               int16_t altitude = 0, uint8_t side = SIDE_LOCAL) {
    int32_t r = AddResource(name, type, armor);
    gResources[r].speed = speed;
    gResources[r].stealthFactor = 100;
    return AddObject({r, x, y, 0, side, 0, altitude});
  }
};

// The answer 0 stands for "not found", so slot 0 can never be told apart from a miss and callers
// must not keep a findable object there.
TEST_F(HeadingTest, FindObjectByUniqueIdAnswersTheFirstSlotAndNeverSlotZero) {
  int32_t a = Unit("A", "LAND", 3, 1.0f);
  int32_t b = Unit("B", "LAND", 3, 1.0f);
  EXPECT_EQ(FindObjectByUniqueId(gObjects[b].uniqueId), b);
  EXPECT_EQ(FindObjectByUniqueId(0), 0);
  EXPECT_EQ(FindObjectByUniqueId(0x7654321), 0);
  gObjects[b].uniqueId = gObjects[a].uniqueId;  // a duplicate: the lower slot answers
  EXPECT_EQ(FindObjectByUniqueId(gObjects[a].uniqueId), a);
  gObjects[0].uniqueId = 77;  // slot 0 is found as "0", which reads as none
  EXPECT_EQ(FindObjectByUniqueId(77), 0);
  // The search is bounded by gObjectCount: the record of a is still in its slot, but with a count
  // of 0 it is out of reach.
  gObjectCount = 0;
  EXPECT_EQ(FindObjectByUniqueId(gObjects[a].uniqueId), 0);
}

// A heading pair as stored, then the same pair after the call and the error, which is the size of
// the difference without its sign.
struct NormaliseRow {
  int32_t heading, desired;
  int32_t heading_after, desired_after, error;
};

// The wanted heading is shifted by a full turn when it lies more than 2048 away, so plain
// subtraction gives the short way round. From 100 to 4000 the gap is 3900, so 4000 becomes -96 and
// the error is 196; a gap of exactly 2048 is left alone, while 2049 becomes -2047. The stored
// wanted heading can therefore lie below 0 or above 4095, and a heading of -4096 ends as 4096, not
// 0.
TEST_F(HeadingTest, HeadingsAreNormalisedAndTheWantedHeadingUnwrapped) {
  const NormaliseRow rows[] = {
      {-1, 4095, 4095, 4095, 0},   {100, 4000, 100, -96, 196},  {4000, 100, 4000, 4196, 196},
      {4101, 10, 5, 10, 5},        {-4096, 0, 4096, 4096, 0},   {0, 2048, 0, 2048, 2048},
      {0, 2049, 0, -2047, 2047},   {-4097, 4095, 4095, 4095, 0},
  };
  int32_t u = Unit("Tank", "LAND", 3, 1.0f);
  for (const NormaliseRow& row : rows) {
    gPlacements[u].heading = static_cast<int16_t>(row.heading);
    gPlacements[u].desiredHeading = row.desired;
    // This call writes the normalised headings back into the placement, so it has to come before
    // the two checks below.
    EXPECT_EQ(GetHeadingError(u), row.error) << row.heading << " " << row.desired;
    EXPECT_EQ(gPlacements[u].heading, row.heading_after) << row.heading;
    EXPECT_EQ(gPlacements[u].desiredHeading, row.desired_after) << row.heading;
  }
}

TEST_F(HeadingTest, SetDesiredHeadingKeepsAFlyersHoldButNotAGroundUnits) {
  int32_t heli = Unit("Heli", "AIR", 7, 3.0f, 1600.0f, 1600.0f, 50);
  gObjects[heli].headingHold = 5;
  gPlacements[heli].desiredHeading = 300;
  EXPECT_EQ(SetDesiredHeading(heli, 0.0f, -10.0f), 300);  // the hold keeps 300
  EXPECT_EQ(gPlacements[heli].desiredHeading, 300);
  // At altitude 1 the helicopter counts as being on the ground: the same call now drops the hold
  // and takes the new heading.
  gPlacements[heli].altitude = 1;
  EXPECT_EQ(SetDesiredHeading(heli, 0.0f, -10.0f), 1024);
  EXPECT_EQ(gObjects[heli].headingHold, 0);
}

TEST_F(HeadingTest, FacingAPointSetsTheHeadingTowardIt) {
  int32_t tank = Unit("Tank", "LAND", 3, 1.0f, 1000.0f, 1000.0f);
  SetDesiredHeadingToward(tank, 1000, 900);  // straight up the map: -y
  EXPECT_EQ(gPlacements[tank].desiredHeading, 1024);
  SetDesiredHeadingToward(tank, 900, 1000);
  EXPECT_EQ(gPlacements[tank].desiredHeading, 2048);
}

// One unit per row, with the turn rate and the bank step expected for it; home goes into
// homeBehaviour and rotateLink into the unit's resource.
struct RateRow {
  const char* what;
  const char* type;
  int32_t armor;
  float speed;
  int16_t altitude;
  uint8_t home;
  int32_t rotateLink;
  float x;
  int32_t rate, bank;
};

// The rate depends on the kind of unit as well as its speed. A tank on dirt at 2.0 gets 2 x 12 + 1
// = 25, while a boat at the same speed gets 10. The slow ground unit and the slow turret type
// differ in rotateLink alone, and that takes the rate from 20 to 0.
TEST_F(HeadingTest, TurnRatesAndBankStepsByKind) {
  const RateRow rows[] = {
      {"helicopter flying", "AIR", 7, 5.0f, 40, 2, 0, 1600.0f, 80, 16},
      {"plane flying", "AIR", 8, 9.0f, 200, 1, 0, 1600.0f, 46, 55},
      {"other flyer", "LAND", 3, 2.5f, -3, 0, 0, 1600.0f, 20, 16},
      {"slow ground unit", "LAND", 3, 0.5f, 0, 0, 0, 1600.0f, 20, 0},
      {"slow turret type", "LAND", 3, 0.5f, 0, 0, 256, 1600.0f, 0, 0},
      {"fixed-rate class 50", "LAND", 50, 2.0f, 0, 0, 0, 1600.0f, 10, 40},
      {"boat on the lake", "SEA", 4, 2.0f, 0, 0, 0, 100.0f, 10, 0},
      {"tank on dirt", "LAND", 3, 2.0f, 0, 0, 0, 1600.0f, 25, 0},
  };
  for (const RateRow& row : rows) {
    // The y follows from x: a row at x 1600 stands at y 1600, and the boat at x 100 stands at y
    // 100.
    int32_t u = Unit(row.what, row.type, row.armor, row.speed, row.x, 100.0f + (row.x > 500 ? 1500.0f : 0.0f), row.altitude);
    gObjects[u].homeBehaviour = row.home;
    gResources[gObjects[u].resourceIndex].rotateLink = row.rotateLink;
    // Starts at a value no row expects, so a bank step of 0 proves that GetTurnRate wrote it.
    int32_t bank = -1;
    EXPECT_EQ(GetTurnRate(u, &bank), row.rate) << row.what;
    EXPECT_EQ(bank, row.bank) << row.what;
  }
}

// After 11 ticks the bank is 31 x 11 = 341, still under 350, so the heading has crept by 1 a tick;
// the twelfth tick brings 372 and the full rate applies in that same tick.
TEST_F(HeadingTest, APlaneBanksUpSlowlyThenTurnsFastThenLevelsOut) {
  int32_t plane = Unit("Plane", "AIR", 8, 5.0f, 1600.0f, 1600.0f, 100);
  gObjects[plane].homeBehaviour = 1;
  gPlacements[plane].heading = 0;
  gPlacements[plane].desiredHeading = 1024;
  // Rate 30 + the boost, bank step 31: one unit per tick until the bank passes 350.
  for (int32_t tick = 1; tick <= 11; ++tick) {
    TurnTowardDesiredHeading(plane);
    EXPECT_EQ(gPlacements[plane].heading, tick);
    EXPECT_EQ(gPlacements[plane].bank, 31 * tick);
  }
  TurnTowardDesiredHeading(plane);  // bank 372: rate (30 + boost 12) + 1
  EXPECT_EQ(gPlacements[plane].bank, 372);
  EXPECT_EQ(gPlacements[plane].heading, 11 + 43);
  int32_t ticks = 0;
  // The limit of 100 ticks makes a plane that never lines up fail at the ASSERT below instead of
  // looping for ever.
  while (gPlacements[plane].heading != 1024 && ticks < 100) {
    TurnTowardDesiredHeading(plane);
    ++ticks;
  }
  ASSERT_EQ(gPlacements[plane].heading, 1024);
  EXPECT_EQ(gPlacements[plane].bank, 352);  // eased in the tick the turn ended
  for (int32_t expect = 332; expect >= 12; expect -= 20) {
    TurnTowardDesiredHeading(plane);
    EXPECT_EQ(gPlacements[plane].bank, expect);
  }
  // The last step is cut short: 12 - 20 would tip the plane to the other side, so the bank stops
  // at 0.
  TurnTowardDesiredHeading(plane);
  EXPECT_EQ(gPlacements[plane].bank, 0);
  EXPECT_EQ(gObjects[plane].turnBoost, 0.0f);
}

TEST_F(HeadingTest, GroundTurnsOnTheSpotSnapsAndNeverTurners) {
  int32_t truck = Unit("Truck", "LAND", 3, 3.0f);
  // The object's own speed sets the rate, not the 3.0 of its resource, which would give 37 instead
  // of 15 before the boost.
  gObjects[truck].speed = 1.2f;
  gPlacements[truck].desiredHeading = 1024;
  TurnTowardDesiredHeading(truck);
  EXPECT_EQ(gPlacements[truck].heading, 6 * (15 + 2));  // int(1.2 x 12 + 1) + boost 2, six times on the spot
  int32_t slow = Unit("Cart", "LAND", 3, 0.8f);
  gPlacements[slow].desiredHeading = 3000;
  TurnTowardDesiredHeading(slow);
  // 3000 is more than half a turn from 0, so it is unwrapped to 3000 - 4096 = -1096 first. The
  // snap copies that value, which leaves a negative heading in the placement until it is next
  // normalised.
  EXPECT_EQ(gPlacements[slow].heading, -1096);  // snapped to the unwrapped wanted heading
  int32_t rifle = Unit("Rifle", "LAND", 1, 0.5f);
  gObjects[rifle].turnSlowdown = 1;
  gPlacements[rifle].desiredHeading = 700;
  TurnTowardDesiredHeading(rifle);
  EXPECT_EQ(gPlacements[rifle].heading, 700);
  EXPECT_EQ(gObjects[rifle].turnSlowdown, 0);
  // Class 67 is left untouched by the turn step: it keeps its heading, and its bank of 100 does
  // not level out either, although it is at altitude 30.
  int32_t post = Unit("Post", "LAND", 67, 2.0f, 1600.0f, 1600.0f, 30);
  gPlacements[post].desiredHeading = 700;
  gPlacements[post].bank = 100;
  TurnTowardDesiredHeading(post);
  EXPECT_EQ(gPlacements[post].heading, 0);
  EXPECT_EQ(gPlacements[post].bank, 100);
  // No boost in a network game: every machine turns alike.
  gNetMode = 1;
  int32_t tank = Unit("Tank", "LAND", 3, 2.0f);
  gPlacements[tank].desiredHeading = 1024;
  TurnTowardDesiredHeading(tank);
  // int(2.0 x 12 + 1) = 25, applied once and with nothing added.
  EXPECT_EQ(gPlacements[tank].heading, 25);
  EXPECT_EQ(gObjects[tank].turnBoost, 0.0f);
}

// The radar: one scanner of each kind against candidates around it.
struct RadarRow {
  const char* what;
  int32_t scannerArmor;
  int32_t range;
  float dx;
  int16_t altitude;
  int32_t visibility;
  bool seen;
};

// Range is tested per axis, not as a circle. The target stands at dx and -dx/2, so the first row
// is about 222 away in a straight line and still seen, because 199 is inside 400 x 50 / 100 = 200.
// A half visible high flyer at 600 is likewise past 1000 x 50 / 100 = 500, except for the classes
// that ignore visibility.
TEST_F(HeadingTest, RadarSquaresVisibilityAndLowFlyers) {
  const RadarRow rows[] = {
      {"400 radar, half visible, inside 200", 3, 400, 199.0f, 0, 50, true},
      {"400 radar, half visible, past 200", 3, 400, 201.0f, 0, 50, false},
      {"400 radar, fully visible", 3, 400, 399.0f, 0, 100, true},
      {"long range, low flyer inside 300", 3, 1000, 299.0f, 15, 100, true},
      {"long range, low flyer past 300", 3, 1000, 301.0f, 15, 100, false},
      {"long range, high flyer at full range", 3, 1000, 999.0f, 25, 100, true},
      {"long range, half visible high flyer", 3, 1000, 600.0f, 25, 50, false},
      {"class 11 ignores visibility", 11, 1000, 600.0f, 25, 50, true},
      {"class 66 ignores visibility", 66, 400, 399.0f, 0, 50, true},
      {"blind class 33", 33, 400, 10.0f, 0, 100, false},
  };
  for (const RadarRow& row : rows) {
    // Each row starts from empty tables, with slot 0 kept as the "none" slot, so the target is the
    // sole contact the radar can find.
    ClearObjectTables();
    ClearObjectSlot(0);
    gObjectCount = 1;
    int32_t scanner = Unit("Radar", "LAND", row.scannerArmor, 1.0f, 1000.0f, 1000.0f);
    gObjects[scanner].detectionRange = row.range;
    int32_t c = Unit("Target", "AIR", 7, 1.0f, 1000.0f + row.dx, 1000.0f - row.dx / 2, row.altitude, SIDE_OTHER);
    gObjects[c].visibility = row.visibility;
    // The scan answers 0 whether or not it sees the target; the finding shows in the target's flag
    // and timer.
    EXPECT_EQ(RadarScan(scanner), 0);
    EXPECT_EQ((gObjects[c].flags & OBJ_FLAG_SPOTTED) != 0, row.seen) << row.what;
    EXPECT_EQ(gObjects[c].spottedTimer, row.seen ? SPOTTED_TICKS : 0) << row.what;
  }
}

TEST_F(HeadingTest, RadarSkipsOwnSideNeutralsCarriedStealthyAndOffMapObjects) {
  int32_t scanner = Unit("Radar", "LAND", 3, 1.0f, 200.0f, 1000.0f);
  auto candidate = [&](uint8_t side, float x = 300.0f) {
    int32_t c = Unit("C", "LAND", 3, 1.0f, x, 1000.0f, 0, side);
    gObjects[c].visibility = 100;
    return c;
  };
  int32_t own = candidate(SIDE_LOCAL);
  int32_t none = candidate(SIDE_NONE);
  int32_t neutral = candidate(SIDE_NEUTRAL);
  int32_t missile = candidate(SIDE_NEUTRAL);
  // Still on the neutral side: the resource type alone makes the radar report it where the neutral
  // unit before it is skipped.
  gResources[gObjects[missile].resourceIndex].type = RESOURCE_LARGEMISSILE;
  int32_t carried = candidate(SIDE_OTHER);
  gObjects[carried].carrier = 1;
  int32_t stealthy = candidate(SIDE_OTHER);
  gObjects[stealthy].flags |= OBJ_FLAG_STEALTHY;
  int32_t smoking = candidate(SIDE_OTHER);
  gObjects[smoking].flags |= OBJ_FLAG_STEALTHY;
  // A running smoke counter cancels the stealth flag, which is the one difference from the
  // stealthy unit above.
  gObjects[smoking].smokeCounter = 3;
  int32_t effect = candidate(SIDE_OTHER);
  gPlacements[effect].state = 2;
  // 211 units from the scanner and so inside the 300 limit: being off the map is what hides it.
  int32_t offMap = candidate(SIDE_OTHER, -11.0f);
  // Long range: ground contacts within 300 units per axis.
  gObjects[scanner].detectionRange = 1200;
  RadarScan(scanner);
  auto seen = [](int32_t c) { return (gObjects[c].flags & OBJ_FLAG_SPOTTED) != 0; };
  EXPECT_FALSE(seen(own));
  EXPECT_FALSE(seen(none));
  EXPECT_FALSE(seen(neutral));
  EXPECT_TRUE(seen(missile));
  EXPECT_FALSE(seen(carried));
  EXPECT_FALSE(seen(stealthy));
  EXPECT_TRUE(seen(smoking));
  EXPECT_FALSE(seen(effect));
  EXPECT_FALSE(seen(offMap));
}

// On the server of a shared fight (both players chose the U.S. side) the
// machine's sides say only who made an object: the ally's headquarters
// stands on side 2 with the mission's opponent. The opponent's radar sees it
// all the same and passes over its own; the mission's U.S. radar passes over
// it and sees the opponent.
TEST_F(HeadingTest, InASharedFightTheRadarSeesTheEnemyWhateverItsSideHere) {
  gNetMode = 1;
  gPlayerIds[0] = 5;
  gPlayerIds[1] = 6;
  gNetPlayers[0].state = gNetPlayers[1].state = RECORD_PLAYING;
  gNetPlayers[0].faction = gNetPlayers[1].faction = 0;
  auto candidate = [&](uint8_t side, int32_t owner, float x) {
    int32_t c = Unit("C", "LAND", 3, 1.0f, x, 1000.0f, 0, side);
    gObjects[c].visibility = 100;
    gObjects[c].ownerPlayer = owner;
    return c;
  };
  auto seen = [](int32_t c) { return (gObjects[c].flags & OBJ_FLAG_SPOTTED) != 0; };
  int32_t opponentRadar = Unit("Radar", "LAND", 3, 1.0f, 200.0f, 1000.0f, 0, SIDE_OTHER);
  gObjects[opponentRadar].detectionRange = 1200;
  int32_t allysHq = candidate(SIDE_OTHER, 2, 300.0f);
  int32_t opponentsTank = candidate(SIDE_OTHER, 0, 320.0f);
  RadarScan(opponentRadar);
  EXPECT_TRUE(seen(allysHq));
  EXPECT_FALSE(seen(opponentsTank));
  // The first scan left this flag set, and the check after the second scan would read the old
  // sighting.
  gObjects[allysHq].flags &= ~OBJ_FLAG_SPOTTED;
  int32_t usRadar = Unit("Radar", "LAND", 3, 1.0f, 400.0f, 1000.0f, 0, SIDE_LOCAL);
  gObjects[usRadar].detectionRange = 1200;
  RadarScan(usRadar);
  EXPECT_FALSE(seen(allysHq));
  EXPECT_TRUE(seen(opponentsTank));
  gNetMode = 0;
  // TearDown resets the network mode but not the player tables, so they are cleared here for the
  // tests that follow.
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
}

// Lower is 200 and 100 units away along the two axes, Higher 100 and 200, so they tie however the
// axes are combined; the later slot replaces the earlier one. The ground unit is much closer at 10
// units but does not count as an air contact.
TEST_F(HeadingTest, TheNearestAirContactTiesToTheHigherSlot) {
  int32_t scanner = Unit("Radar", "LAND", 3, 1.0f, 1000.0f, 1000.0f);
  gObjects[scanner].detectionRange = 1500;
  gObjects[scanner].nearestAirContact = -1;
  int32_t far = Unit("Far", "AIR", 7, 1.0f, 1500.0f, 1000.0f, 100, SIDE_OTHER);
  int32_t lower = Unit("Lower", "AIR", 7, 1.0f, 1200.0f, 1100.0f, 100, SIDE_OTHER);
  int32_t higher = Unit("Higher", "AIR", 7, 1.0f, 900.0f, 800.0f, 100, SIDE_OTHER);
  int32_t ground = Unit("Ground", "LAND", 3, 1.0f, 1010.0f, 1000.0f, 0, SIDE_OTHER);
  for (int32_t c : {far, lower, higher, ground}) gObjects[c].visibility = 100;
  RadarScan(scanner);
  EXPECT_EQ(gObjects[scanner].nearestAirContact, higher);
}

// The scan arms the target's countdown and copies its position to the spotter as whole units,
// cutting 1150.7 to 1150 instead of rounding it.
TEST_F(HeadingTest, ASpotterCallsInAStrikeOnItsGroundTarget) {
  int32_t spotter = Unit("Spotter", "LAND", 48, 1.0f, 1000.0f, 1000.0f);
  gObjects[spotter].detectionRange = 400;
  gObjects[spotter].controlFlags = CONTROL_RECON_TRIP;
  int32_t target = Unit("Target", "LAND", 3, 1.0f, 1150.7f, 1020.2f, 0, SIDE_OTHER);
  gObjects[target].visibility = 100;
  gObjects[spotter].target = target;
  RadarScan(spotter);
  EXPECT_EQ(gObjects[target].detonationTicks, CALLED_STRIKE_TICKS);
  EXPECT_EQ(gObjects[spotter].targetX, 1150);
  EXPECT_EQ(gObjects[spotter].targetY, 1020);
  // In a network game only a side-1 spotter arms the strike.
  gNetMode = 1;
  gObjects[target].detonationTicks = 0;
  // The sides are swapped together so that the target remains an enemy; the spotter's side is then
  // what keeps the strike from being armed.
  gPlacements[spotter].side = SIDE_OTHER;
  gPlacements[target].side = SIDE_LOCAL;
  RadarScan(spotter);
  EXPECT_EQ(gObjects[target].detonationTicks, 0);
  // A jammer jams instead of scanning.
  int32_t jammer = Unit("Jammer", "LAND", 27, 1.0f, 1000.0f, 1000.0f);
  gObjects[jammer].detectionRange = 400;
  // Clears the sighting left by the earlier scans. With the target back on the other side, fully
  // visible and within 400, an ordinary radar would spot it, so a clear flag shows that the jammer
  // did not scan.
  gObjects[target].flags = 0;
  gPlacements[target].side = SIDE_OTHER;
  RadarScan(jammer);
  EXPECT_EQ(gObjects[target].flags & OBJ_FLAG_SPOTTED, 0u);
}

}  // namespace
