// A small world for the script unit, search and build commands: a 10 x 10
// cell map of open ground with a strip of ocean (tile columns 60..69, world x
// 1920..2239), a factory builder with a three-entry build list (a tank that is
// delivered, a depot it builds, a bunker that replaces an old one), and
// helpers that run a script on an object tick by tick.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mission/blocks/build_lists.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "mission/vada_test_world.h"
#include "script_state.h"
#include "units/build/build_site_search.h"
#include "units/build/build_sites.h"
#include "world/deliveries.h"
#include "world/orders/issue_order.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/map/terrain_test_support.h"
#include "world/unit_services.h"
#include "world/world_switches.h"

// Gives script tests a fresh map, a set of types and a build list, then runs script lines on one
// object and exposes what they changed. Setup clears the state that outlives a test (scripts,
// searches, deliveries, orders, switches) before it creates types and the list that refers to
// them. A test places units, hands lines to one of them, ticks, and then reads the program
// counter, the slot registers or the order lists. Scripts and build lists are released before the
// map world beneath them goes.
class ScriptWorld : public TerrainTest {
 protected:
  static constexpr int32_t S = 7;  // the script slot of the tests
  static constexpr float WATER_X0 = 1920.0f;
  // The first x past the water: tile columns are 32 units wide, so column 70 starts at 2240.
  static constexpr float WATER_X1 = 2240.0f;

  void SetUp() override {
    TerrainTest::SetUp();
    ResetScriptState();
    LoadFilled(10, 10, [](int32_t x, int32_t) { return x >= 60 && x < 70 ? '~' : '.'; });
    ResetScriptWorldValues();
    ResetBuildSiteSearch();
    ClearKilledStructureRing();
    ClearQueuedCommands();
    ClearDeliveries();
    ResetWorldSwitches();
    FillOrderListSteps(0x64);
    StepOrderLists();
    gQueueNextOrder = gIssueNoQueue = gIssueLocal = gIssuingQueued = gKeepQueuedCommands = 0;
    tank = AddResource("Tank", "LAND");
    ship = AddResource("Boat", "SEA");
    plane = AddResource("Jet", "AIR");
    depot = AddStructureResource("Depot", RESOURCE_BUILDING, 128, 128);
    // Any nonzero value serves as the footprint image here; a test sets it to 0 to get an item
    // without one.
    gResources[depot].objectMask = depot;
    oldBunker = AddStructureResource("Old Bunker", RESOURCE_BUILDING, 64, 64);
    bunker = AddStructureResource("Bunker", RESOURCE_BUILDING, 64, 64);
    factory = AddResource("Factory", "LAND");
    // Comes last because the entries store the resource indices created above.
    MakeBuildList();
  }
  void TearDown() override {
    FreeAllVadaScripts();
    ClearBuildLists();
    TerrainTest::TearDown();
  }

  void MakeBuildList() {
    // Starting from cleared lists lets a test call this again to undo changes it made to the
    // entries.
    ClearBuildLists();
    gBuildLists[0] = {};
    std::strcpy(gBuildLists[0].name, "Factory list");
    gBuildLists[0].firstEntry = 0;
    gBuildLists[0].entryCount = 3;
    gBuildListCount = 1;
    Entry(0, "Tank", BUILD_MODE_SPAWNED, 300, tank);
    Entry(1, "Depot", BUILD_MODE_BUILD, 500, depot);
    Entry(2, "Bunker", BUILD_MODE_REPLACE, 200, bunker);
    // Set after the Entry calls, which blank the whole record. Value and resolved type pair up by
    // index: 30 goes with the tank, 2 with the old bunker.
    gBuildEntries[2].requirementValues[0] = 30;
    gBuildEntries[2].resolved[0].index = tank;
    gBuildEntries[2].requirementValues[1] = 2;
    gBuildEntries[2].resolved[1].index = oldBunker;
    gBuildEntryCount = 3;
    // Links the factory type to list 0; builders made from it find their items there.
    gResources[factory].buildingList = 0;
  }
  static void Entry(int32_t n, const char* name, int32_t mode, int32_t cost, int32_t resource) {
    BuildEntryRecord& e = gBuildEntries[n];
    e = {};
    std::strcpy(e.typeName, name);
    e.mode = mode;
    // The cost is kept in the general number field, and the item's resource index in resolvedType.
    e.number = cost;
    e.resolvedType = resource;
  }

