// Building and supply in small worlds: the construction rate, a building
// raised part by part by two workers, refused sites, a bridge over a river
// that a unit then crosses, the shore and open-water searches, a ship
// backing off the shore, and the supply vehicles, stations and drones.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "mission/blocks/mission_packages.h"
#include "platform/angles.h"
#include "mission/skirmish_setup.h"
#include "mission/scripts/vada_interpreter.h"
#include "net/net_services.h"
#include "shell/game_options.h"
#include "units/unit_services.h"
#include "world/map/map_bounds.h"
#include "units/motion_scenario_support.h"
#include "units/build/build_sites.h"
#include "units/build/construction.h"
#include "units/build/supply.h"
#include "units/groups/task_forces.h"
#include "world/map/map_store.h"
#include "world/objects/object_remove.h"
#include "world/paths/pass_grid.h"
#include "world/objects/resource_store.h"
#include "world/paths/path_following.h"
#include "world/orders/selection.h"
#include "world/map/terrain_query.h"
#include "world/transports.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"

namespace {

// An object on the END behaviour may still hold a live slot, so the helpers below treat it as
// already removed.
bool Ending(int32_t o) { return RunsBehaviour(o, END); }

// Slots are reused once an object is freed: an object is followed by its id.
bool Gone(uint32_t id) {
  int32_t o = FindObjectByUniqueId(id);
  // Gone covers a missing slot, a slot that is no longer live and an object that is still live but
  // already on END.
  return o < 0 || !IsLiveObject(o) || Ending(o);
}

// Copies at most ORDNANCE_NAME_SIZE - 1 characters and fills the rest of that range with zeros.
// The last byte is not written, so a name that fills the range relies on that byte being zero
// already.
void Name(int32_t type, int32_t slot, const char* name) {
  std::strncpy(gResources[type].ordnanceNames[slot], name, ORDNANCE_NAME_SIZE - 1);
}

// Leaves out objects on END, so a part that has been replaced by its follow-up no longer counts.
int32_t CountOf(int32_t type) {
  int32_t n = 0;
  for (int32_t o = 0; o < gObjectCount; ++o)
    if (IsLiveObject(o) && !Ending(o) && gObjects[o].resourceIndex == type) ++n;
  return n;
}

// Returns the lowest matching slot, or -1 when there is none. Callers check the count or the
// result before they index with it.
int32_t FirstOf(int32_t type) {
  for (int32_t o = 0; o < gObjectCount; ++o)
    if (IsLiveObject(o) && !Ending(o) && gObjects[o].resourceIndex == type) return o;
  return -1;
}

// Fixture for worlds in which a builder truck, its workers and a construction site act on each
// other. Some tests run whole world ticks with Ticks, others call one handler directly, so that
// nothing else in the world moves or frees objects between the calls.
class Construction : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    gNetMode = 0;
    gSkirmishGame = 0;
    // With free slots reused, a slot number may come to mean another object during a test. Long
    // runs therefore remember a site by its uniqueId.
    gReuseFreeSlots = 1;
  }
  void TearDown() override {
    // The globals go back to their values before the base class tears its world down, so no later
    // test starts in skirmish mode or with slot reuse on.
    gSkirmishGame = 0;
    gReuseFreeSlots = 0;
    MotionScenario::TearDown();
  }
  // Twelve blocks a side make a map of 3840 units: a block is ten tiles of 32. The pass grid is
  // made after the map is loaded because it is built from that terrain.
  void OpenGround() {
    LoadFilled(12, 12, [](int32_t, int32_t) { return '.'; });
    CreatePassGrid();
  }
  // A builder truck carrying workers, given the building to raise at (x, y).
  int32_t Builder(int32_t building, int32_t cost, float x, float y, int32_t workers) {
    int32_t truck = LandType("HQ_Truck", 2.0f);
    gResources[truck].primaryCommand = ROLE_BUILD;
    int32_t b = Unit(truck, x, y);
    // The role is written to the object as well as to its type. The building to raise travels in
    // weaponType and its price in weaponCost.
    gObjects[b].primaryCommand = ROLE_BUILD;
    gObjects[b].weaponType = building;
    gObjects[b].weaponCost = cost;
    int32_t worker = LandType("Engineer", 1.0f);
    for (int32_t i = 0; i < workers; ++i) {
      // Each worker is first created at the truck's own position and then put aboard, so its
      // carrier becomes the truck's index plus one. A carrier of 0 means that it is on foot.
      int32_t w = Unit(worker, x, y);
      AddPassenger(w, b);
    }
    return b;
  }
  // Puts the travel step straight into the handler instead of letting the program load it. The
  // cursor therefore starts at 1, past that step, and the next hand-over meets PROGRAM_END.
  void SendToSite(int32_t builder, int32_t x, int32_t y) {
    ObjectRecord& o = gObjects[builder];
    o.targetX = x;
    o.targetY = y;
    // No target object: the builder drives to the point alone.
    o.target = -1;
    o.behaviourProgram[0] = TRAVEL_TO_BUILD_SITE;
    o.behaviourProgram[1] = PROGRAM_END;
    o.programCursor = 1;
    o.behaviourHandler = HandlerIdOf(TRAVEL_TO_BUILD_SITE);
  }
  // Matching the type is not enough, because the handler is what tells a site under construction
  // from an object that merely shares its type. Returns -1 while there is no such site.
  int32_t Site(int32_t type) {
    for (int32_t o = 0; o < gObjectCount; ++o)
      if (IsLiveObject(o) && !Ending(o) && gObjects[o].resourceIndex == type &&
          gObjects[o].behaviourHandler == HANDLER_BUILD_BUILDING)
        return o;
    return -1;
  }
};

// Each building and supply handler slot runs its own body, under its name.
TEST_F(Construction, TheBehaviourTableRunsEveryBuildingAndSupplyHandler) {
  struct Entry {
    int32_t slot;
    BehaviourHandler body;
    const char* name;
  };
  const Entry entries[] = {
      {28, BackupFirst, "Backup first"},         {37, LayBarriers, "lay barriers"},
      {93, TravelToBuildSite, nullptr},          {49, BuildBuilding, "Build Building"},
      {51, TravelToSupply, "Travel to Supply"},  {128, LaunchSupplyRun, nullptr},
      {43, LandSupply, "land sply"},             {44, AirSupply, "air sply"},
      {59, LargeAirSupply, "Large Air Sply"},    {58, SeaSupply, "Sea supply"},
      {125, CaptureSupplyStation, nullptr},      {24, DroneSpawner, "Drone Spawner"},
  };
  // Each row checks two links: that the slot holds the expected function and that the slot's
  // handler id is the one GetHandler gives. A row with a null name leaves the name unchecked.
  for (const Entry& e : entries) {
    EXPECT_EQ(gBehaviourHandlers[e.slot], e.body) << "slot " << e.slot;
    EXPECT_EQ(GetHandler(e.slot), HandlerIdOf(e.slot)) << "slot " << e.slot;
    if (e.name) {
      // strnlen stops at the array's size, so a name that fills its array without a terminator is
      // still read within bounds.
      std::string name(gBehaviourNames[e.slot].data(),
                       strnlen(gBehaviourNames[e.slot].data(), gBehaviourNames[e.slot].size()));
      EXPECT_EQ(name, e.name) << "slot " << e.slot;
    }
  }
  // Extra handlers live in a table of their own, whose index is the handler id less
  // FIRST_EXTRA_HANDLER_ID.
  EXPECT_EQ(gExtraBehaviourHandlers[HANDLER_WAIT_FOR_BUILDERS - FIRST_EXTRA_HANDLER_ID], WaitForBuildersAboard);
}

struct RateCase {
  const char* name;
  int32_t produced, consumed;
  uint8_t side;
  bool skirmish;
  int32_t expect;
};

