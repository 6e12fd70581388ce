// A headless world for the order and tick tests: the world fixture with the
// order lists free, no queued commands, single player and the shared switches reset.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "world/objects/object_slots.h"
#include "world/orders/order_interface.h"
#include "units/behaviour_program.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/map/map_store.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/alerts.h"
#include "world/world_switches.h"
#include "world/world_tick.h"
#include "world_fixture.h"

class OrderWorld : public WorldFixture {
 protected:
  int32_t tank = 0;  // resource: a land unit
  int32_t jet = 0;   // resource: an aircraft
  int32_t truck = 0; // resource: a PICKUP-role transport

  void SetUp() override {
    WorldFixture::SetUp();
    ResetWorldSwitches();
    ClearAlertTicker();
    ResetShellState();
    ResetWorldTick();
    ClearQueuedCommands();
    FillOrderListSteps(0x64);
    gNetMode = 0;
    gNetSuppressSend = 0;
    gQueueNextOrder = gIssueNoQueue = gIssueLocal = gIssuingQueued = gKeepQueuedCommands = 0;
    SetMapSize(10, 10);
    SetShift(false);
    tank = AddResource("Tank", "LAND");
    gResources[tank].speed = 2.0f;
    jet = AddResource("Jet", "AIR");
    gResources[jet].speed = 6.0f;
    truck = AddResource("Truck", "LAND");
    gResources[truck].primaryCommand = ROLE_PICKUP;
    gWorldRunning = 1;
    ResetObjects();
  }
  // Slot 0 is a lodgment, as in play: slot 0 is never found by id.
  void ResetObjects() {
    ClearObjectTables();
    ClearLodgmentTable();
    AddLodgment(1, 50.0f, 50.0f);
    PlaceLodgments();
  }
  void TearDown() override {
    SetShift(false);
    ClearQueuedCommands();
    SetMapSize(0, 0);
  }

  static void SetShift(bool down) {
    OsResetEventsForTest();
    OsSetFocusForTest(1);
    gAppActive = 1;
    if (down) {
      OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, VK_SHIFT, 0, 0, 0, 0});
      DispatchMessages();
    }
  }

  int32_t Unit(int32_t resource, float x = 500.0f, float y = 500.0f, uint8_t side = SIDE_LOCAL) {
    int32_t u = AddObject({resource, x, y, 0, side});
    gObjects[u].behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    gObjects[u].homeX = static_cast<int32_t>(x);
    gObjects[u].homeY = static_cast<int32_t>(y);
    return u;
  }
  int32_t Plane(float x = 500.0f, float y = 500.0f) {
    int32_t u = Unit(jet, x, y);
    gObjects[u].homeBehaviour = 1;
    gPlacements[u].defaultBehaviour = 1;
    return u;
  }

  static std::vector<int32_t> Program(int32_t u) {
    std::vector<int32_t> out;
    for (int32_t s : gObjects[u].behaviourProgram) {
      out.push_back(s);
      if (s == 0 || s == -1) break;
    }
    return out;
  }
  static int32_t ActiveLists() {
    int32_t n = 0;
    for (int32_t l = 0; l < ORDER_LISTS; ++l) n += gOrderListStep[l] >= 0 && gOrderListStep[l] < 10;
    return n;
  }
  // Every list busy with a dummy entry, so none can be taken.
  static void FillAllLists() {
    for (int32_t l = 0; l < ORDER_LISTS; ++l) {
      gOrderListStep[l] = 1;
      gOrderListWait[l] = 50;
    }
  }
};
