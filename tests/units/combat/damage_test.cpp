// Area damage, damage stages and death on a small hand-made world with the
// object grid: who a blast reaches, what the stages show, what a death leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "shell/display_modes.h"
#include "units/combat/damage.h"
#include "units/combat/death.h"
#include "units/combat/effect_objects.h"
#include "units/unit_behaviours.h"
#include "units/unit_services.h"
#include "world/alerts.h"
#include "world/battle_activity.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/map/overlay_store.h"
#include "world_fixture.h"

namespace {

// Builds small worlds by hand, deals damage and checks the state left in the object, placement,
// resource and alert tables. Area tests place victims and a blast, rebuild the object grid and
// call ApplyAreaDamage; the others call ApplyDamage or RunDamageStage directly. Points collect on
// a victim until a stage is reached, stages lead to death, and a dead unit is recognised by its
// side turning neutral. Several switches are globals, so the tests set them around a call and put
// them back afterwards.
class Damage : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterUnitBehaviours();
    ResetDamageState();
    ClearAlertTicker();
    SetMapSize(8, 8);
    InitMapGrids();
    tank_ = AddResource("Tank", "LAND", 5);
    shell_ = AddResource("Shell", "PROJECTILE", 0);
    AddObject({tank_, 1.0f, 1.0f, 0, SIDE_NEUTRAL});  // slot 0: never a victim
  }
  // Overlays belong to a vector local to one test body, which is already destroyed here, so the
  // global pointer and its count must be cleared before another test reads them.
  void TearDown() override {
    FreeMapGrids();
    SetMapSize(0, 0);
    gOverlays = nullptr;
    gOverlayCount = 0;
  }
  // Ten points make one stage for these units, so tests can hit with 10 to advance a stage or with
  // less to leave the points readable. Type 0 selects the fixture's tank. The default side is an
  // enemy one because neutral objects are not damaged.
  int32_t Unit(float x, float y, uint8_t side = SIDE_OTHER, int16_t altitude = 0, int32_t type = 0) {
    int32_t u = AddObject({type != 0 ? type : tank_, x, y, 0, side, 0, altitude});
    gObjects[u].pointsPerStage = 10;
    gObjects[u].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    return u;
  }
  // The blast is an ordinary neutral object whose slot is handed to ApplyAreaDamage. A launcher of
  // 0 means that no unit is credited or spared.
  int32_t Blast(float x, float y, int16_t altitude, int32_t launcher = 0) {
    int32_t b = AddObject({shell_, x, y, 0, SIDE_NEUTRAL, 0, altitude});
    gObjects[b].launcher = launcher;
    return b;
  }
  int32_t tank_ = 0, shell_ = 0;
};

