/*
 * Feeds LODGE, EXTRA, COGS and PARENT lines to the lodgment reader and checks the object and
 * placement records they fill. A LODGE line creates an object and makes it current, and the lines
 * after it change that object until the next LODGE. Feed leaves the pass open, so its tests see
 * the values as read; after Run the finishing work is done too: fresh ids, removals, hit points,
 * packages and rally points. Tests that build their lines in a loop call Feed with no lines first
 * and then ReadLodgmentLine for each line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lodgment_test_support.h"
#include "mission/mission_sides.h"
#include "units/groups/packages.h"
#include "world/behaviour_table.h"
#include "world/world_switches.h"

namespace {

using LodgmentLines = LodgmentWorld;

// After the type name the line holds the value 7, x 300, y 400, height 0, heading 1024, behaviour
// 3, data 513, the selectable flag and the name. Position and behaviour are stored twice: in the
// placement and as the object's own home and destination values.
TEST_F(LodgmentLines, LodgeLineFillsTheObject) {
  Feed({"LODGE Tank 7 300 400 0 1024 3 513 1 \"A name longer than thirty-one characters\""});
  int32_t obj = CurrentLodgmentObject();
  // A failed LODGE leaves -1 here, so the test must stop before it indexes the tables.
  ASSERT_GE(obj, 2);
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  EXPECT_EQ(o.resourceIndex, tank);
  EXPECT_EQ(p.x, 300.0f);
  EXPECT_EQ(p.y, 400.0f);
  EXPECT_EQ(p.heading, 1024);
  EXPECT_EQ(o.lodgeValue, 7);
  EXPECT_EQ(o.lodgeValue2, 7);
  EXPECT_EQ(p.defaultBehaviour, 3);
  EXPECT_EQ(o.homeBehaviour, 3);
  EXPECT_EQ(o.behaviourHandler, GetHandler(3));
  EXPECT_EQ(p.lodgmentData, 513u);
  EXPECT_EQ(p.selectable, 1u);
  // The name is cut to 31 characters.
  EXPECT_STREQ(o.name, "A name longer than thirty-one c");
  EXPECT_EQ(o.destinationX, 300);
  EXPECT_EQ(o.homeY, 400);
  EXPECT_EQ(o.uniqueId, 0u) << "the pass gives the ids itself";
  EXPECT_EQ(p.side, 255) << "created on side -1 until EXTRA names one";
}

// The height of 50 makes the object airborne, so destination and home stay 0 instead of taking 300
// and 400.
TEST_F(LodgmentLines, AirborneObjectsHaveNoDestinationAndUndefinedNamesUseResourceZero) {
  Feed({"LODGE Nothing 0 300 400 50 0 0 0 0"});
  int32_t obj = CurrentLodgmentObject();
  ASSERT_GE(obj, 2);
  EXPECT_EQ(gObjects[obj].resourceIndex, 0);
  EXPECT_EQ(gObjects[obj].destinationX, 0);
  EXPECT_EQ(gObjects[obj].homeY, 0);
}

// The second value of a COGS line is the transport state, then come strength, command, a
// task-force number, package, standing behaviour and flags. For this Tank a strength above 1 gives
// strength + 10 points per stage, 5 giving 15, while 0 and 1 leave the points alone.
TEST_F(LodgmentLines, CogsValues) {
  struct Case {
    const char* line;
    int32_t package, pointsPerStage, strength;
  };
  const Case cases[] = {
      {"COGS 9 2 5 4 77 0 6 0x0", PACKAGE_NONE, 15, 5},  // package 0 reads as none
      {"COGS 9 2 1 4 77 2 6 0", PACKAGE_NONE, -1, 1},    // strength 1 keeps the points
      {"COGS 9 2 0 4 77 50 6 0", PACKAGE_NONE, -1, 0},   // past the package table: none
      {"COGS 9 2 0 4 77 -4 6 0", PACKAGE_NONE, -1, 0},
  };
  for (const Case& c : cases) {
    Feed({"LODGE Tank 0 300 400 0 0 0 0 0", c.line});
    int32_t obj = CurrentLodgmentObject();
    ASSERT_GE(obj, 2) << c.line;
    const ObjectRecord& o = gObjects[obj];
    EXPECT_EQ(o.packageIndex, c.package) << c.line;
    EXPECT_EQ(o.strengthSetting, c.strength) << c.line;
    // A want of -1 marks the rows whose points are not compared.
    if (c.pointsPerStage > 0) {
      EXPECT_EQ(o.pointsPerStage, c.pointsPerStage) << c.line;
    }
    EXPECT_EQ(o.transportState, 2) << c.line;
    EXPECT_EQ(o.primaryCommand, 4) << c.line;
    // The 77 in the line is read past and not stored.
    EXPECT_EQ(o.taskForceId, 0) << "task forces come from the package expansion";
    EXPECT_EQ(o.standingBehaviour, 6) << c.line;
  }
  Feed({"LODGE Tank 0 300 400 0 0 0 0 0", "COGS 0 0 0 0 0 0 0 96"});
  EXPECT_EQ(gObjects[CurrentLodgmentObject()].lodgeFlags, 96u);
  // The flags are added to bits the object may already have, so only the two bits of 96 are
  // compared; lodgeFlags holds the line's value alone.
  EXPECT_EQ(gObjects[CurrentLodgmentObject()].flags & 96u, 96u);
}

TEST_F(LodgmentLines, LinesBeforeTheFirstLodgeOrAfterAFailedOneAreIgnored) {
  int32_t before = gObjectCount;
  Feed({"EXTRA 0 1 55 3 1 0 NONE", "COGS 0 0 9 0 0 0 0 0"});
  EXPECT_EQ(gObjectCount, before);
  EXPECT_EQ(CurrentLodgmentObject(), -1);
  Feed({"LODGE Tank 0 300 400 0 0 0 0 0", "EXTRA 0 1 55 0 0 0 NONE"});
  int32_t first = CurrentLodgmentObject();
  // A table without room makes the next LODGE fail.
  int32_t saved = gResourceCount;
  // With no resources defined the object cannot be created. The count is put back right after the
  // one line, since the records themselves are still there.
  gResourceCount = 0;
  ReadLodgmentLine("LODGE Tank 0 1 1 0 0 0 0 0", "LODGE");
  gResourceCount = saved;
  // The failed LODGE also ends the hold on the earlier object. If that stayed current, the next
  // EXTRA would change its id from 55 to 66 and its side from 1 to 2.
  EXPECT_EQ(CurrentLodgmentObject(), -1);
  ReadLodgmentLine("EXTRA 0 2 66 0 0 0 NONE", "EXTRA");
  EXPECT_EQ(gObjects[first].uniqueId, 55u) << "the earlier object keeps its own values";
  EXPECT_EQ(gPlacements[first].side, 1);
}

// Kind 3 sets bit 0 and kind 5 sets bits 0 and 2; the other kinds here set none. The values of the
// line are role 4, side 2, id 77, the kind, script 12 and tag 9. The id goes into both the object
// and the placement, which must agree.
TEST_F(LodgmentLines, ExtraScriptFlagsByTriggerKind) {
  const struct {
    int32_t kind;
    uint32_t flags;
  } cases[] = {{0, 0}, {1, 0}, {3, 1}, {4, 0}, {5, 5}, {6, 0}};
  for (const auto& c : cases) {
    std::string extra = "EXTRA 4 2 77 " + std::to_string(c.kind) + " 12 9 NONE";
    Feed({"LODGE Tank 0 300 400 0 0 0 0 0"});
    char word[] = "EXTRA";
    ReadLodgmentLine(extra.c_str(), word);
    const ObjectRecord& o = gObjects[CurrentLodgmentObject()];
    EXPECT_EQ(o.vadaFlags, c.flags) << c.kind;
    EXPECT_EQ(o.vadaTriggerKind, c.kind);
    EXPECT_EQ(o.vadaScript, 12);
    EXPECT_EQ(o.creationTag, 9);
    EXPECT_EQ(o.packageRole, 4);
    EXPECT_EQ(o.uniqueId, 77u);
    EXPECT_EQ(gPlacements[CurrentLodgmentObject()].uniqueId, 77u);
    EXPECT_EQ(gPlacements[CurrentLodgmentObject()].side, 2);
    EXPECT_EQ(o.holderSide, 2);
  }
}

// Values missing at the end of the line read as 0. Sides 4, -1 and 300 are refused and the
// placement keeps 255. Side 300 must be checked before it is narrowed: cut to a byte it would
// become 44.
TEST_F(LodgmentLines, ShortExtraReadsZeroAndABadSideIsNotStored) {
  Feed({"LODGE Tank 0 300 400 0 0 0 0 0", "EXTRA 0 2"});
  const ObjectRecord& o = gObjects[CurrentLodgmentObject()];
  EXPECT_EQ(o.uniqueId, 0u);
  EXPECT_EQ(o.vadaTriggerKind, 0);
  EXPECT_EQ(gPlacements[CurrentLodgmentObject()].side, 2);
  for (const char* line : {"EXTRA 0 4 1 0 0 0 NONE", "EXTRA 0 -1 1 0 0 0 NONE", "EXTRA 0 300 1 0 0 0 NONE"}) {
    Feed({"LODGE Tank 0 300 400 0 0 0 0 0", line});
    EXPECT_EQ(gPlacements[CurrentLodgmentObject()].side, 255) << line;
  }
}

// (The launcher's reload itself: tests/units/combat/effect_objects_test.cpp.)
TEST_F(LodgmentLines, StartMarkersListTheirPositions) {
  Feed({"LODGE Marker 0 100 200 0 0 0 0 0", "EXTRA 0 3 11 0 0 0 NONE", "LODGE Marker 0 150 250 0 0 0 0 0",
        "LODGE Marker 0 900 700 0 0 0 0 0", "EXTRA 0 3 12 0 0 0 NONE", "LODGE Launcher 0 5 5 0 0 0 0 0",
        "EXTRA 0 2 13 0 0 0 NONE"});
  ASSERT_EQ(gStartPositionCount, 2) << "a marker counts through its EXTRA line";
  EXPECT_EQ(gStartPositions[0].x, 100);
  // The second entry is the marker at 900, 700. The one at 150, 250 has no EXTRA line, and the
  // Launcher is no marker although it has one.
  EXPECT_EQ(gStartPositions[1].y, 700);
}

TEST_F(LodgmentLines, StartPositionsStopAtTheirTable) {
  Feed({});
  // Four markers more than the table holds. Each x is 10 times its number, so the last entry shows
  // that the extra markers are dropped and do not replace earlier ones.
  for (int32_t k = 0; k < START_POSITION_SLOTS + 4; ++k) {
    std::string lodge = "LODGE Marker 0 " + std::to_string(10 * k) + " 5 0 0 0 0 0";
    ReadLodgmentLine(lodge.c_str(), "LODGE");
    ReadLodgmentLine("EXTRA 0 3 0 0 0 0 NONE", "EXTRA");
  }
  EXPECT_EQ(gStartPositionCount, START_POSITION_SLOTS);
  EXPECT_EQ(gStartPositions[START_POSITION_SLOTS - 1].x, 10 * (START_POSITION_SLOTS - 1));
}

TEST_F(LodgmentLines, ParentBoardsForwardAndRefusesANinthPassengerAndItself) {
  std::vector<std::string> lines;
  // The nine passengers name carrier 500 before its LODGE line has been read, so the reader can
  // only note the id. Passenger k gets id 100 + k and the place 11, 22 on deck.
  for (int32_t k = 0; k < 9; ++k) {
    lines.push_back("LODGE Tank 0 " + std::to_string(10 + k) + " 10 0 0 0 0 0");
    lines.push_back("EXTRA 0 1 " + std::to_string(100 + k) + " 0 0 0 NONE");
    lines.push_back("PARENT 500 11 22 1");
  }
  lines.push_back("LODGE Tank 0 50 50 0 0 0 0 0");
  lines.push_back("EXTRA 0 1 500 0 0 0 NONE");
  lines.push_back("PARENT 500 0 0 0");  // names itself
  Feed({});
  for (const std::string& line : lines) {
    char word[KEYWORD_LINE_SIZE];
    ReadFirstWord(line.c_str(), word, sizeof word);
    ReadLodgmentLine(line.c_str(), word);
  }
  // The noted ids are turned into slots here, when every object exists.
  FinishLodgmentPass();
  int32_t carrier = Slot(500);
  ASSERT_GE(carrier, 0);
  EXPECT_EQ(gObjects[carrier].passengerCount, CARRIER_PASSENGER_LIMIT);
  EXPECT_EQ(gObjects[carrier].carrier, 0) << "no object rides in itself";
  for (int32_t k = 0; k < 8; ++k) {
    int32_t p = Slot(100 + k);
    ASSERT_GE(p, 0);
    // The carrier is stored as slot + 1, so that 0 can mean none. The carrier's own passenger list
    // holds plain slots.
    EXPECT_EQ(gObjects[p].carrier, carrier + 1) << k;
    EXPECT_EQ(gObjects[p].assignedTransport, carrier + 1);
    EXPECT_EQ(gObjects[carrier].passengers[k], p);
    EXPECT_EQ(gObjects[p].destinationX, 11);
    EXPECT_EQ(gObjects[p].onDeck, 1);
  }
  EXPECT_EQ(gObjects[Slot(108)].carrier, 0) << "the ninth stays outside";
}

// The first object keeps id 40. The second asks for the same id and gets one from the dynamic
// range, in the object and the placement alike. The third shows that id 0 means none and is not
// replaced.
TEST_F(LodgmentLines, DuplicateIdsLeaveTheLaterObjectAFreshOne) {
  Run({"LODGE Tank 0 10 10 0 0 0 0 0", "EXTRA 0 1 40 0 0 0 NONE", "LODGE Tank 0 20 10 0 0 0 0 0",
       "EXTRA 0 1 40 0 0 0 NONE", "LODGE Tank 0 30 10 0 0 0 0 0"});
  int32_t a = FirstDynamicSlot();
  EXPECT_EQ(gObjects[a].uniqueId, 40u);
  EXPECT_NE(gObjects[a + 1].uniqueId, 40u);
  EXPECT_EQ(gObjects[a + 1].uniqueId & DYNAMIC_ID_BASE, DYNAMIC_ID_BASE);
  EXPECT_EQ(gPlacements[a + 1].uniqueId, gObjects[a + 1].uniqueId);
  EXPECT_EQ(gObjects[a + 2].uniqueId, 0u) << "an object without EXTRA keeps id 0";
}

// Behaviour 63 marks an object for removal, here the first, third and fourth of five. The third
// and fourth are neighbours, so a removal that skipped the slot just filled from above would leave
// one behind. The survivors 41 and 42 keep their order and move to the first two dynamic slots.
TEST_F(LodgmentLines, EndObjectsAreRemovedAndTheTableCompacts) {
  Run({"LODGE Tank 0 10 10 0 0 63 0 0", "LODGE Tank 0 20 10 0 0 0 0 0", "EXTRA 0 1 41 0 0 0 NONE",
       "LODGE Tank 0 30 10 0 0 63 0 0", "LODGE Tank 0 40 10 0 0 63 0 0", "LODGE Tank 0 50 10 0 0 0 0 0",
       "EXTRA 0 1 42 0 0 0 NONE"});
  EXPECT_EQ(gObjectCount, FirstDynamicSlot() + 2);
  EXPECT_EQ(Slot(41), FirstDynamicSlot());
  EXPECT_EQ(Slot(42), FirstDynamicSlot() + 1);
  EXPECT_EQ(gReuseFreeSlots, 1u);
  EXPECT_EQ(gCreateMode, CREATE_ORDINARY);
}

// A placeholder of package 4, whose leader is a Tank, is itself the leader:
// the pass resolved the members' types first and started the task-force
// numbers again.
TEST_F(LodgmentLines, HitPointsAndPackagePlaceholders) {
  // Two damage stages count as three times the points per stage: strength 20 gives 30 points, so 3
  // * 30 = 90 in total.
  gResources[tank].damageStageCount = 2;
  gPackageCount = 5;
  PackageRecord& pk = gPackages[4];
  pk.memberCount = 1;
  // The member's type is still -1 and is found during the pass through the name stored beside it.
  // The last value, 3, is the order that becomes the leader's primary command.
  pk.members[0] = PackageMember{-1, 1, PACKAGE_ROLE_PRIMARY, 0, 3};
  std::strcpy(pk.memberNames[0], "Tank");
  // Starting from 9 makes the restart visible: the pass ends with 1 although it has formed a task
  // force.
  gNextTaskForceNumber = 9;
  Run({"LODGE Tank 0 10 10 0 0 0 0 0", "COGS 0 0 20 0 0 4 0 0", "LODGE Tank 0 20 10 0 0 0 0 0"});
  int32_t a = FirstDynamicSlot();
  EXPECT_EQ(gObjects[a].totalHitPoints, 3 * 30);
  EXPECT_EQ(gObjects[a + 1].totalHitPoints, 3 * gObjects[a + 1].pointsPerStage);
  EXPECT_EQ(pk.members[0].type, tank);
  EXPECT_NE(gObjects[a].taskForceId, 0);
  EXPECT_EQ(gObjects[a].packageRole, PACKAGE_ROLE_PRIMARY);
  EXPECT_EQ(gObjects[a].taskForceLeader, a);
  EXPECT_EQ(gObjects[a].primaryCommand, 3);
  EXPECT_EQ(gObjects[a + 1].taskForceId, 0);
  EXPECT_EQ(gNextTaskForceNumber, 1);
  // The package was set up by hand in a global table, so it is freed here before the next test.
  FreePackageTables();
}

// The limits 1034, 2058 and 3082 lie 1024 apart, shifted by 10 from the exact quarters. The last
// quadrant does not wrap: 4095 is still 3, although it lies next to heading 0. A negative heading
// counts as 0.
TEST(ShoresideQuadrants, EdgesAndRallyPoints) {
  const struct {
    int32_t heading, quadrant;
  } cases[] = {{-5, 0}, {0, 0}, {1033, 0}, {1034, 1}, {2057, 1}, {2058, 2}, {3081, 2}, {3082, 3}, {4095, 3}};
  for (const auto& c : cases) EXPECT_EQ(ShoresideQuadrant(c.heading), c.quadrant) << c.heading;
}

// Build terrain 2 makes the building a shoreside one. The four headings are the lower ends of the
// quadrants. The rally point lies one and a half offsets from the building: 1000 - 384 = 616 and
// 1000 + 384 = 1384, with signs that change by quadrant.
TEST_F(LodgmentLines, ShoresideBuildingsGetRallyPointsPerQuadrant) {
  int32_t harbour = AddResource("Harbour", "BUILDING");
  gResources[harbour].buildTerrain = 2;
  Run({"LODGE Harbour 0 1000 1000 0 0 0 0 0", "LODGE Harbour 0 1000 1000 0 1034 0 0 0",
       "LODGE Harbour 0 1000 1000 0 2058 0 0 0", "LODGE Harbour 0 1000 1000 0 3082 0 0 0",
       "LODGE Tank 0 1000 1000 0 3082 0 0 0"});
  const struct {
    int32_t q, offX, offY, x, y;
  } want[] = {{0, -256, 256, 616, 1384}, {1, 256, 256, 1384, 1384}, {2, 256, -256, 1384, 616},
              {3, -256, -256, 616, 616}};
  int32_t a = FirstDynamicSlot();
  for (int32_t k = 0; k < 4; ++k) {
    const ObjectRecord& o = gObjects[a + k];
    EXPECT_EQ(o.landingHeading, want[k].q) << k;
    EXPECT_EQ(o.rallyOffsetX, want[k].offX) << k;
    EXPECT_EQ(o.rallyOffsetY, want[k].offY) << k;
    EXPECT_EQ(o.rallyX, want[k].x) << k;
    EXPECT_EQ(o.rallyY, want[k].y) << k;
  }
  // The Tank has the heading of quadrant 3, so the 0 comes from its type and not from its heading.
  EXPECT_EQ(gObjects[a + 4].landingHeading, 0) << "only shoreside buildings";
}

// Both objects name script 1 and differ in id and side. The answer for 2 turns from 0 to 1 when
// the second object arrives, which shows that an object of side 0 is not passed over.
TEST_F(LodgmentLines, AnySideObjectHasScriptCountsSideZeroToo) {
  Feed({"LODGE Tank 0 10 10 0 0 0 0 0", "EXTRA 0 1 1 3 1 0 NONE"});
  EXPECT_EQ(AnySideObjectHasScript(2), 0);
  EXPECT_EQ(AnySideObjectHasScript(1), 1);
  ReadLodgmentLine("LODGE Tank 0 10 10 0 0 0 0 0", "LODGE");
  ReadLodgmentLine("EXTRA 0 0 2 1 1 0 NONE", "EXTRA");
  EXPECT_EQ(AnySideObjectHasScript(2), 1);
}

}  // namespace