  int32_t Unit(int32_t resource, float x, float y, uint8_t side = SIDE_OTHER, int16_t altitude = 0) {
    ObjectSpec spec;
    spec.resource = resource;
    spec.x = x;
    spec.y = y;
    spec.side = side;
    spec.altitude = altitude;
    int32_t o = AddObject(spec);
    // Bounds first, then the grid, so that site and unit searches see the new object at once.
    ComputeObjectBounds(o);
    RebuildObjectGrid();
    return o;
  }
  int32_t Builder(float x = 1000.0f, float y = 1000.0f) {
    int32_t b = Unit(factory, x, y);
    gObjects[b].primaryCommand = ROLE_BUILD;
    // The ring search adds this length to its radius step: 64 + 32 makes the first ring 96 from
    // the builder.
    gObjects[b].length = 32.0f;
    return b;
  }
  // Scripts and registers refer to objects by unique id, not by slot; the cast matches their
  // signed words.
  static int32_t Id(int32_t o) { return static_cast<int32_t>(gObjects[o].uniqueId); }
  static std::string N(int32_t v) { return std::to_string(v); }

  // The script runs on `self` in slot S.
  void Give(int32_t self, const std::vector<std::string>& lines) {
    // Remembered so that Tick and Pc follow the object that received the latest script.
    runner = self;
    VadaFixture::GiveScript(self, S, lines);
  }
  void Tick(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) VadaFixture::Tick(runner);
  }
  static std::vector<int32_t> Words(int32_t slot) { return VadaFixture::Words(slot); }
  // Counts words, not lines: "BUILD -1 0 -2 Tank" takes five words, so the counter stands at 5
  // once it has passed.
  int32_t Pc() const { return gObjects[runner].vadaPc; }
  // A stream of the lines, run for one tick.
  void RunOnce(int32_t self, const std::vector<std::string>& lines) {
    // The stream markers make the lines run together in a single tick instead of being spread over
    // several.
    std::vector<std::string> stream = {"BEGINSTREAM"};
    stream.insert(stream.end(), lines.begin(), lines.end());
    stream.push_back("ENDSTREAM");
    Give(self, stream);
    Tick();
  }
  void SetRegisterA(int32_t o) {
    // A register is an id together with the side of that object, so both are set from the same
    // slot.
    gVadaSlots.registerA[S] = Id(o);
    gVadaSlots.registerASide[S] = gPlacements[o].side;
  }
  void SetRegisterB(int32_t o) {
    gVadaSlots.registerB[S] = Id(o);
    gVadaSlots.registerBSide[S] = gPlacements[o].side;
  }

  // The unit's entry in an order list, or null.
  static const CommandRecord* OrderOf(int32_t unit) {
    // Walks every step of every list and returns the first match. An order code of 0 marks an
    // unused record, whose unit id may be left over. The pointer leads into the live lists, so
    // read it before they change.
    for (const OrderSteps& l : gOrderLists)
      for (const auto& step : l.steps)
        for (const CommandRecord& c : step)
          if (c.unitId == gPlacements[unit].uniqueId && c.orderCode != 0) return &c;
    return nullptr;
  }
  static int32_t CountOrders(int32_t unit) {
    int32_t n = 0;
    for (const OrderSteps& l : gOrderLists)
      for (const auto& step : l.steps)
        for (const CommandRecord& c : step) n += c.unitId == gPlacements[unit].uniqueId && c.orderCode != 0;
    // Unlike OrderOf this counts every match, which shows whether a unit was ordered more than
    // once.
    return n;
  }

  int32_t tank = 0, ship = 0, plane = 0, depot = 0, oldBunker = 0, bunker = 0, factory = 0;
  // The slot last given a script; it stays 0 until Give is called, so call Give before Tick or Pc.
  int32_t runner = 0;
};