// A blast reaches every object within the square through the grid, across
// cell borders, and only those; the height window decides the rest.
TEST_F(Damage, AreaDamageReachesEveryObjectInReachAndRespectsTheHeightWindow) {
  struct Case {
    const char* what;
    int16_t blastAltitude;
    int16_t victimAltitude;
    bool hit;
  };
  // The window depends on the blast's own altitude: at 150 a victim at 240 is 90 away and is hit,
  // while one at 260 is 110 away and is not. At 300 the window is wider, so 490 (190 away) is hit
  // and 510 (210 away) is missed.
  const Case cases[] = {
      {"on the ground", 0, 0, true},
      {"low blast over the ground", 40, 0, true},
      {"a blast at 50 never touches the ground", 50, 0, false},
      {"aircraft within 100 of the blast", 150, 240, true},
      {"aircraft beyond 100", 150, 260, false},
      {"a blast at 300 has a window of 200", 300, 490, true},
      {"beyond 200", 300, 510, false},
  };
  for (const Case& c : cases) {
    // Each case starts from empty tables, otherwise the victims of earlier cases would stand on
    // the same spot. Slot 0 has to be filled again for the same reason as in SetUp.
    ClearObjectTables();
    AddObject({tank_, 1.0f, 1.0f, 0, SIDE_NEUTRAL});
    int32_t v = Unit(1000.0f, 1000.0f, SIDE_OTHER, c.victimAltitude);
    int32_t b = Blast(1000.0f, 1000.0f, c.blastAltitude);
    // The blast finds its victims through the grid, so the rebuild comes after the last object is
    // placed.
    RebuildObjectGrid();
    ApplyAreaDamage(b, 100, 5);
    EXPECT_EQ(gObjects[v].damagePoints > 0, c.hit) << c.what;
  }
  // Across a cluster spanning 3x3 grid cells: every one inside the square, none outside.
  ClearObjectTables();
  AddObject({tank_, 1.0f, 1.0f, 0, SIDE_NEUTRAL});
  std::vector<int32_t> inside, outside;
  // Five by five units stand from 810 to 1110 on both axes. Those on the edge are exactly 150 away
  // and must be hit, and the corners are about 212 away in a straight line, which shows that the
  // reach is a square and not a circle.
  for (float dx = -150.0f; dx <= 150.0f; dx += 75.0f)
    for (float dy = -150.0f; dy <= 150.0f; dy += 75.0f) inside.push_back(Unit(960.0f + dx, 960.0f + dy));
  // These two are 2 units past the reach on a single axis, one on x and one on y, so each axis is
  // tested alone.
  outside.push_back(Unit(960.0f + 152.0f, 960.0f));
  outside.push_back(Unit(960.0f, 960.0f - 152.0f));
  int32_t friendOfNone = Unit(960.0f, 960.0f, SIDE_NEUTRAL);
  int32_t b = Blast(960.0f, 960.0f, 0);
  RebuildObjectGrid();
  ApplyAreaDamage(b, 150, 5);
  for (int32_t v : inside) EXPECT_EQ(gObjects[v].damagePoints, 5) << "slot " << v;
  for (int32_t v : outside) EXPECT_EQ(gObjects[v].damagePoints, 0) << "slot " << v;
  EXPECT_EQ(gObjects[friendOfNone].damagePoints, 0) << "side 3 is never hit";
  EXPECT_EQ(gObjects[b].damagePoints, 0) << "the source is not its own victim";
}

TEST_F(Damage, ASurfaceRunnerHitsOneObjectAndTheLauncherIsSpared) {
  gResources[shell_].armor = ARMOR_SURFACE_RUNNER;
  int32_t shooter = Unit(500.0f, 500.0f, SIDE_LOCAL);
  int32_t a = Unit(500.0f, 510.0f);
  int32_t c = Unit(500.0f, 520.0f);
  int32_t b = Blast(500.0f, 505.0f, 0, shooter);
  RebuildObjectGrid();
  ApplyAreaDamage(b, 50, 3);
  EXPECT_EQ(gObjects[shooter].damagePoints, 0);
  // Both targets are within the reach of 50, and which one is hit depends on the search order. The
  // test therefore asks only that exactly one was hit and then works out which.
  EXPECT_EQ((gObjects[a].damagePoints > 0) + (gObjects[c].damagePoints > 0), 1);
  int32_t hit = gObjects[a].damagePoints > 0 ? a : c;
  // The attacker is stored in two forms: attackerId holds the launcher's unique id,
  // nearestAirContact its slot. The blast's own slot appears in neither.
  EXPECT_EQ(gObjects[hit].attackerId, gObjects[shooter].uniqueId);
  EXPECT_EQ(gObjects[hit].nearestAirContact, shooter);
}

