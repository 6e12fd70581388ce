#include "input_orders.h"

#include <cstdint>

#include <cstdio>

#include "mission/mission_loading.h"
#include "mission/triggers/mission_outcome.h"
#include "mission/skirmish_setup.h"
#include "os/os_events.h"
#include "platform/command_line.h"
#include "mission_setup.h"
#include "shell/save_games.h"
#include "shell/shell_globals.h"
#include "platform/trace.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/objects/world_units.h"

void IssueInputFileOrders() {
  int32_t slot = 0, x = 0, y = 0, target = -1, item = -1;
  while (OsTakeOrderEvent(&slot, &x, &y, &target, &item)) {
    // Slots from the file are checked before they name an object.
    bool live = slot < ObjectLoopEnd() && IsLiveObject(slot);
    if (item >= 0) {
      if (!live) {
        TraceEvent("build %d %d %d %d -> no object", slot, x, y, item);
        continue;
      }
      // As the build panel does: the item is chosen, then the site clicked.
      gObjects[slot].buildMenuItem = item;
      TraceEvent("build %d %d %d %d -> %d", slot, x, y, item, IssueOrder(slot, x, y, 0, ORDER_BUILD));
      continue;
    }
    if (target < 0) {
      if (!live) {
        TraceEvent("order %d %d %d -> no object", slot, x, y);
        continue;
      }
      TraceEvent("order %d %d %d -> %d", slot, x, y, IssueOrder(slot, x, y, 0, ORDER_MOVE));
      continue;
    }
    if (!live || target >= ObjectLoopEnd() || !IsLiveObject(target)) {
      TraceEvent("attack %d %d -> no object", slot, target);
      continue;
    }
    // The attack order aims at where the target stands.
    const int32_t result = IssueOrder(slot, TruncateWorldUnits(gPlacements[target].x),
                                      TruncateWorldUnits(gPlacements[target].y), target, ORDER_ATTACK);
    TraceEvent("attack %d %d -> %d", slot, target, result);
  }
}

void HandleInputFileSaveGames() {
  bool load = false;
  int32_t slot = 0;
  while (OsTakeSaveGameEvent(&load, &slot)) {
    if (!load) {
      SaveFileHeader header{};
      header.mission = static_cast<uint8_t>(gCurrentMission);
      header.headerLength = SAVE_HEADER_SIZE;
      header.eight = 8;
      header.version = SAVE_VERSION;
      header.skirmish = gSkirmishGame != 0 ? 1 : 0;
      std::snprintf(header.description, sizeof header.description, "Input file save %d", slot + 1);
      WriteSaveGame(slot, header);
      continue;
    }
    // As a row chosen on the save and load screen: the mission ends and the
    // saved one starts, reading the file once its lodgments are placed.
    SaveFileHeader header{};
    if (!ReadSaveFileHeader(slot, &header)) {
      TraceEvent("load %d -> no file", slot);
      continue;
    }
    gMissionNumber = 0;
    gSkirmishGame = header.skirmish;
    gChosenSaveMission = header.mission;
    gLoadRequest = slot >= 0 ? slot + 2 : -2;
    gMissionOutcome = MISSION_LOAD_GAME;
  }
}
