// The behaviour handler table: every object is driven by the handler whose id
// sits in its record, called once per tick with the object's slot. Anything
// that outlives the process (save games, mission lines, network messages,
// behaviour programs, default behaviours) names a handler by its table index.
//
// Record fields hold a BehaviourHandlerId: the first table slot holding the
// handler + 1 (0 = none), so duplicates share one id and a zero-filled record
// has no handler. Handlers outside the table get ids from 257.
//
// The world owns the table: the ids, names, attributes and handler slots. The
// world's own handlers (END and the kill count-downs) sit in it from the
// start; every other slot holds BehaviourPlaceholder until the module that
// owns the handler body registers it at start-up (units/unit_behaviours.h,
// RegisterUnitBehaviours, called by the shell's start-up).
//
// Tables: filled by the registrations at start-up, then fixed for the program.
// Tests may swap a slot of gBehaviourHandlers for a recording handler and must
// put it back.
#pragma once
#include <array>
#include <cstdint>

#include "world/objects/object_record.h"

using BehaviourHandler = int32_t (*)(int32_t obj);

constexpr int32_t BEHAVIOUR_SLOTS = 256;
constexpr int32_t BEHAVIOUR_FILLED_SLOTS = 142;
constexpr int32_t BEHAVIOUR_NAME_SIZE = 16;
constexpr int32_t LODGMENT_BEHAVIOURS = 9;

// The behaviour indexes other modules name.
enum BehaviourIndex : int32_t {
  WAIT_FOR_ORDERS = 0,
  PLANE_WAITING = 1,
  HELI_WAITING = 2,
  PATROL_AROUND = 3,
  WAIT_WITH_RADAR = 4,
  DROP_MUNITION = 5,
  PLANE_PATROL = 6,
  HELI_PATROL = 7,
  PLANE_TAKE_OFF = 8,
  HELI_TAKE_OFF = 9,
  MOVE_TO_TARGET = 10,
  CONTINUE_MOTION = 11,
  FIRE_ORDINANCE = 12,
  GO_TO_LOCATION = 13,
  WAIT_AND_DEFEND = 14,
  PROTECT_AND_DEFEND = 16,
  RUN_C2 = 17,
  RADAR_PLANE = 18,
  OPEN_SILO_AND_FIRE = 19,
  DELAY_TRIGGER = 20,
  WAIT_TRIGGER = 21,
  FIRE_WEAPON = 22,
  TRAVEL_TRANS = 26,
  WAIT_TO_PICKUP = 27,
  BACKUP_FIRST = 28,
  ROLL_AND_FIRE = 29,
  LOOP_AND_FOLLOW = 30,
  LOOPING = 31,
  TO_BASE = 32,
  TO_BASE_2 = 33,
  RESET_TO_PARENT = 34,
  WAIT_FOR_ORDERS_AND_SCAN = 35,
  MOVE_WITH_PARENT = 36,
  LAY_BARRIERS = 37,
  CLOSE_PATROL = 38,
  TRAVEL_TO_STAGE = 39,
  SET_OLD_BASE = 40,
  PICKUP_TARGET = 41,
  TRAVEL_TO_PICKUP = 42,
  LAND_SUPPLY = 43,
  AIR_SUPPLY = 44,
  FOLLOW_TO_LOCATION = 45,
  DO_NO_PROC = 45,
  MOVE_FROM_PARENT = 46,
  STAGE_TO_LOCATION = 47,
  WAIT_NEXT_COMMAND = 48,
  BUILD_BUILDING = 49,
  TRAVEL_TO_SUPPLY = 51,
  RUN_AWAY = 52,
  PLANE_VEER_LEFT = 53,
  PLANE_VEER_RIGHT = 54,
  MOVE_AWAY = 56,
  LAND_AT_BASE = 57,
  SEA_SUPPLY = 58,
  LARGE_AIR_SUPPLY = 59,
  TRAVEL_AT_TARGET = 60,
  BOARD_HOME_BASE = 61,
  AIR_DROP_PASSENGERS = 62,
  END = 63,
  PLAY_EFFECT_ONCE = 64,
  SPAWN_PARTICLES = 55,
  ANIMATE_ALWAYS = 25,
  DRONE_SPAWNER = 24,
  SPAWN_GROUND_BOMBS = 69,
  PLAY_ANIMATION_EACH_TICK = 70,
  PLAY_ANIMATION_EVERY_2_TICKS = 71,
  PLAY_ANIMATION_EVERY_4_TICKS = 72,
  RELEASE_PARTICLE_CLOUD = 73,
  PLAY_ANIMATION_FAST = 74,
  DETONATE_NUKE = 75,
  RISE_AND_DRIFT = 76,
  ADVANCE_ANIMATION_FRAME = 77,
  ADVANCE_ATTACK_ANIMATION = 79,
  PLAY_TO_LAST_FRAME = 80,
  FADE_OUT = 81,
  BURN_THEN_EXPLODE = 104,
  FADE_AFTER_DELAY = 97,
  FIRE_WEAPON_HANDLER = 102,
  ANIMATE_SCUD_LAUNCH = 107,
  PLAY_ANIMATION_FAST_GROWING = 132,
  PLAY_EFFECT_GROWING = 133,
  PLAY_ANIMATION_THEN_REMOVE = 141,
  FOLLOW_PATH_BEHAVIOUR = 65,
  LOOP_ANIMATION = 78,
  LOOP_ANIMATION_2 = 140,
  FLY_SHELL = 82,
  FLY_MISSILE = 83,
  PLAY_LONG_EFFECT = 67,
  TRAVEL_TO_DESTINATION = 89,
  APPROACH_AND_FIRE = 92,
  TRAVEL_TO_BUILD_SITE = 93,
  LOAD_NEXT_BEHAVIOUR_STEP = 98,
  COAST_TO_STOP = 99,
  FIRE_AFTER_DELAY = 100,
  SPAWN_FIRE_EFFECT = 101,
  SPAWN_IMPACT_EFFECT = 103,
  BURN_WRECK = 105,
  EXPLODE_ON_DEATH = 106,
  FLY_BULLET = 112,
  ENGAGE_NEARBY_ENEMIES = 116,
  ORDER_ATTACK_ON_NEARBY_ENEMIES = 130,
  CAPTURE_SUPPLY_STATION = 125,
  LAUNCH_SUPPLY_RUN = 128,
  ANIMATE_DESTROYED_WRECK = 127,
  RUN_PARTICLE_SCRIPT = 131,
  FIND_OBJECT_NEAR = 123,
  RETURN_ZERO = 124,
  DESCEND_BY_PARACHUTE = 134,
  WAIT_FOR_GROUP_THEN_ATTACK = 135,
  CONVERGE_ON_TARGET = 136,
  COAST_ALONG_HEADING = 137,
  CHOOSE_DOGFIGHT_MANOEUVRE = 117,
  GLIDE_TO_REST_POINT = 126,
  COUNT_DOWN_THEN_KILL = 138,
  STOP_AND_KILL_OUT_OF_VIEW = 139,
};