// Veterans, defence, counter units and shields in one table; the products
// run far past 32 bits without overflowing.
TEST_F(Damage, PointsOfAHit) {
  // The attacker needs a type of its own, because a counter unit is matched by resource name and
  // the victims are tanks.
  int32_t gun = AddResource("Gun", "LAND", 5);
  struct Case {
    const char* what;
    int32_t damage;
    int16_t attackerKills;
    int16_t victimKills;
    int32_t shield;
    int32_t counterValue;
    int32_t points;
  };
  // Sixteen kills give level 2, and +300% turns 10 into 40; 24 kills give level 3, which takes 3
  // from 10. A counter value of 3 multiplies 5 by 4. The shield of 9 does not cancel a hit of 0,
  // which still counts one point. In the last row 2000000000 times 2000000001 is about 4e18 even
  // before the veteran bonus.
  const Case cases[] = {
      {"plain", 7, 0, 0, 0, -1, 7},
      {"shield", 7, 0, 0, 3, -1, 4},
      {"shield above the hit: nothing", 2, 0, 0, 5, -1, 0},
      {"veteran attacker level 2: +300%", 10, 16, 0, 0, -1, 40},
      {"veteran defence level 3: -3", 10, 0, 24, 0, -1, 7},
      {"counter unit x (value + 1)", 5, 0, 0, 0, 3, 20},
      {"damage 0 still counts one point", 0, 0, 0, 9, -1, 1},
      {"huge: saturates", 2000000000, 32767, 0, 0, 2000000000, 1000000},
  };
  for (const Case& c : cases) {
    int32_t attacker = Unit(100.0f, 100.0f, SIDE_LOCAL, 0, gun);
    gObjects[attacker].kills = c.attackerKills;
    int32_t v = Unit(120.0f, 100.0f);
    // A stage this large keeps the ordinary hits from completing it, so their points can be read
    // back. Only the saturated hit reaches it.
    gObjects[v].pointsPerStage = 1000000;
    gObjects[v].shield = c.shield;
    gObjects[v].kills = c.victimKills;
    // The name is wiped for each case so that the counter unit set by one row does not multiply
    // the damage of the next.
    std::memset(gResources[tank_].counterUnit, 0, sizeof gResources[tank_].counterUnit);
    if (c.counterValue >= 0) {
      std::strcpy(gResources[tank_].counterUnit, "Gun");
      gResources[tank_].counterValue = c.counterValue;
    }
    ApplyDamage(v, c.damage, attacker, 0, 0);
    // A hit that completes the stage kills the victim, so the result is read from its side instead
    // of from its points.
    if (c.points >= 1000000)
      EXPECT_EQ(gPlacements[v].side, SIDE_NEUTRAL) << c.what;
    else
      EXPECT_EQ(gObjects[v].damagePoints, c.points) << c.what;
    if (c.damage == 0) { EXPECT_EQ(gObjects[v].lastHitStrength, 0) << c.what; }
  }
  std::memset(gResources[tank_].counterUnit, 0, sizeof gResources[tank_].counterUnit);
}

// Stages count up to the death handler, and a blast of 10000 points kills
// once: the attacker scores one kill and the unit statistics count it once.
TEST_F(Damage, StagesRunToDeathExactlyOnce) {
  gResources[tank_].damageStageCount = 2;
  int32_t attacker = Unit(100.0f, 100.0f, SIDE_LOCAL);
  int32_t v = Unit(120.0f, 100.0f);
  gObjects[attacker].target = v;
  // The mark starts at 1 and must read 2 after the death, which is how the statistics tell a unit
  // already counted as lost.
  gObjects[v].counted = 1;
  ApplyDamage(v, 10, attacker, 0, 0);
  EXPECT_EQ(gObjects[v].damageStage, 1);
  EXPECT_EQ(gPlacements[v].side, SIDE_OTHER);
  // The flag is global and would affect later hits too, so it is raised for this call only. The
  // hit is expected to end the unit although its damage is just 1.
  gDamageIgnoresHeight = 1;
  ApplyDamage(v, 1, attacker, 0, 0);
  gDamageIgnoresHeight = 0;
  EXPECT_EQ(gPlacements[v].side, SIDE_NEUTRAL);
  EXPECT_EQ(gObjects[v].behaviourHandler, HandlerIdOf(BURN_THEN_EXPLODE)) << "on the ground it burns first";
  // The handler that was running before the death is kept beside the new one.
  EXPECT_EQ(gObjects[v].savedHandler, HANDLER_WAIT_FOR_ORDERS);
  EXPECT_EQ(gObjects[attacker].kills, 1);
  EXPECT_EQ(gObjects[attacker].vehicleKills, 1);
  EXPECT_EQ(gObjects[v].counted, 2);
  EXPECT_EQ(gObjects[v].damageStage, 2) << "the count stopped at the death";
  // A second blast no longer reaches it (side 3).
  int32_t b = Blast(120.0f, 100.0f, 0);
  RebuildObjectGrid();
  gDamageIgnoresHeight = 1;
  ApplyAreaDamage(b, 50, 1);
  gDamageIgnoresHeight = 0;
  EXPECT_EQ(gObjects[attacker].kills, 1);
}

