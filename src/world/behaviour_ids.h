// Handler ids (behaviour-table slot + 1) that object creation and removal
// install or test, and the one function through which they are installed.
#pragma once
#include <cstdint>

#include "world/object_record.h"

constexpr BehaviourHandlerId HandlerIdOfSlot(int32_t tableSlot) {
  return static_cast<BehaviourHandlerId>(tableSlot + 1);
}

constexpr BehaviourHandlerId HANDLER_WAIT_FOR_ORDERS = HandlerIdOfSlot(0);
constexpr BehaviourHandlerId HANDLER_BUILD_BUILDING = HandlerIdOfSlot(49);
constexpr BehaviourHandlerId HANDLER_END = HandlerIdOfSlot(63);  // DestroyObjectAndLinks
constexpr BehaviourHandlerId HANDLER_PLAY_LONG_EFFECT = HandlerIdOfSlot(67);
constexpr BehaviourHandlerId HANDLER_BURN_WRECK = HandlerIdOfSlot(105);
constexpr BehaviourHandlerId HANDLER_EXPLODE_ON_DEATH = HandlerIdOfSlot(106);
constexpr BehaviourHandlerId HANDLER_RUN_PARTICLE_SCRIPT = HandlerIdOfSlot(131);
constexpr BehaviourHandlerId HANDLER_COUNT_DOWN_THEN_KILL = HandlerIdOfSlot(138);
constexpr BehaviourHandlerId HANDLER_STOP_AND_KILL_OUT_OF_VIEW = HandlerIdOfSlot(139);

constexpr int32_t LODGMENT_HANDLER_SLOTS = 9;

// Makes the handler the object's behaviour handler. Filled in by the world
// tick when the behaviour table lands.
void InstallBehaviourHandler(int32_t obj, BehaviourHandlerId handler);
// The handler of a lodgment behaviour number (0..8), HANDLER_NONE for others.
BehaviourHandlerId LodgmentHandlerId(int32_t number);

// Installed by travel behaviours; the terrain tests of such a unit ignore its target.
constexpr BehaviourHandlerId HANDLER_TRAVEL_AT_TARGET = HandlerIdOfSlot(60);