// The id of a handler given by its first (canonical) slot.
constexpr BehaviourHandlerId HandlerIdOf(int32_t canonicalSlot) {
  return static_cast<BehaviourHandlerId>(canonicalSlot + 1);
}
// Handlers installed like table handlers but not in the table.
constexpr BehaviourHandlerId HANDLER_ADVANCE_PROGRAM = FIRST_EXTRA_HANDLER_ID;
// A builder waiting for its workers to come back aboard (units/build/building_construction.cpp).
constexpr BehaviourHandlerId HANDLER_WAIT_FOR_BUILDERS = FIRST_EXTRA_HANDLER_ID + 1;
constexpr int32_t EXTRA_HANDLERS = 2;

// The handler ids that object creation, removal and the orders install or test.
constexpr BehaviourHandlerId HANDLER_WAIT_FOR_ORDERS = HandlerIdOf(WAIT_FOR_ORDERS);
constexpr BehaviourHandlerId HANDLER_BUILD_BUILDING = HandlerIdOf(BUILD_BUILDING);
constexpr BehaviourHandlerId HANDLER_END = HandlerIdOf(END);  // DestroyObjectAndLinks
constexpr BehaviourHandlerId HANDLER_TRAVEL_AT_TARGET = HandlerIdOf(TRAVEL_AT_TARGET);
constexpr BehaviourHandlerId HANDLER_PLAY_LONG_EFFECT = HandlerIdOf(PLAY_LONG_EFFECT);
constexpr BehaviourHandlerId HANDLER_BURN_WRECK = HandlerIdOf(BURN_WRECK);
constexpr BehaviourHandlerId HANDLER_EXPLODE_ON_DEATH = HandlerIdOf(EXPLODE_ON_DEATH);
constexpr BehaviourHandlerId HANDLER_RUN_PARTICLE_SCRIPT = HandlerIdOf(RUN_PARTICLE_SCRIPT);
constexpr BehaviourHandlerId HANDLER_COUNT_DOWN_THEN_KILL = HandlerIdOf(COUNT_DOWN_THEN_KILL);
constexpr BehaviourHandlerId HANDLER_STOP_AND_KILL_OUT_OF_VIEW = HandlerIdOf(STOP_AND_KILL_OUT_OF_VIEW);