// Deaths seen in the view raise the battle activity, deaths out of view do
// not; after the quiet first picture of a mission, a fight of eight deaths
// in view brings the next battle snapshot four frames later.
TEST_F(Damage, AFightInViewBringsALaterBattleSnapshot) {
  if (!OsClockIsVirtual()) GTEST_SKIP() << "needs DOVRAK_CLOCK=virtual";
  gResources[tank_].damageStageCount = 1;
  ResetBattleSnapshot();
  gBattleActivity = 0;
  // Each frame advances the virtual clock by 50 ms and then updates once. The return value is the
  // total number of pictures so far, so the checks compare totals and not increases.
  auto frames = [](int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      OsSleep(50);
      UpdateBattleSnapshot();
    }
    return gBattleSnapshot.count;
  };
  auto kill = [this](float x, bool inView) {
    int32_t v = Unit(x, 100.0f);
    // The screen cell alone decides whether the death is seen: 0 lies in the view, -200 far
    // outside it.
    gObjects[v].screenCellX = inView ? 0 : -200;
    gDamageIgnoresHeight = 1;
    ApplyDamage(v, 1000, 0, 0, 0);
    gDamageIgnoresHeight = 0;
    return v;
  };
  ASSERT_EQ(frames(5), 1) << "the first picture of a mission";
  OsSleep(4000);
  ASSERT_EQ(frames(20), 1) << "nothing happens: no new picture";
  int32_t unseen = kill(100.0f, false);
  // This confirms the death first, so that the zero activity below comes from being out of view
  // and not from a unit that survived.
  EXPECT_EQ(gPlacements[unseen].side, SIDE_NEUTRAL) << "it died";
  EXPECT_EQ(gBattleActivity, 0) << "out of view";
  for (int32_t i = 0; i < 8; ++i) kill(200.0f + 40.0f * static_cast<float>(i), true);
  EXPECT_GE(gBattleActivity, 8);
  // Four frames, or 200 ms, pass without a picture; the fifth takes it and resets the activity to
  // zero.
  EXPECT_EQ(frames(4), 1) << "the delay runs";
  EXPECT_EQ(frames(1), 2) << "the battle's own picture";
  EXPECT_EQ(gBattleActivity, 0);
}

// A lodgment steps through its damaged overlays, then burns as a wreck.
TEST_F(Damage, LodgmentStagesSwapTheOverlay) {
  std::vector<OverlayRecord> overlays(4);
  // The overlays form a chain 1, 2, 3, and a damaged overlay of 0 ends it. The count set below is
  // what lets an index past the four entries be recognised.
  overlays[1].destructible = 1;
  overlays[1].damagedOverlay = 2;
  overlays[2].destructible = 1;
  overlays[2].damagedOverlay = 3;
  overlays[3].destructible = 1;
  overlays[3].damagedOverlay = 0;
  gOverlays = overlays.data();
  gOverlayCount = 4;
  ClearObjectTables();
  AddLodgment(1, 300.0f, 300.0f, 1);
  AddLodgment(1, 900.0f, 300.0f, 2);
  PlaceLodgments();
  gLodgmentCount = 2;
  int32_t house = 1;
  gObjects[house].resourceIndex = tank_;
  gObjects[house].pointsPerStage = 10;
  gPlacements[house].side = SIDE_OTHER;
  ApplyDamage(house, 10, 0, 0, 0);
  EXPECT_EQ(gPlacements[house].graphicWord, 2u);
  // This one hit does two things: it swaps overlay 2 for 3 and, since 3 leads nowhere, also starts
  // the burning.
  ApplyDamage(house, 10, 0, 0, 0);
  EXPECT_EQ(gPlacements[house].graphicWord, 3u) << "overlay 3 has no damaged overlay: destroyed";
  EXPECT_EQ(gObjects[house].behaviourHandler, HandlerIdOf(BURN_WRECK));
  EXPECT_EQ(gPlacements[house].side, SIDE_NEUTRAL);
  // A chain into an overlay index past the table is treated as none.
  overlays[1].damagedOverlay = 900;
  // Slot 0 is a lodgment in this test and is given a type and an enemy side, so unlike elsewhere
  // it can be a victim. Since 900 is no valid overlay, it goes straight to burning and keeps
  // overlay 1.
  gObjects[0].resourceIndex = tank_;
  gObjects[0].pointsPerStage = 10;
  gPlacements[0].graphicWord = 1;
  gPlacements[0].side = SIDE_OTHER;
  ApplyDamage(0, 10, 0, 0, 0);
  EXPECT_EQ(gObjects[0].behaviourHandler, HandlerIdOf(BURN_WRECK));
  EXPECT_EQ(gPlacements[0].graphicWord, 1u);
}