TEST_F(Construction, RateFollowsThePowerBalance) {
  OpenGround();
  int32_t hall = AddResource("Hall", "BUILDING");
  int32_t site = Unit(hall, 1000, 1000);
  // The divisor is how many ticks one construction step takes, and 0 stops the work. It is twice
  // consumed over produced: 100/100 gives 2 and 1000/100 gives 20, while 1500/100 would give 30
  // and stops the site. In a skirmish the computer's 1200/100 gives 24, halved to 12, and a
  // heavier load is held at 20 instead of stopping.
  const RateCase cases[] = {
      {"balanced power", 100, 100, SIDE_LOCAL, false, 2},
      {"ten times the load", 100, 1000, SIDE_LOCAL, false, 20},
      {"fifteen times the load: stopped", 100, 1500, SIDE_LOCAL, false, 0},
      {"no power plant", 0, 0, SIDE_LOCAL, false, 10},
      {"power and no load", 100, 0, SIDE_LOCAL, false, 1},
      {"a neutral site ignores power", 0, 0, SIDE_NEUTRAL, false, 1},
      {"a skirmish computer at 24 builds at 12", 100, 1200, SIDE_OTHER, true, 12},
      {"a skirmish computer is capped at 20", 100, 2400, SIDE_OTHER, true, 20},
      {"the same load stops a player's site", 100, 2400, SIDE_LOCAL, false, 0},
  };
  for (const RateCase& c : cases) {
    // Both sides get the same figures, so the rows differ by the site's side and the skirmish flag
    // and not by which side's power is read.
    gPowerProduced[0] = gPowerProduced[1] = c.produced;
    gPowerConsumed[0] = gPowerConsumed[1] = c.consumed;
    gPlacements[site].side = c.side;
    gSkirmishGame = c.skirmish ? 1 : 0;
    EXPECT_EQ(ConstructionRateDivisor(site), c.expect) << c.name;
  }
  gSkirmishGame = 0;
  gPlacements[site].side = SIDE_LOCAL;
  gPowerProduced[0] = 100;
  gPowerConsumed[0] = 1500;
  // The power figures just set are those of the stopped row. ARMOR 32 takes precedence over them
  // and gives 1.
  gResources[hall].armor = 32;
  EXPECT_EQ(ConstructionRateDivisor(site), 1) << "ARMOR 32 builds at full speed";
}

TEST_F(Construction, BalancedPowerNeeds316TicksToComplete) {
  OpenGround();
  int32_t hall = AddResource("Hall", "BUILDING");
  int32_t builder = Builder(hall, 0, 900, 900, 0);
  int32_t site = Unit(hall, 1000, 1000);
  // A site needs a builder in launcher, or its tick removes it. This builder carries no workers,
  // as only the rise of the building is measured.
  gObjects[site].launcher = builder;
  gObjects[site].phaseCounter = 0;
  gPowerProduced[0] = 100;
  gPowerConsumed[0] = 100;
  // At a divisor of 2 the counter moves on every second call: 315 calls give 157 steps, and call
  // 316 makes the step that completes the construction.
  for (int32_t t = 0; t < 315; ++t) BuildBuilding(site);
  EXPECT_EQ(gObjects[site].phaseCounter, 157);
  BuildBuilding(site);
  EXPECT_EQ(gObjects[site].phaseCounter, CONSTRUCTION_COMPLETE);
}

TEST_F(Construction, ASiteWithoutBuilderIsRemoved) {
  OpenGround();
  int32_t hall = AddResource("Hall", "BUILDING");
  int32_t site = Unit(hall, 1000, 1000);
  // A launcher of 0 means no builder. Either outcome is accepted below: the site on END or its
  // slot already freed.
  gObjects[site].launcher = 0;
  BuildBuilding(site);
  EXPECT_TRUE(Ending(site) || !IsLiveObject(site));
}

// The whole sequence: the builder drives to the site and pays, the site rises,
// two workers walk out to their build positions, the hall, its annex and a
// jeep appear in turn, the site removes itself and the workers drive back
// aboard.
TEST_F(Construction, TwoWorkersRaiseABuildingPartByPart) {
  OpenGround();
  int32_t site = AddStructureResource("Depot_Site", RESOURCE_BUILDING, 64, 64);
  int32_t hall = AddStructureResource("Depot_Hall", RESOURCE_BUILDING, 96, 64);
  int32_t annex = AddStructureResource("Depot_Annex", RESOURCE_BUILDING, 32, 32);
  int32_t jeep = LandType("Depot_Jeep", 2.0f);
  gResources[site].frameMode = gResources[hall].frameMode = gResources[annex].frameMode = 1;
  // Slot order is building order. The linkTo values are offsets from the site's centre at (1200,
  // 1000), so the annex is expected at x 1280 and the jeep at y 1090.
  Name(site, 0, "Depot_Hall");
  Name(site, 1, "Depot_Annex");
  gResources[site].linkToX[1] = 80;
  Name(site, 2, "Depot_Jeep");
  gResources[site].linkToY[2] = 90;
  // Build positions are offsets from the site too: worker 0 stands 60 to its left and worker 1 60
  // to its right.
  gResources[site].buildPositions[0][0] = -60;
  gResources[site].buildPositions[1][0] = 60;
  gResources[site].buildPositions[1][2] = 2048;
  gResources[site].objectMask = site;
  gSideSupply[0] = 500;
  int32_t builder = Builder(site, 200, 800, 1000, 2);
  // Read while both workers are still aboard, because they are followed by slot after they have
  // left the truck.
  int32_t w0 = gObjects[builder].passengers[0], w1 = gObjects[builder].passengers[1];
  SendToSite(builder, 1200, 1000);

  int32_t s = -1;
  // The drive is 400 units at a speed of 2, about 200 ticks, so 400 ticks leave room for turning
  // and starting.
  for (int32_t t = 0; t < 400 && s < 0; ++t) {
    Ticks(1);
    s = Site(site);
  }
  ASSERT_GE(s, 0) << "the builder never reached its site";
  EXPECT_EQ(gSideSupply[0], 300) << "the building's cost is paid";
  EXPECT_EQ(gPlacements[s].state, STATE_UNDER_CONSTRUCTION);
  EXPECT_EQ(gObjects[s].launcher, builder);
  // Kept now, since the site removes itself at the end and its slot may then belong to something
  // else.
  uint32_t siteId = gObjects[s].uniqueId;
  Ticks(2);
  EXPECT_EQ(gObjects[s].buildType, site) << "under construction the site counts as its footprint";

  // The workers walk out once the construction is complete.
  bool walked = false, hallBeforeAnnex = false, hallSeen = false;
  float speed0 = 0.0f, speed1 = 0.0f, walkedLength = 0.0f;
  float atHall[2][2] = {};
  int32_t walkTicks = 0;
  for (int32_t t = 0; t < 3000 && !Gone(siteId); ++t) {
    // The position before the tick is needed to add up the distance really walked. A worker that
    // was simply placed at its position would cover it in a single tick, which the tick count
    // below rules out.
    float lastX = gPlacements[w0].x, lastY = gPlacements[w0].y;
    Ticks(1);
    // Taken on the first tick on which both are on foot. The second worker is given one and a half
    // times the speed of the first, though both are of the same type.
    if (gObjects[w0].carrier == 0 && gObjects[w1].carrier == 0 && !walked) {
      walked = true;
      speed0 = gObjects[w0].maxSpeed;
      speed1 = gObjects[w1].maxSpeed;
    }
    if (walked && !hallSeen) {
      ++walkTicks;
      walkedLength += std::hypot(gPlacements[w0].x - lastX, gPlacements[w0].y - lastY);
    }
    if (!hallSeen && CountOf(hall) == 1) {
      hallSeen = true;
      // The positions must be taken on the tick the hall appears, because the workers leave again
      // once the site is finished.
      for (int32_t k = 0; k < 2; ++k) {
        int32_t w = k == 0 ? w0 : w1;
        atHall[k][0] = gPlacements[w].x;
        atHall[k][1] = gPlacements[w].y;
      }
    }
    // One tick with a hall and no annex is enough to show that the parts are not all made at once.
    if (CountOf(hall) == 1 && CountOf(annex) == 0) hallBeforeAnnex = true;
  }
  EXPECT_TRUE(walked) << "the workers never left the builder";
  EXPECT_FLOAT_EQ(speed0, 1.0f);
  EXPECT_FLOAT_EQ(speed1, 1.5f);
  EXPECT_TRUE(hallBeforeAnnex) << "the parts come one after the other";
  // They walk out (worker 0 about 190 units from the builder at its speed of
  // 1, no jump there) and stand on their build positions when the hall is made.
  EXPECT_GT(walkTicks, 150);
  EXPECT_GT(walkedLength, 150.0f);
  EXPECT_NEAR(atHall[0][0], 1200.0f - 60.0f, 0.5f);
  EXPECT_NEAR(atHall[0][1], 1000.0f, 0.5f);
  EXPECT_NEAR(atHall[1][0], 1200.0f + 60.0f, 0.5f);
  EXPECT_NEAR(atHall[1][1], 1000.0f, 0.5f);
  EXPECT_TRUE(Gone(siteId)) << "the site ends after its last part";
  ASSERT_EQ(CountOf(hall), 1);
  ASSERT_EQ(CountOf(annex), 1);
  ASSERT_EQ(CountOf(jeep), 1);
  int32_t h = FirstOf(hall), a = FirstOf(annex), j = FirstOf(jeep);
  EXPECT_EQ(gPlacements[h].state, STATE_ORDINARY) << "the hall is an active building";
  EXPECT_EQ(gPlacements[h].side, SIDE_LOCAL);
  EXPECT_NEAR(gPlacements[a].x, 1280.0f, 1.0f);
  EXPECT_NEAR(gPlacements[j].y, 1090.0f, 1.0f);
  // The creationTag holds the uniqueId of the object depended on, not its slot, so it stays
  // meaningful when slots are reused.
  EXPECT_EQ(static_cast<uint32_t>(gObjects[a].creationTag), gObjects[h].uniqueId) << "later parts depend on the first";

  // The workers drive back aboard and the builder goes idle.
  for (int32_t t = 0; t < 1500 && (gObjects[w0].carrier == 0 || gObjects[w1].carrier == 0); ++t) Ticks(1);
  EXPECT_EQ(gObjects[w0].carrier, IndexPlusOne(builder));
  EXPECT_EQ(gObjects[w1].carrier, IndexPlusOne(builder));
  // The last worker may board after the builder has had its turn, so the builder gets two more
  // ticks to notice it.
  Ticks(2);
  EXPECT_EQ(gObjects[builder].behaviourHandler, HandlerIdOf(DO_NO_PROC)) << "all aboard: the builder is idle";
}