extern BehaviourHandler gBehaviourHandlers[BEHAVIOUR_SLOTS];
// The first slot holding the same handler as each slot (empty slots: 0).
extern const std::array<uint8_t, BEHAVIOUR_SLOTS> gBehaviourCanonical;
// Descriptive names; a 16-character name has no terminator.
extern const std::array<std::array<char, BEHAVIOUR_NAME_SIZE>, BEHAVIOUR_SLOTS> gBehaviourNames;
extern const std::array<int32_t, BEHAVIOUR_SLOTS> gBehaviourFollowUps;
extern const std::array<int32_t, BEHAVIOUR_SLOTS> gBehaviourOneShot;
extern const BehaviourHandlerId gLodgmentBehaviourHandlers[LODGMENT_BEHAVIOURS];
extern const std::array<std::array<char, BEHAVIOUR_NAME_SIZE>, LODGMENT_BEHAVIOURS> gLodgmentBehaviourNames;
extern BehaviourHandler gExtraBehaviourHandlers[EXTRA_HANDLERS];

// Stands in every slot whose handler is not built yet: does nothing, answers 1.
int32_t BehaviourPlaceholder(int32_t obj);
bool IsPlaceholderSlot(int32_t slot);

// Start-up registration of a handler body by the module that owns it. The
// slot is the handler's canonical slot; every duplicate slot of it (the slots
// whose gBehaviourCanonical entry is that slot) gets the same body. A slot
// outside the filled part, a duplicate slot, or a null body is refused
// (false). Registering again replaces the body.
bool RegisterBehaviourHandler(int32_t canonicalSlot, BehaviourHandler body);
// The same for a handler outside the table (id FIRST_EXTRA_HANDLER_ID ...).
bool RegisterExtraBehaviourHandler(BehaviourHandlerId id, BehaviourHandler body);

// Index 1..254: the handler of that slot; anything else, and an empty slot
// (indexes come from files and peers), WaitForOrders.
BehaviourHandlerId GetHandler(int32_t index);
// The table index of a handler; 0 when it is not in the table (it travels as
// WaitForOrders). AdvanceBehaviourProgram travels as 98, which acts the same
// when installed.
int32_t GetHandlerIndex(BehaviourHandlerId id);
// As GetHandlerIndex, but -1 for none or a handler outside the table.
int32_t FindHandlerIndex(BehaviourHandlerId id);
// A saved index back into a handler field: 0..254 through GetHandler, any
// other value leaves the field empty.
BehaviourHandlerId HandlerFromSavedIndex(int32_t index);
// Number 0..8; any other number gives WaitForOrders.
BehaviourHandlerId GetLodgmentHandler(int32_t number);
// 0 for none and for indexes outside 0..255.
int32_t GetFollowUpBehaviour(int32_t index);
bool IsOneShotBehaviour(int32_t index);

// Calls the handler for the object: the tick's dispatch. An id that names
// nothing (0, or beyond the tables) does nothing and answers 1.
int32_t RunBehaviourHandler(BehaviourHandlerId id, int32_t obj);
// True when the object's first handler is the one of that canonical slot.
bool RunsBehaviour(int32_t obj, int32_t canonicalSlot);

// Makes the handler the object's behaviour handler (an invalid slot is left alone).
void InstallBehaviourHandler(int32_t obj, BehaviourHandlerId handler);
// The handler of a lodgment behaviour number (0..8), HANDLER_NONE for others
// (GetLodgmentHandler answers WaitForOrders for those instead).
BehaviourHandlerId LodgmentHandlerId(int32_t number);

// ---- the behaviour programs' hand-over (units/behaviour_program.cpp)

// A program step is a behaviour index or one of these markers.
constexpr int32_t PROGRAM_END = 0;
constexpr int32_t PROGRAM_RESTART = -1;
constexpr int32_t PROGRAM_SKIP = -2;

// The usual hand-over, called or installed as the handler; answers 1. During
// a flight manoeuvre it only empties savedHandler.
int32_t AdvanceBehaviourProgram(int32_t obj);
// "looping", "loop and foll" or "roll and fire" is the object's handler.
bool IsInFlightManoeuvre(int32_t obj);