// Fires beside the unit at a stage with offsets; at the last stage of a
// type with a DAMAGELINK the death object is left behind.
TEST_F(Damage, StagesShowFiresAndDeathLeavesTheDeathObject) {
  int32_t fire = AddResource("Fire");
  int32_t wreck = AddResource("Wreck");
  ResourceRecord& r = gResources[tank_];
  r.damageStageCount = 2;
  r.damageStageResource[0] = static_cast<int16_t>(fire);
  r.damageStageValuesA[0][0] = 8;
  r.damageStageValuesB[0][0] = -6;
  // Resource 0 means the stage shows no effect, so the second hit adds a single object, the wreck.
  r.damageStageResource[1] = 0;
  r.damageLink = wreck;
  int32_t v = Unit(400.0f, 400.0f);
  // New objects are appended, so the count taken now is also the slot of the next one created.
  int32_t before = gObjectCount;
  ApplyDamage(v, 10, 0, 0, 0);
  ASSERT_EQ(gObjectCount, before + 1);
  EXPECT_EQ(gObjects[before].resourceIndex, fire);
  // The stage's two values are offsets from the unit: 400 + 8 gives 408 and 400 - 6 gives 394.
  EXPECT_EQ(static_cast<int32_t>(gPlacements[before].x), 408);
  EXPECT_EQ(static_cast<int32_t>(gPlacements[before].y), 394);
  EXPECT_EQ(gObjects[before].behaviourHandler, HandlerIdOf(PLAY_LONG_EFFECT));
  // The fire carries the unique id of the unit it burns beside, which ties the two together.
  EXPECT_EQ(static_cast<uint32_t>(gObjects[before].creationTag), gObjects[v].uniqueId);
  ApplyDamage(v, 10, 0, 0, 0);
  ASSERT_EQ(gObjectCount, before + 2);
  EXPECT_EQ(gObjects[before + 1].resourceIndex, wreck);
  EXPECT_EQ(gPlacements[before + 1].side, SIDE_NEUTRAL);
  EXPECT_EQ(gObjects[v].behaviourHandler, HANDLER_EXPLODE_ON_DEATH);
  EXPECT_EQ(gPlacements[v].side, SIDE_NEUTRAL);
  // A stage index past the six entries reads as "no effect".
  int32_t w = Unit(600.0f, 600.0f);
  // Stage 9 lies past the table but below the count of 12, so the step to 10 is not a death. With
  // the link also cleared, any new object could only come from reading outside the table.
  gObjects[w].damageStage = 9;
  r.damageLink = 0;
  r.damageStageCount = 12;
  int32_t count = gObjectCount;
  RunDamageStage(w);
  EXPECT_EQ(gObjects[w].damageStage, 10);
  EXPECT_EQ(gObjectCount, count);
}