TEST_F(Construction, APlayerBuilderShortOfSupplyDoesNotBuild) {
  OpenGround();
  int32_t site = AddStructureResource("Depot_Site", RESOURCE_BUILDING, 64, 64);
  gSideSupply[0] = 100;
  int32_t builder = Builder(site, 200, 1150, 1000, 0);
  // The builder starts 50 units from its site, so 200 ticks are ample. That no site appears is due
  // to the price of 200 against a store of 100.
  SendToSite(builder, 1200, 1000);
  Ticks(200);
  EXPECT_LT(Site(site), 0);
  EXPECT_EQ(gSideSupply[0], 100);
  // The travel step must also have ended, or the builder would stand at the spot and try again.
  EXPECT_NE(gObjects[builder].behaviourHandler, HandlerIdOf(TRAVEL_TO_BUILD_SITE));
  // The computer's builder builds even when short.
  int32_t enemy = Builder(site, 200, 1850, 1600, 0);
  // Builder makes units of the local side, so the side is changed before the order is given.
  gPlacements[enemy].side = SIDE_OTHER;
  SendToSite(enemy, 1900, 1600);
  Ticks(200);
  EXPECT_GE(Site(site), 0);
}

// A builder with no building chosen (resource 0 is none, as is anything
// beyond the table) ends its step without a site and pays nothing.
TEST_F(Construction, ABuilderWithNoBuildingChosenBuildsNothing) {
  OpenGround();
  float y = 800.0f;
  for (int32_t chosen : {0, -1, 5000}) {
    gSideSupply[0] = 500;
    // Each builder gets a row of its own, at y 1100, 1400 and 1700, away from the trucks of the
    // earlier rounds.
    y += 300.0f;
    int32_t builder = Builder(chosen, 100, 1150, y, 0);
    // Counted after the builder has been made, so a site would be the one thing to raise it.
    int32_t before = gObjectCount;
    SendToSite(builder, 1200, static_cast<int32_t>(y));
    Ticks(100);
    EXPECT_EQ(gSideSupply[0], 500) << chosen;
    EXPECT_EQ(gObjectCount, before) << chosen << ": no site was made";
    EXPECT_FALSE(IsTravellingToBuild(builder)) << chosen;
  }
}

// IsTravellingToBuild, also behind a path; WaitForBuildersAboard idles the
// builder once all its workers sit in it.
TEST_F(Construction, TravellingToBuildAndWaitingForTheWorkers) {
  OpenGround();
  int32_t hall = AddResource("Hall", "BUILDING");
  int32_t b = Builder(hall, 0, 1000, 1000, 2);
  ObjectRecord& o = gObjects[b];
  o.behaviourHandler = HandlerIdOf(TRAVEL_TO_BUILD_SITE);
  EXPECT_EQ(IsTravellingToBuild(b), 1);
  o.behaviourHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
  // While a path is followed the interrupted behaviour waits in savedHandler, so the question has
  // to look there too. The same path with another saved behaviour answers no.
  o.savedHandler = HandlerIdOf(TRAVEL_TO_BUILD_SITE);
  EXPECT_EQ(IsTravellingToBuild(b), 1) << "on a path to the site";
  o.savedHandler = HandlerIdOf(GO_TO_LOCATION);
  EXPECT_EQ(IsTravellingToBuild(b), 0);
  o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  EXPECT_EQ(IsTravellingToBuild(b), 0);

  int32_t w1 = o.passengers[1];
  gObjects[w1].carrier = 0;
  o.behaviourHandler = HANDLER_WAIT_FOR_BUILDERS;
  // A cursor other than 0 makes the reset visible when the builder goes idle.
  o.programCursor = 3;
  WaitForBuildersAboard(b);
  EXPECT_EQ(o.behaviourHandler, HANDLER_WAIT_FOR_BUILDERS) << "one worker is still out";
  gObjects[w1].carrier = IndexPlusOne(b);
  WaitForBuildersAboard(b);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(DO_NO_PROC)) << "all aboard";
  EXPECT_EQ(o.programCursor, 0);
  // Only a builder waits so.
  o.primaryCommand = 1;
  o.behaviourHandler = HANDLER_WAIT_FOR_BUILDERS;
  WaitForBuildersAboard(b);
  EXPECT_EQ(o.behaviourHandler, HANDLER_WAIT_FOR_BUILDERS);
}

TEST_F(Construction, ShoreSideBuildingsUseTheSlotsOfTheirWaterSide) {
  OpenGround();
  int32_t site = AddStructureResource("Dock", RESOURCE_BUILDING, 64, 64);
  gResources[site].buildTerrain = BUILD_TERRAIN_SHORE;
  int32_t parts[BUILD_PART_SLOTS];
  for (int32_t slot = 0; slot < BUILD_PART_SLOTS; ++slot) {
    std::string name = "Dock_Part" + std::to_string(slot);
    parts[slot] = AddStructureResource(name.c_str(), RESOURCE_BUILDING, 32, 32);
    // Each slot gets a part type of its own, so the types found afterwards tell which slots were
    // used.
    Name(site, slot, name.c_str());
  }
  int32_t builder = Builder(site, 0, 900, 900, 0);
  int32_t s = Unit(site, 1000, 1000);
  uint32_t id = gObjects[s].uniqueId;
  gObjects[s].launcher = builder;
  // Starting at completion skips the rise, and the calls below go straight to laying the parts.
  gObjects[s].phaseCounter = CONSTRUCTION_COMPLETE;
  // The side stored in landingHeading picks the group of slots: for 2 these are slots 9 to 12, and
  // the other slots make nothing.
  gObjects[s].landingHeading = 2;
  gObjects[s].behaviourHandler = HANDLER_BUILD_BUILDING;
  for (int32_t t = 0; t < 40 && !Gone(id); ++t) BuildBuilding(s);
  EXPECT_TRUE(Gone(id));
  std::vector<int32_t> made;
  for (int32_t slot = 0; slot < BUILD_PART_SLOTS; ++slot)
    if (CountOf(parts[slot]) > 0) made.push_back(slot);
  EXPECT_EQ(made, (std::vector<int32_t>{9, 10, 11, 12}));
  EXPECT_EQ(gPlacements[FirstOf(parts[9])].heading, 2058) << "parts face the water side";
}

// A slot that makes nothing (a package name without the mark) leaves no link:
// the part before it is finished once, its follow-up made once, and the
// replaced part stays removed.
TEST_F(Construction, ASlotThatMakesNothingLeavesThePartBeforeItAlone) {
  OpenGround();
  int32_t site = AddStructureResource("Depot_Site", RESOURCE_BUILDING, 64, 64);
  int32_t hall = AddStructureResource("Depot_Frame", RESOURCE_BUILDING, 64, 64);
  int32_t done = AddStructureResource("Depot_Hall", RESOURCE_BUILDING, 64, 64);
  int32_t jeep = LandType("Depot_Jeep", 2.0f);
  gResources[site].frameMode = gResources[hall].frameMode = gResources[done].frameMode = 1;
  // The frame is a part that is replaced by its follow-up, the finished hall. A link wrongly kept
  // over the empty slot would finish the frame a second time.
  gResources[hall].animSpawn = done;
  Name(site, 0, "Depot_Frame");
  Name(site, 1, "Convoy");
  Name(site, 2, "Depot_Jeep");
  gResources[site].linkToY[2] = 90;
  int32_t savedCount = gPackageCount;
  // The count must reach past PACKAGE_RESERVED for the name search to see the entry. Both count
  // and entry are put back by hand at the end of the test.
  gPackageCount = PACKAGE_RESERVED + 1;
  gPackages[PACKAGE_RESERVED] = {};
  std::strcpy(gPackages[PACKAGE_RESERVED].name, "Convoy");
  // Makes sure that the second slot really names a package. An unknown name would also make
  // nothing, but for another reason.
  ASSERT_GT(FindPackageByName("Convoy"), 0);
  int32_t builder = Builder(site, 0, 900, 900, 0);
  int32_t s = Unit(site, 1000, 1000);
  uint32_t id = gObjects[s].uniqueId;
  gObjects[s].launcher = builder;
  gObjects[s].phaseCounter = CONSTRUCTION_COMPLETE;
  gObjects[s].behaviourHandler = HANDLER_BUILD_BUILDING;
  int32_t frame = -1;
  for (int32_t t = 0; t < 40 && !Gone(id); ++t) {
    BuildBuilding(s);
    // The frame is caught while it still stands. Once replaced it is on END, and FirstOf passes
    // over it.
    if (frame < 0) frame = FirstOf(hall);
  }
  EXPECT_TRUE(Gone(id));
  ASSERT_GE(frame, 0);
  // Only BuildBuilding is called here and no world tick runs, so the removed frame can still be
  // asked for its behaviour through its slot.
  EXPECT_TRUE(Ending(frame)) << "the frame was replaced by its follow-up and stays removed";
  EXPECT_EQ(CountOf(done), 1) << "one follow-up";
  EXPECT_EQ(CountOf(jeep), 1);
  gPackages[PACKAGE_RESERVED] = {};
  gPackageCount = savedCount;
}

