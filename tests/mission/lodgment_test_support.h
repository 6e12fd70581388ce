// The object world with a clean lodgment pass: two map lodgments in slots 0
// and 1, a few resources, no packages, single player.
#pragma once
#include <initializer_list>

#include "mission/keyword_file.h"
#include "mission/mission_lodgments.h"
#include "mission/blocks/mission_packages.h"
#include "world/map/map_store.h"
#include "world/world_switches.h"
#include "world/object_test_support.h"

class LodgmentWorld : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    FreePackageTables();
    gNightMission = 0;
    gStartPositionCount = 0;
    PlaceLodgmentCount(2);
    gReuseFreeSlots = 0;
    tank = AddResource("Tank", "LAND");
    marker = AddResource("Marker", nullptr, ARMOR_START_MARKER);
    launcher = AddResource("Launcher", "LAND", ARMOR_SCUD_LAUNCHER);
  }

  // Feeds the lines to a lodgment pass without finishing it.
  void Feed(std::initializer_list<const char*> lines) {
    BeginLodgmentPass();
    for (const char* line : lines) {
      char word[KEYWORD_LINE_SIZE];
      ReadFirstWord(line, word, sizeof word);
      ReadLodgmentLine(line, word);
    }
  }
  void Run(std::initializer_list<const char*> lines) {
    Feed(lines);
    FinishLodgmentPass();
  }
  // The slot of the live object with the unique id, -1 none.
  int32_t Slot(uint32_t id) {
    for (int32_t s = 0; s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].uniqueId == id) return s;
    return -1;
  }

  int32_t tank = 0, marker = 0, launcher = 0;
};