// A warhead left by a death counts one strike in the entry of the unit's
// side (single player) or player (network game), and the blast reads the
// same entry when it goes off.
TEST_F(Damage, ANuclearWarheadCountsAStrikeWhereItsBlastReadsIt) {
  gResources[tank_].damageLink = AddResource("Warhead", "PROJECTILE", ARMOR_NUCLEAR_WARHEAD);
  struct Case {
    const char* what;
    int32_t netMode;
    uint8_t side;
    int32_t owner;
    int32_t entry;
  };
  // In single player the side picks the entry, 2 for the local side and 3 for the other. In a
  // network game the owner number is the entry itself and the side has no influence, as the last
  // row shows.
  const Case cases[] = {
      {"the player's side", 0, SIDE_LOCAL, 0, 2},
      {"another side", 0, SIDE_OTHER, 0, 3},
      {"a network game counts by player", 1, SIDE_LOCAL, 4, 4},
      {"the first player on another side", 1, SIDE_OTHER, 1, 1},
  };
  for (const Case& c : cases) {
    std::memset(gNuclearStrikes, 0, sizeof gNuclearStrikes);
    int32_t u = AddObject({tank_, 500.0f, 500.0f, 0, c.side, c.owner});
    gNetMode = c.netMode;
    const int32_t blast = gObjectCount;
    // The stage is run directly, without a hit, and this single run already leaves the warhead in
    // the slot noted above.
    RunDamageStage(u);
    const int32_t read = NuclearStrikeEntry(blast);
    // The mode must stay set until the entry has been read, since counting and reading both depend
    // on it. It is put back before the assertion because a failed ASSERT leaves the test at once.
    gNetMode = 0;
    ASSERT_EQ(gObjectCount, blast + 1) << c.what;
    EXPECT_EQ(gObjects[blast].behaviourHandler, HandlerIdOf(DETONATE_NUKE)) << c.what;
    for (int32_t e = 0; e < NUCLEAR_STRIKE_ENTRIES; ++e)
      EXPECT_EQ(gNuclearStrikes[e], e == c.entry ? 1 : 0) << c.what << ", entry " << e;
    EXPECT_EQ(read, c.entry) << c.what;
  }
}

TEST_F(Damage, AUnitUnderFireIsAnnounced) {
  std::strcpy(gResources[tank_].description, "Tank");
  int32_t v = Unit(700.0f, 800.0f, SIDE_LOCAL);
  // With 100 points to a stage, the two hits of 5 complete none, so the alert can only come from
  // being under fire.
  gObjects[v].pointsPerStage = 100;
  ApplyDamage(v, 5, 0, 0, 0);
  EXPECT_EQ(gAlertTicks, ALERT_FLASH_TICKS);
  EXPECT_STREQ(gAlertText, "Tank\nis under fire...");
  EXPECT_EQ(gAlertJumpX, 700);
  EXPECT_EQ(gAlertJumpY, 800);
  // The first alert is still counting down, so without this the check for silence would see its
  // ticks.
  ClearAlertTicker();
  gResources[tank_].description[0] = '\0';
  ApplyDamage(v, 5, 0, 0, 0);
  EXPECT_EQ(gAlertTicks, 0) << "no text, no alert";
  int32_t enemy = Unit(700.0f, 800.0f, SIDE_OTHER);
  std::strcpy(gResources[tank_].description, "Tank");
  ApplyDamage(enemy, 5, 0, 0, 0);
  EXPECT_EQ(gAlertTicks, 0) << "only the player's units";
}

TEST_F(Damage, ADisablingBlastLeavesStealthyObjectsShortOfTheStage) {
  int32_t v = Unit(300.0f, 300.0f);
  gObjects[v].flags |= OBJ_FLAG_STEALTHY;
  gDisablingBlast = 1;
  ApplyDamage(v, 50, 0, 0, 0);
  gDisablingBlast = 0;
  EXPECT_EQ(gObjects[v].damageStage, 1);
  // A hit of 50 is worth five stages of 10, yet one stage is counted and 6 points remain, below
  // what the next needs. The unit keeps its side, so it is still alive.
  EXPECT_EQ(gObjects[v].damagePoints, 6);
  EXPECT_EQ(gPlacements[v].side, SIDE_OTHER);
}

}  // namespace