// Declared early for the next test; the body stands further down with the shore searches.
char Coast(int32_t x, int32_t y);

// The shore side a script's site search left (SHORESIDE, SEARCHTOBUILD) goes
// into the computer's next shoreside site in single player; every shoreside
// site's first tick sets it back to none.
TEST_F(Construction, TheScriptsShoreSideGoesIntoTheNextComputerShoreSite) {
  LoadFilled(8, 8, Coast);
  int32_t dock = AddStructureResource("Dock", RESOURCE_BUILDING, 64, 64);
  gResources[dock].buildTerrain = BUILD_TERRAIN_SHORE;
  struct Case {
    const char* name;
    uint8_t side;
    int32_t preset;
    int32_t expect;  // the site's landingHeading
  };
  // At (1254, 1552) the coast's own search answers orientation 0.
  const Case cases[] = {
      {"computer site takes the preset", SIDE_OTHER, 3, 3},
      {"player site searches for itself", SIDE_LOCAL, 3, 0},
      {"computer site without a preset searches", SIDE_OTHER, -1, 0},
  };
  for (const Case& c : cases) {
    int32_t builder = Builder(dock, 0, 1100, 1500, 0);
    int32_t s = Unit(dock, 1254, 1552, 0, c.side);
    gPlacements[builder].side = c.side;
    gObjects[s].launcher = builder;
    gObjects[s].phaseCounter = 60;
    // Neither a preset nor a search gives -7, so the expected value proves that the first tick
    // wrote the field.
    gObjects[s].landingHeading = -7;
    gShoreLandingHeading = c.preset;
    BuildBuilding(s);
    EXPECT_EQ(gObjects[s].landingHeading, c.expect) << c.name;
    // The preset is cleared for the player's site as well, although that site does not use it.
    // Otherwise it would pass on to some later site.
    EXPECT_EQ(gShoreLandingHeading, -1) << c.name;
    BuildBuilding(s);
    // A new preset offered after the first tick must stay where it is: the site keeps its side,
    // and the 2 remains for another site.
    gShoreLandingHeading = 2;
    BuildBuilding(s);
    EXPECT_EQ(gObjects[s].landingHeading, c.expect) << c.name << ": only the first tick looks";
    EXPECT_EQ(gShoreLandingHeading, 2) << c.name;
    // Site and builder are removed so that the next round's site finds the same spot free.
    KillObject(s);
    KillObject(builder);
  }
  gShoreLandingHeading = -1;
}

TEST_F(Construction, SitesOnWaterOrOnABuildingAreRefused) {
  // Water starts at tile 60, x 1920. The hall's image reaches 48 to each side, so at x 1900 it
  // spans 1852 to 1948 and its right part hangs over the sea.
  LoadFilled(12, 12, [](int32_t x, int32_t) { return x >= 60 ? '~' : '.'; });
  int32_t hall = AddStructureResource("Hall", RESOURCE_BUILDING, 96, 96);
  EXPECT_EQ(IsFootprintClear(0, 1000, 1000, 48, FOOTPRINT_ORDINARY, hall), 1);
  EXPECT_EQ(IsFootprintClear(0, 2200, 1000, 48, FOOTPRINT_ORDINARY, hall), 0) << "on the water";
  EXPECT_EQ(IsFootprintClear(0, 1900, 1000, 48, FOOTPRINT_ORDINARY, hall), 0) << "half over the water";
  int32_t standing = Place(hall, 1000, 1000);
  // A building put down by hand has no bounds and is not in the object grid until these two calls.
  // The footprint test needs both to find it.
  ComputeObjectBounds(standing);
  RebuildObjectGrid();
  gBuildSiteStructures = 1;
  // The standing hall covers x 952 to 1048 and the new one would start at 992, so they overlap.
  // The last check is 600 units away from it.
  EXPECT_EQ(IsFootprintClear(0, 1040, 1000, 48, FOOTPRINT_ORDINARY, hall), 0) << "on another building";
  gBuildSiteStructures = 0;
  EXPECT_EQ(IsFootprintClear(0, 1000, 1600, 48, FOOTPRINT_ORDINARY, hall), 1);
}

// A river 400 units wide from x 1600 to 2000 (tiles 50..62).
char River(int32_t x, int32_t) { return x >= 50 && x < 63 ? 'r' : '.'; }
// A lake 1100 across in both directions.
char Lake(int32_t x, int32_t y) { return x >= 20 && x < 55 && y >= 20 && y < 55 ? '~' : '.'; }

TEST_F(Construction, BridgeSpansCrossRiversButNotLakes) {
  LoadFilled(14, 14, River);
  ASSERT_EQ(FindBridgeSpan(1800, 2000), 1);
  // The river's banks run north-south: along heading 300 the crossing is
  // 416 / cos(26.4 degrees) long, give or take a walk step.
  EXPECT_EQ(gBridgeSpan.heading, BRIDGE_HEADING_FIRST);
  EXPECT_EQ(gBridgeSpan.variant, 0);
  EXPECT_EQ(gBridgeSpan.pieceOffset, 0);
  EXPECT_NEAR(gBridgeSpan.length, 464.0f, 40.0f);
  // The span must begin on or before the west bank at 1600 and end on or beyond the east bank at
  // 2016, so that both end pieces rest on land.
  EXPECT_LT(gBridgeSpan.startX, 1600.0f + 1.0f);
  EXPECT_GE(gBridgeSpan.endX, 2016.0f - 1.0f);
  EXPECT_EQ(FindBridgeSpanForPreview(1800, 2000), BRIDGE_HEADING_FIRST);
  EXPECT_EQ(FindBridgeSpan(1000, 2000), 0) << "dry ground needs no bridge";

  int32_t piece = AddStructureResource("Bridge_Mid", RESOURCE_BRIDGE, 64, 64);
  // Asked before and after the piece is placed, at the same point, so only the bridge 30 units
  // away can explain the refusal.
  EXPECT_EQ(IsBridgeSiteOpen(1800, 2000), 1);
  Place(piece, 1830, 2000);
  EXPECT_EQ(IsBridgeNear(1800, 2000), 1);
  EXPECT_EQ(IsBridgeSiteOpen(1800, 2000), 0) << "a bridge within 64 refuses the site";

  // The lake is 35 tiles, 1120 units, across in both directions, so turning the heading finds no
  // shorter crossing.
  LoadFilled(14, 14, Lake);
  EXPECT_EQ(FindBridgeSpan(1200, 1200), 0) << "1100 across is too far";
  EXPECT_EQ(FindBridgeSpanForPreview(1200, 1200), BRIDGE_HEADING_FIRST) << "the preview keeps only lengths";
}

