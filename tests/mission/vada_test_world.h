// A small world for script tests: cleared tables, objects made by hand, and a
// script compiled from text into a slot of a chosen object.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mission/vada_code.h"
#include "mission/vada_compiler.h"
#include "mission/vada_interpreter.h"
#include "mission/vada_links.h"
#include "mission/vada_slots.h"
#include "net/net_services.h"
#include "platform/input.h"
#include "shell/main_flow.h"
#include "world/objects.h"

namespace vada_test {

// Slot 0 is a lodgment; dynamic objects start at slot 1.
inline void ClearWorld() {
  FreeAllVadaScripts();
  ClearVadaTables();
  ClearObjectTables();
  ResetVadaLinks();
  ResetVadaRunState();
  gLodgmentCount = 1;
  gObjectCount = 1;
  gObjects[0].resourceIndex = 0;
  gPlacements[0].graphicWord = 5;
  gVadaLinkMapWidth = 3200;
  gVadaLinkMapHeight = 3200;
  gMissionTickCounter = 0;
  gStartClock = 0;
  gMissionEndRequest = 0;
  gMissionMessagePending = 0;
  gSkirmishGame = 0;
  gSkirmishDifficulty = 0;
  gScriptInterface = {};
  gSelectedObject = -1;
  gMultiSelection = 0;
  gNetMode = 0;
  std::memset(gKeyDown, 0, sizeof gKeyDown);
}

// A live dynamic object at (x, y) on side with that unique id; returns its slot.
inline int32_t AddObject(uint32_t id, uint8_t side, float x, float y, int32_t resource = 1) {
  int32_t slot = gObjectCount++;
  gObjects[slot].resourceIndex = resource;
  gObjects[slot].uniqueId = id;
  gPlacements[slot].uniqueId = id;
  gPlacements[slot].graphicWord = 0x10000;
  gPlacements[slot].side = side;
  gPlacements[slot].x = x;
  gPlacements[slot].y = y;
  return slot;
}

// Compiles the lines into script slot `slot` for the object and makes it active.
inline void GiveScript(int32_t object, int32_t slot, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  CompileVadaText(slot, text.c_str());
  gObjects[object].vadaSlot = slot;
  gObjects[object].vadaPc = 0;
  gObjects[object].vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
}

// The compiled words of slot, END included.
inline std::vector<int32_t> Words(int32_t slot) {
  return std::vector<int32_t>(gVadaSlots.code[slot], gVadaSlots.code[slot] + gVadaSlots.length[slot]);
}

inline std::vector<int32_t> CompileLines(const std::vector<std::string>& lines, int32_t slot = 0) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  if (gVadaSlots.code[slot]) FreeVadaScript(slot);
  CompileVadaText(slot, text.c_str());
  return Words(slot);
}

// One world tick of the script: what RunC2 does for an active, compiled script.
inline void Tick(int32_t object) {
  gVadaSelf = object;
  RunVadaScript(object);
  ++gMissionTickCounter;
}

}  // namespace vada_test
