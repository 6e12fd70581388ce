// The world fixture with script state cleared, a lodgment in slot 0 (so that
// dynamic objects start at slot 1, as in a mission), a 10 x 10 cell map, and
// helpers that compile a script from text and run it tick by tick.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_compiler.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/triggers/mission_outcome.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_links.h"
#include "mission/scripts/vada_slots.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "shell/screens/popups.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/orders/selection.h"
#include "world/world_tick.h"
#include "script_state.h"
#include "world_fixture.h"

class VadaFixture : public WorldFixture {
 public:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetScriptState();
    AddLodgment(5, 16.0f, 16.0f);
    PlaceLodgments();
    SetMapSize(10, 10);
    ResetScriptWorldValues();
    tank = AddResource("Tank", "LAND");
  }
  void TearDown() override {
    SetMapSize(0, 0);
    gPopupHook = nullptr;
    FreeAllVadaScripts();
    OsResetEventsForTest();
    OsSetFocusForTest(-1);
  }
  // The key goes down as the window would hear it.
  static void PressKey(int32_t vk) {
    OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, vk, 0, 0, 0, 0});
    DispatchMessages();
    gAppActive = 1;
  }

  int32_t Unit(float x, float y, uint8_t side = SIDE_OTHER, int32_t resource = -1) {
    ObjectSpec spec;
    spec.resource = resource < 0 ? tank : resource;
    spec.x = x;
    spec.y = y;
    spec.side = side;
    return AddObject(spec);
  }
  int32_t Id(int32_t object) const { return static_cast<int32_t>(gObjects[object].uniqueId); }

  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }
  // Compiles into the slot (freeing what it held) and returns the words, END included.
  static std::vector<int32_t> Compile(const std::vector<std::string>& lines, int32_t slot = 0) {
    FreeVadaScript(slot);
    CompileVadaText(slot, Join(lines).c_str());
    return Words(slot);
  }
  static std::vector<int32_t> Words(int32_t slot) {
    const int32_t* c = gVadaSlots.code[slot];
    return std::vector<int32_t>(c, c + gVadaSlots.length[slot]);
  }
  // Gives the object an active, compiled script in the slot.
  static void GiveScript(int32_t object, int32_t slot, const std::vector<std::string>& lines) {
    Compile(lines, slot);
    gObjects[object].vadaSlot = slot;
    gObjects[object].vadaPc = 0;
    gObjects[object].vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
  }
  // One world tick of the script, as RunC2 runs it, then the mission clock.
  static void Tick(int32_t object) {
    gVadaSelf = object;
    if (gObjects[object].vadaFlags & VADA_FLAG_ACTIVE) RunVadaScript(object);
    ++gMissionTicks;
  }
  static int32_t Pc(int32_t object) { return gObjects[object].vadaPc; }

  int32_t tank = 0;
};