TEST_F(Construction, ABridgeIsLaidAcrossTheRiverAndUnitsCrossIt) {
  LoadFilled(14, 14, River);
  CreatePassGrid();
  int32_t site = AddStructureResource("Bridge_Site", RESOURCE_BRIDGE, 32, 32);
  AddStructureResource("Bridge_End", RESOURCE_BRIDGE, 96, 96);
  AddStructureResource("Bridge_Mid", RESOURCE_BRIDGE, 96, 96);
  int32_t end = FindResourceByName("Bridge_End"), mid = FindResourceByName("Bridge_Mid");
  gResources[site].buildTerrain = BUILD_TERRAIN_BRIDGE;
  Name(site, 0, "Bridge_End");
  Name(site, 1, "Bridge_Mid");
  Name(site, 2, "Bridge_End");
  // One piece every 48 units along heading 300, back from the far shore.
  gResources[site].linkToX[1] = 43;
  // The step of 48 is split along the heading of about 26.4 degrees: 48 times its cosine is 43 and
  // 48 times its sine is 21. The y part is negative because y grows down the map while headings
  // turn upward.
  gResources[site].linkToY[1] = -21;
  int32_t builder = Builder(site, 0, 1500, 2100, 0);
  int32_t s = Unit(site, 1800, 2000);
  gObjects[s].launcher = builder;
  gObjects[s].behaviourHandler = HANDLER_BUILD_BUILDING;
  uint32_t id = gObjects[s].uniqueId;
  for (int32_t t = 0; t < 200 && !Gone(id); ++t) BuildBuilding(s);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(CountOf(end), 2);
  // A span of about 464 at 48 a piece needs nine or ten steps, so after the two ends at least
  // eight middle pieces remain.
  EXPECT_GE(CountOf(mid), 8);
  // Every piece depends on the one laid before it.
  int32_t first = FirstOf(end);
  // The pieces form a chain, not a star: exactly one piece names the first as the object it
  // depends on.
  int32_t dependents = 0;
  for (int32_t o = 0; o < gObjectCount; ++o)
    if (IsLiveObject(o) && gObjects[o].creationTag == static_cast<int32_t>(gObjects[first].uniqueId)) ++dependents;
  EXPECT_EQ(dependents, 1);
  EXPECT_EQ(GetTerrainTypeAt(1800, 2000), TERRAIN_PAVEMENT) << "the river reads as the bridge's deck";

  int32_t jeep = LandType("Jeep", 2.0f);
  int32_t u = Unit(jeep, 1560, 2200);
  Order(u, 2060, 1750);
  // The way is about 673 units, some 340 ticks at a speed of 2, which leaves more than half the
  // limit for the detour to the bridge.
  for (int32_t t = 0; t < 800 && DistanceTo(u, 2060, 1750) > 40.0f; ++t) Ticks(1);
  EXPECT_LT(DistanceTo(u, 2060, 1750), 48.0f) << "the jeep crossed on the bridge";
}

TEST_F(Construction, ABridgeWithAZeroStepLaysNothing) {
  LoadFilled(14, 14, River);
  // A real span is found first so that the other fields are valid. The pieces and the zero step
  // are then written over it.
  ASSERT_EQ(FindBridgeSpan(1800, 2000), 1);
  int32_t mid = AddStructureResource("Bridge_Mid", RESOURCE_BRIDGE, 32, 32);
  gBridgeSpan.endPiece = gBridgeSpan.middlePiece = gBridgeSpan.otherEndPiece = mid;
  // A walk with a step of zero would never reach the far end, so the laying has to give up before
  // its first piece.
  gBridgeSpan.stepX = gBridgeSpan.stepY = 0.0f;
  int32_t builder = Unit(mid, 1000, 1000);
  int32_t before = gObjectCount;
  LayBridgeSections(builder);
  EXPECT_EQ(gObjectCount, before);
}

// Dry land toward direction 512 (north-east on the map's axes: up and to the
// right) and open ocean behind the other way.
char Coast(int32_t x, int32_t y) { return x + (79 - y) < 70 ? '~' : '.'; }

TEST_F(Construction, ShoreOrientationAndOpenWater) {
  LoadFilled(8, 8, Coast);
  CreatePassGrid();
  // A point on the coast line, land north-east of it, sea south-west.
  ASSERT_TRUE(FindShoreOrientation(1254, 1552));
  EXPECT_EQ(gShoreOrientation, 0);
  EXPECT_FALSE(FindShoreOrientation(400, 400)) << "far out at sea no orientation fits";
  EXPECT_EQ(gShoreOrientation, -1);
  // The point is dry. The coast runs diagonally about 630 to 660 units away toward the south-west,
  // which is why the limit below is 700.
  int32_t x = 0, y = 0;
  ASSERT_EQ(FindNearestOpenWater(1600, 1000, &x, &y), 1);
  EXPECT_EQ(GetTerrainTypeAt(x, y), TERRAIN_OCEAN);
  float d = std::hypot(static_cast<float>(x - 1600), static_cast<float>(y - 1000));
  EXPECT_LT(d, 700.0f);
  // The mode is shared by terrain queries, so the searches must leave it at 0 for whatever asks
  // next.
  EXPECT_EQ(gTerrainOffMapMode, 0);
}

TEST_F(Construction, ARiverTileOnTheLandSideFailsOrientationZero) {
  LoadFilled(8, 8, Coast);
  // The plain coast is asked first, so the single river tile is the only difference when
  // orientation 0 fails.
  ASSERT_TRUE(FindShoreOrientation(1254, 1552));
  // A river tile 40 units along direction 512 (x + 28, y - 28).
  LoadFilled(8, 8, [](int32_t x, int32_t y) { return x == 40 && y == 47 ? 'r' : Coast(x, y); });
  // The result is not checked, because another orientation may still fit. Only orientation 0 is
  // ruled out.
  FindShoreOrientation(1254, 1552);
  EXPECT_NE(gShoreOrientation, 0);
}

TEST_F(Construction, NoOpenWaterLeavesTheOutputs) {
  OpenGround();
  // Distinct values that a search would hardly produce show that a failed search writes to neither
  // output.
  int32_t x = 7, y = 9;
  EXPECT_EQ(FindNearestOpenWater(1000, 1000, &x, &y), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

TEST_F(Construction, AShipBacksOffIntoOpenSea) {
  LoadFilled(10, 10, [](int32_t x, int32_t) { return x < 60 ? '~' : '.'; });
  int32_t boat = SeaType("Landing_Craft", 2.0f);
  // Bow toward the beach (heading 0, east); open sea astern.
  int32_t ship = Unit(boat, 1800, 1600, 0);
  gObjects[ship].destinationX = 3000;
  gObjects[ship].destinationY = 1600;
  gObjects[ship].behaviourHandler = HandlerIdOf(BACKUP_FIRST);
  int32_t ticks = 0;
  while (ticks < 60 && RunsBehaviour(ship, BACKUP_FIRST)) {
    // Only the handler runs, not the world, so the test moves the ship itself. The last call hands
    // over without a move: 30 calls make 29 moves of 4, and the ship ends 116 units astern.
    BackupFirst(ship);
    ++ticks;
    // The speed is checked only while the behaviour is still running, as the final call has handed
    // over to something else.
    if (RunsBehaviour(ship, BACKUP_FIRST)) {
      EXPECT_FLOAT_EQ(gObjects[ship].velocityX, -4.0f) << "tick " << ticks;
      gPlacements[ship].x += gObjects[ship].velocityX;
    }
  }
  EXPECT_EQ(ticks, 30);
  EXPECT_EQ(gObjects[ship].pathAllowance, 12);
  // The ship goes astern without turning, so its bow still points at the beach.
  EXPECT_EQ(gPlacements[ship].heading, 0);

  LoadFilled(10, 10, [](int32_t, int32_t) { return '.'; });
  gPlacements[ship].x = 1000;
  // The counter and the allowance are cleared so that the second run starts afresh and the 12
  // below comes from it.
  gObjects[ship].phaseCounter = 0;
  gObjects[ship].pathAllowance = 0;
  gObjects[ship].behaviourHandler = HandlerIdOf(BACKUP_FIRST);
  BackupFirst(ship);
  EXPECT_FALSE(RunsBehaviour(ship, BACKUP_FIRST)) << "land all round: hands over at once";
  EXPECT_EQ(gObjects[ship].pathAllowance, 12);
}

// ---- unloading

// A towed gun (speed 0) put down from its truck: one truck length ahead, the
// truck ordered 64 back, the gun guarding the spot; with a command of its own
// queued it stays aboard and both wait.
TEST_F(Construction, ATowedGunUnloadedMakesTheTruckBackOff) {
  LoadFilled(12, 12, [](int32_t x, int32_t) { return x == 40 ? 'X' : '.'; });
  CreatePassGrid();
  int32_t truckType = LandType("Truck", 2.0f);
  int32_t gunType = LandType("Towed_Gun", 0.0f);
  struct Case {
    const char* name;
    float truckX;
    bool queued;
    float gunX;
  };
  // Tile 40 (x 1280..1311) is NOPASS.
  const Case cases[] = {
      {"open ground ahead", 1000.0f, false, 1040.0f},
      {"NOPASS ahead: on the truck's spot", 1250.0f, false, 1250.0f},
      {"a queued command keeps it aboard", 1000.0f, true, 1040.0f},
  };
  for (const Case& c : cases) {
    ClearObjectTables();
    // Slot 0 is left empty, as the id search answers 0 for an object that is not found.
    gObjectCount = 1;
    ClearQueuedCommands();
    int32_t truck = Unit(truckType, c.truckX, 1000, 0);
    // The gun is put one truck length ahead: from 1000 to 1040, which is open. From 1250 it would
    // stand at 1290, inside the NOPASS tile, so it stays at 1250.
    gObjects[truck].length = 40.0f;
    int32_t gun = Unit(gunType, c.truckX, 1000, 0);
    gObjects[gun].speed = 0.0f;
    AddPassenger(gun, truck);
    if (c.queued) QueueCommand(gun, ORDER_MOVE, 500, 500, 0);
    UnloadPassenger(gun);
    // Nothing may have changed in this case: the gun is still aboard and neither unit has been
    // given a program.
    if (c.queued) {
      EXPECT_EQ(gObjects[gun].carrier, IndexPlusOne(truck)) << c.name;
      EXPECT_EQ(gObjects[gun].behaviourProgram[0], 0) << c.name;
      EXPECT_EQ(gObjects[truck].behaviourProgram[0], 0) << c.name;
      continue;
    }
    EXPECT_EQ(gObjects[gun].carrier, 0) << c.name;
    EXPECT_FLOAT_EQ(gPlacements[gun].x, c.gunX) << c.name;
    EXPECT_TRUE(RunsBehaviour(gun, WAIT_AND_DEFEND)) << c.name;
    EXPECT_EQ(gObjects[gun].standingBehaviour, 15) << c.name;
    EXPECT_EQ(gPlacements[gun].defaultBehaviour, WAIT_AND_DEFEND) << c.name;
    // The truck's order takes effect on the next tick, so its destination is read only after one.
    Ticks(1);
    EXPECT_EQ(gObjects[truck].destinationX, static_cast<int32_t>(c.truckX) - 64) << c.name << ": 64 behind";
    EXPECT_EQ(gObjects[truck].destinationY, 1000) << c.name;
  }
}

// A unit going home to the engineers' transport makes its home beside it and
// the transport unfolds.
TEST_F(Construction, HomeAtTheEngineersTransportUnfoldsIt) {
  OpenGround();
  int32_t hq = LandType("HQEngineers", 0.0f);
  int32_t jeepType = LandType("Jeep", 2.0f);
  int32_t t = Unit(hq, 1000, 1000, 1024);
  gObjects[t].primaryCommand = ROLE_BUILD;
  // The range, the target and the selection are given values first, so that their clearing can be
  // seen.
  gObjects[t].detectionRange = 300;
  gObjects[t].targetX = 700;
  int32_t u = Unit(jeepType, 900, 900);
  gObjects[u].length = 40.0f;
  gObjects[u].assignedTransport = IndexPlusOne(t);
  gSelectedObject = t;
  SetHomeAtTransport(u);
  EXPECT_EQ(gSelectedObject, -1);
  EXPECT_EQ(gPlacements[t].state, 7);
  EXPECT_EQ(gObjects[t].detectionRange, 0);
  EXPECT_EQ(gObjects[t].targetX, 0);
  // Its program [9, 25] starts at once.
  EXPECT_TRUE(RunsBehaviour(t, HELI_TAKE_OFF));
  EXPECT_EQ(gObjects[t].behaviourProgram[1], ANIMATE_ALWAYS);
  // 40 + 32 along the transport's heading 1024 (up the map).
  EXPECT_EQ(gObjects[u].homeX, 1000);
  EXPECT_EQ(gObjects[u].homeY, 1000 - 72);
  EXPECT_EQ(gObjects[u].destinationY, 1000 - 72);
  EXPECT_EQ(gObjects[u].targetY, 1000 - 72);

  // Any other transport only gives the home.
  int32_t truck = Unit(jeepType, 2000, 1000, 0);
  gObjects[u].length = 20.0f;
  gObjects[u].assignedTransport = IndexPlusOne(truck);
  SetHomeAtTransport(u);
  // The offset is the unit's length alone here, 2000 + 20, without the further 32 that the
  // engineers' transport gets.
  EXPECT_EQ(gObjects[u].homeX, 2020);
  EXPECT_EQ(gPlacements[truck].state, 0);
}

// ---- barriers

struct LayCase {
  const char* name;
  int32_t distance;
  bool air;
  int32_t armor;  // of the weapon: 11, 46 and 3 are laid at the point
  bool lays;
  // These defaults meet the conditions for laying, so a row that gives further values tests just
  // the one it changes.
  float speed = 4.0f;    // of 4 at most
  int32_t phase = 5;     // the tick makes it 6, a multiple of 10 - 4
  int32_t heading = 0;   // the target lies along heading 0
  int32_t contact = 0;
};

// A barrier laid while driving goes down every k ticks at full speed, heading
// for the point and touching nothing, 65 to 319 from the point on the ground
// and 30 to 240 in the air; a mine only within 32 of its point.
TEST_F(Construction, BarriersAndMinesAreLaidInTheirWindows) {
  OpenGround();
  int32_t layerType = LandType("Layer", 4.0f);
  int32_t barrier = AddResource("Barrier", "BARRIER");
  const LayCase cases[] = {
      {"ground, 64: too near", 64, false, 0, false},
      {"ground, 65", 65, false, 0, true},
      {"ground, 319", 319, false, 0, true},
      {"ground, 320: too far", 320, false, 0, false},
      {"air, 29: too near", 29, true, 0, false},
      {"air, 30", 30, true, 0, true},
      {"air, 240", 240, true, 0, true},
      {"air, 241: too far", 241, true, 0, false},
      {"ground, off the k-tick beat", 200, false, 0, false, 4.0f, 4},
      {"ground, below full speed", 200, false, 0, false, 3.8f},
      {"ground, heading 101 off", 200, false, 0, false, 4.0f, 5, 101},
      {"ground, heading 100 off", 200, false, 0, true, 4.0f, 5, 100},
      {"ground, touching something", 200, false, 0, false, 4.0f, 5, 0, 7},
      {"mine at 32", 32, false, 11, true},
      {"mine at 33", 33, false, 11, false},
      {"mine at 200", 200, false, 11, false},
      {"class 46 at 20, slow and off the beat", 20, false, 46, true, 1.0f, 0},
      {"class 3 in the air at 10", 10, true, 3, true},
  };
  for (const LayCase& c : cases) {
    // The rows share one barrier type, so its class is set again for each of them.
    gResources[barrier].armor = c.armor;
    int32_t layer = Unit(layerType, 1000, 1000, c.heading);
    ObjectRecord& o = gObjects[layer];
    gPlacements[layer].altitude = c.air ? 50 : 0;
    o.slotWeapon[0] = barrier;
    o.speed = c.speed;
    o.maxSpeed = 4.0f;
    o.phaseCounter = c.phase;
    o.phaseCounter2 = 1;  // the line's end was already moved on
    o.contactObject = c.contact;
    o.targetX = 1000 + c.distance;
    o.targetY = 1000;
    // Barriers laid by earlier rows stay on the map, so the check is for an increase and not for a
    // total.
    int32_t before = CountOf(barrier);
    LayBarriers(layer);
    EXPECT_EQ(CountOf(barrier) > before, c.lays) << c.name;
    // The weapon is loaded from its slot and the timer cleared whether or not the row lays
    // anything.
    EXPECT_EQ(o.weaponType, barrier) << c.name;
    EXPECT_EQ(o.animationTimer, 0) << c.name;
    KillObject(layer);
  }
}

// Near the end on the ground the point moves on once by 40 less the muzzle
// offset; at the end the layer stops and waits for orders.
TEST_F(Construction, ALayerRunsItsLineToTheEndAndStops) {
  OpenGround();
  int32_t layerType = LandType("Layer", 4.0f);
  int32_t barrier = AddResource("Barrier", "BARRIER");
  int32_t layer = Unit(layerType, 1000, 1000, 0);
  ObjectRecord& o = gObjects[layer];
  o.slotWeapon[0] = barrier;
  o.muzzleOffsetX = 10.0f;
  o.targetX = 1100;
  o.targetY = 1000;
  o.behaviourHandler = HandlerIdOf(LAY_BARRIERS);
  // At a distance of 100 the layer is near enough for the point to move on. phaseCounter2 then
  // marks this as done, or each tick would push the point further and the line would never end.
  LayBarriers(layer);
  EXPECT_EQ(o.targetX, 1130) << "moved on by 40 - 10 along the heading";
  EXPECT_EQ(o.phaseCounter2, 1);
  LayBarriers(layer);
  EXPECT_EQ(o.targetX, 1130) << "only once";
  gPlacements[layer].x = 1100;
  LayBarriers(layer);
  EXPECT_FALSE(RunsBehaviour(layer, LAY_BARRIERS)) << "30 from the point the line is done";
  EXPECT_TRUE(Standing(layer));
  EXPECT_EQ(o.behaviourProgram[0], CONTINUE_MOTION);
  EXPECT_EQ(o.behaviourProgram[1], WAIT_FOR_ORDERS);
}

// ---- supply

TEST_F(Construction, ReturnedSupplyStopsAtTheCap) {
  gSupplyCap[0] = 1000;
  gSideSupply[0] = 1000;
  EXPECT_EQ(AddReturnedSupply(0, 100), 1000) << "at the cap nothing is gained";
  gSideSupply[0] = 990;
  // The sum is cut at the cap, not refused: 990 + 100 gives 1000.
  EXPECT_EQ(AddReturnedSupply(0, 100), 1000) << "10 below the cap gains only 10";
  gSideSupply[0] = 100;
  EXPECT_EQ(AddReturnedSupply(0, 100), 200);
  gSideSupply[1] = 0;
  gSupplyCap[1] = 1000;
  EXPECT_EQ(AddReturnedSupply(1, -500), 0) << "never below nothing";
  // There is no side 5, so the answer is 0.
  EXPECT_EQ(AddReturnedSupply(5, 100), 0);
}

// The truck waits at the station, drives to the base it serves every 60
// ticks, and its return adds its SUPPLIES to the side's store.
TEST_F(Construction, ASupplyTruckCarriesSupplyFromTheStationToTheBase) {
  OpenGround();
  int32_t base = AddResource("Base", "BUILDING");
  gResources[base].supplyLineValueA = -100;
  int32_t truckType = LandType("Supply_Truck", 3.0f);
  gResources[truckType].supplies = 150;
  int32_t b = Unit(base, 2600, 1000);
  int32_t t = Unit(truckType, 1000, 1000);
  // The truck knows the base it serves by its uniqueId.
  gObjects[t].creationTag = static_cast<int32_t>(gObjects[b].uniqueId);
  gObjects[t].behaviourHandler = HandlerIdOf(LAND_SUPPLY);
  gSupplyCap[0] = 6000;
  gSideSupply[0] = 400;
  bool left = false, home = false;
  int32_t gained = -1;
  for (int32_t tick = 0; tick < 2000 && !home; ++tick) {
    Ticks(1);
    if (DistanceTo(t, 1000, 1000) > 200.0f) left = true;
    // Only the first change of the store is recorded, so a second run within the loop cannot alter
    // the result.
    if (gained < 0 && gSideSupply[0] != 400) gained = gSideSupply[0] - 400;
    // The truck starts inside this radius, so being near the station counts only after the
    // delivery.
    if (gained > 0 && DistanceTo(t, 1000, 1000) < 48.0f) home = true;
  }
  EXPECT_TRUE(left);
  EXPECT_EQ(gained, 150);
  EXPECT_TRUE(home) << "the truck drives back to the station";
  EXPECT_NE(gObjects[t].flags & OBJ_FLAG_NO_SUPPLY_OR_FOG, 0u);
}

// A vehicle whose served object is gone is removed, also when slot 0 holds a
// live lodgment (the id search answers 0 for "not found").
TEST_F(Construction, AVehicleWhoseServedObjectIsGoneIsRemoved) {
  OpenGround();
  int32_t base = AddResource("Base", "BUILDING");
  int32_t truckType = LandType("Supply_Truck", 3.0f);
  ClearObjectTables();
  // Unlike the other tests, this one fills slot 0 on purpose. A failed id search then points at a
  // live object, and the handlers must not take that one for their base.
  gObjectCount = 0;
  int32_t lodgment = Unit(base, 400, 400);
  ASSERT_EQ(lodgment, 0);
  const int32_t kHandlers[] = {LAND_SUPPLY, AIR_SUPPLY, LARGE_AIR_SUPPLY, SEA_SUPPLY};
  for (int32_t handler : kHandlers) {
    int32_t served = Unit(base, 2000, 1000);
    int32_t t = Unit(truckType, 1000, 1000);
    gObjects[t].creationTag = static_cast<int32_t>(gObjects[served].uniqueId);
    gObjects[t].behaviourHandler = HandlerIdOf(handler);
    // A first run with the base still present shows that the handler does not remove the vehicle
    // on its own.
    RunBehaviourHandler(HandlerIdOf(handler), t);
    EXPECT_FALSE(Ending(t)) << "handler " << handler << ": its base stands";
    // Giving the base another id makes the search fail while the object itself stays. The id is
    // changed in both tables so that they agree.
    gObjects[served].uniqueId = gPlacements[served].uniqueId = 0x7FFFFE;
    RunBehaviourHandler(HandlerIdOf(handler), t);
    EXPECT_TRUE(Ending(t)) << "handler " << handler << ": its base is gone";
    EXPECT_FALSE(Ending(lodgment));
  }
}

TEST_F(Construction, ThePayloadOptionMultipliesASupplyRun) {
  OpenGround();
  int32_t truckType = LandType("Supply_Truck", 3.0f);
  gResources[truckType].supplies = 100;
  int32_t t = Unit(truckType, 1000, 1000);
  // The vehicle is 50 units from its target, near enough for a single call to count as arrival.
  gObjects[t].targetX = 1050;
  gObjects[t].targetY = 1000;
  gSideSupply[0] = 0;
  // The option adds whole loads: with 1 the run brings 100 * (1 + 1) = 200. It is put back before
  // the check so that later tests see the plain amount.
  gSupplyAmountOption = 1;
  TravelToSupply(t);
  gSupplyAmountOption = 0;
  EXPECT_EQ(gSideSupply[0], 200);
}

TEST_F(Construction, ASupplyLineLaunchesEvery160Ticks) {
  OpenGround();
  int32_t depot = AddResource("Depot", "BUILDING");
  int32_t heli = AddResource("Supply_Heli", "AIR");
  int32_t marker = AddResource("Helipad", "GENERIC", 80);
  // The supply line allows two vehicles. The 700 ticks would be enough for launches at 480 and 640
  // too, but both are then still alive and no more are sent.
  gResources[depot].supplyLine = 2;
  gResources[depot].supplyLineResource2 = heli;
  int32_t owner = Unit(depot, 1000, 1000);
  Unit(marker, 1400, 1000);
  // This marker lies 200 from the owner and the other own one 400. The enemy's marker on the same
  // spot belongs to the wrong side and must not be used.
  int32_t near = Unit(marker, 1200, 1000);
  Unit(marker, 1200, 1000, 0, SIDE_OTHER);
  std::vector<int32_t> launches;
  for (int32_t tick = 1; tick <= 700; ++tick) {
    int32_t before = CountOf(heli);
    LaunchSupplyRun(owner);
    if (CountOf(heli) > before) launches.push_back(tick);
  }
  EXPECT_EQ(launches, (std::vector<int32_t>{160, 320}));
  EXPECT_EQ(gObjects[owner].liveDependents, 2);
  int32_t v = FirstOf(heli);
  EXPECT_EQ(gPlacements[v].x, gPlacements[near].x) << "from the nearest marker of its side";
  EXPECT_EQ(static_cast<uint32_t>(gObjects[v].creationTag), gObjects[owner].uniqueId);
  EXPECT_TRUE(RunsBehaviour(v, AIR_SUPPLY));
}

struct CaptureCase {
  const char* name;
  int32_t side1, side2;
  bool skirmish;
  uint8_t expectSide;
  const char* expectType;
};

TEST_F(Construction, StationsGoToTheSideWithMostUnitsAround) {
  OpenGround();
  int32_t neutral = AddResource("SplyStation", "GENERIC", 21);
  int32_t us = AddResource("US_SplyStation", "GENERIC", 21);
  int32_t ila = AddResource("ILA_SplyStation", "GENERIC", 21);
  (void)us;
  (void)ila;
  int32_t tank = LandType("Tank", 1.0f);
  // A tie goes to the side that is counted first, which is the local side outside a skirmish and
  // side 2 within one. With nobody around the station keeps its type and has no side.
  const CaptureCase cases[] = {
      {"two against two: the first counter", 2, 2, false, SIDE_LOCAL, "US_SplyStation"},
      {"the enemy holds it", 1, 3, false, SIDE_OTHER, "ILA_SplyStation"},
      {"in a skirmish side 2 counts first", 2, 2, true, SIDE_OTHER, "ILA_SplyStation"},
      {"nobody there", 0, 0, false, SIDE_NONE, "SplyStation"},
  };
  for (const CaptureCase& c : cases) {
    ClearObjectTables();
    gObjectCount = 1;
    gSkirmishGame = c.skirmish ? 1 : 0;
    int32_t station = Unit(neutral, 1600, 1600, 0, SIDE_NONE);
    for (int32_t i = 0; i < c.side1; ++i) Unit(tank, 1560 + 20 * i, 1580, 0, SIDE_LOCAL);
    for (int32_t i = 0; i < c.side2; ++i) Unit(tank, 1560 + 20 * i, 1630, 0, SIDE_OTHER);
    // The units were placed by hand, so the grid has to be rebuilt before the station can find
    // them around it.
    RebuildObjectGrid();
    // Cleared so that the references checked below must have been set by the change of type.
    gObjects[station].imageRef = gObjects[station].companionRef = IMAGE_REF_NONE;
    for (int32_t t = 0; t < 4; ++t) CaptureSupplyStation(station);
    EXPECT_EQ(gPlacements[station].side, c.expectSide) << c.name;
    EXPECT_STREQ(gResources[gObjects[station].resourceIndex].name, c.expectType) << c.name;
    if (gObjects[station].resourceIndex != neutral) {
      // The footprint images follow the new type.
      EXPECT_EQ(gObjects[station].imageRef, IMAGE_REF_MAIN) << c.name;
      EXPECT_EQ(gObjects[station].companionRef, IMAGE_REF_COMPANION) << c.name;
    }
  }
}

TEST_F(Construction, AStationTypeMissingLeavesTheStationAlone) {
  OpenGround();
  int32_t neutral = AddResource("SplyStation", "GENERIC", 21);
  int32_t tank = LandType("Tank", 1.0f);
  int32_t station = Unit(neutral, 1600, 1600, 0, SIDE_NONE);
  Unit(tank, 1580, 1580, 0, SIDE_LOCAL);
  RebuildObjectGrid();
  for (int32_t t = 0; t < 4; ++t) CaptureSupplyStation(station);
  // Side and type change separately: the capture counts even though there is no station type of
  // that side to change to.
  EXPECT_EQ(gPlacements[station].side, SIDE_LOCAL);
  EXPECT_EQ(gObjects[station].resourceIndex, neutral);
}

TEST_F(Construction, ADroneSpawnerLaunchesEightDronesOnTheirRoutes) {
  OpenGround();
  int32_t drone = AddResource("Drone", "AIR");
  gResources[drone].speed = 4.0f;
  int32_t spawnerType = AddResource("Drone_Base", "BUILDING");
  int32_t spawner = Unit(spawnerType, 1800, 1800);
  // One launch every 640 ticks would make ten drones in this time, so the count shows the limit at
  // work.
  for (int32_t t = 0; t < 640 * 10; ++t) DroneSpawner(spawner);
  EXPECT_EQ(CountOf(drone), DRONE_LIMIT);
  int32_t d = FirstOf(drone);
  EXPECT_EQ(gPlacements[d].altitude, 20);
  EXPECT_EQ(gObjects[d].homeBehaviour, 1);

  // Each drone is ordered to a point at least 480 inside the map, and flies there.
  ClearObjectTables();
  gObjectCount = 1;
  spawner = Unit(spawnerType, 1800, 1800);
  // A fresh world and a single interval leave one drone, so the route read below is certainly its
  // own.
  for (int32_t t = 0; t < 640; ++t) DroneSpawner(spawner);
  d = FirstOf(drone);
  ASSERT_GE(d, 0);
  RebuildObjectGrid();
  // The order becomes the drone's target only when it has had a tick.
  Ticks(1);
  int32_t gx = gObjects[d].targetX, gy = gObjects[d].targetY;
  EXPECT_GE(gx, DRONE_EDGE);
  EXPECT_LT(gx, 12 * 320 - DRONE_EDGE);
  EXPECT_GE(gy, DRONE_EDGE);
  // It takes off first (its roll and climb may lead away), then flies the route.
  float start = DistanceTo(d, static_cast<float>(gx), static_cast<float>(gy));
  float nearest = start;
  for (int32_t t = 0; t < 600; ++t) {
    Ticks(1);
    // The nearest approach is kept, because the drone may already be leading away again when the
    // loop ends.
    nearest = std::min(nearest, DistanceTo(d, static_cast<float>(gx), static_cast<float>(gy)));
  }
  EXPECT_LT(nearest, start - 100.0f) << "the drone flies its route";
}

TEST_F(Construction, ATinyMapGetsNoDrones) {
  // Three blocks make 960 units. With 480 kept free at each edge no room for a route is left, so
  // no drone is launched.
  LoadFilled(3, 3, [](int32_t, int32_t) { return '.'; });
  AddResource("Drone", "AIR");
  int32_t spawnerType = AddResource("Drone_Base", "BUILDING");
  int32_t spawner = Unit(spawnerType, 480, 480);
  for (int32_t t = 0; t < 640 * 2; ++t) DroneSpawner(spawner);
  EXPECT_EQ(CountOf(FindResourceByName("Drone")), 0);
}

}  // namespace

namespace {

// BackupFirst's search asked point by point, every probe of every heading:
// the heading it settles on (-1 for none).
int32_t BackupHeadingAskedInFull(int32_t ship) {
  const PlacementRecord& p = gPlacements[ship];
  const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
  int32_t best = -1, bestScore = 0;
  for (int32_t i = 0; i < 4096; ++i) {
    // The candidates fan out from straight astern: i = 0 and 1 both give 0, then 2 gives -1, 3
    // gives +1, 4 gives -2 and so on. The repeated one does no harm, since an equal score does not
    // replace the best.
    int32_t c = p.heading + 2048 + ((i & 1) ? i / 2 : -(i / 2));
    float a = AngleToRadians(NormaliseHeading(c));
    // The sine is negated because y grows down the map.
    float ca = std::cos(a), sa = -std::sin(a);
    int32_t score = 0;
    bool water = false;
    for (int32_t k = 1; k <= 32; ++k) {
      float d = static_cast<float>(k * 16);
      // Each offset is cut to a whole number before it is added to the ship's whole position.
      // Rounding the sum instead would ask other points and could settle on another heading.
      int32_t t = GetTerrainTypeAt(x + static_cast<int32_t>(ca * d), y + static_cast<int32_t>(sa * d));
      if (t == TERRAIN_OCEAN || t == TERRAIN_RIVER) {
        water = true;
        ++score;
      } else if (!water && (t == TERRAIN_SOFT_SAND || t == TERRAIN_ICEPACK)) {
        // Sand and icepack count only up to the first water, so a ship may slide off a beach but
        // gains nothing from a shore beyond the water.
        ++score;
      }
    }
    // Strictly greater keeps the first of equal scores, which is the one closest to straight
    // astern. A score of 0 never wins, so with nothing to back into the result stays -1.
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  // The candidate is the direction of travel, astern, so half a turn gives the heading of the bow.
  return best < 0 ? -1 : NormaliseHeading(best + 2048);
}

}  // namespace

// The search takes a probe's type again where the point has not moved since
// the heading before; on broken water and river it settles where asking
// every point settles, from every heading and place.
TEST_F(Construction, TheBackupSearchSettlesWhereAskingEveryPointDoes) {
  // Scattered single tiles of sea and river make neighbouring headings score differently, so a
  // probe wrongly reused from the heading before would show up.
  LoadFilled(10, 10, [](int32_t x, int32_t y) {
    if ((x * 7 + y * 13) % 11 < 3) return '~';
    return x % 9 == 4 ? 'r' : '.';
  });
  int32_t boat = SeaType("Landing_Craft", 2.0f);
  struct Case {
    float x, y;
    int32_t heading;
  };
  const Case cases[] = {{1800, 1600, 0}, {1203, 977, 1024}, {640, 2500, 3000}, {2900, 300, 77}, {1500, 1500, 2048}};
  for (const Case& k : cases) {
    int32_t ship = Unit(boat, k.x, k.y, k.heading);
    gObjects[ship].behaviourHandler = HandlerIdOf(BACKUP_FIRST);
    gObjects[ship].phaseCounter = 0;
    // Asked before BackupFirst, which changes the ship's record.
    const int32_t expected = BackupHeadingAskedInFull(ship);
    // Read after the full search, whose own terrain queries may change both, and before
    // BackupFirst, which must leave them as it found them.
    const int32_t hit = gTerrainHit, last = gLastTerrainObject;
    BackupFirst(ship);
    if (expected < 0) {
      // Without a heading the manoeuvre never starts, so its counter stays at 0.
      EXPECT_EQ(gObjects[ship].phaseCounter, 0) << k.x << "," << k.y;
    } else {
      // Both sides are reduced to one turn of 4096, so equal directions compare equal however they
      // are written.
      EXPECT_EQ(gPlacements[ship].desiredHeading & 4095, expected & 4095) << k.x << "," << k.y << " heading " << k.heading;
    }
    EXPECT_EQ(gTerrainHit, hit);
    EXPECT_EQ(gLastTerrainObject, last);
    DestroyObject(ship);
  }
}
