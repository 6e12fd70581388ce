// The compiled form of a command script: flat signed 32-bit words, an opcode
// followed by a fixed number of operand words. The compiler, its label pass and
// the interpreter all step over instructions with VadaInstructionWords, the one
// length table.
//
// No tables to clear: everything here is constant.
#pragma once
#include <cstdint>

// A code buffer is 16,384 bytes; statements stop at 4,064 words and END follows.
constexpr int32_t VADA_CODE_WORDS = 4096;
constexpr int32_t VADA_CODE_BYTES = VADA_CODE_WORDS * 4;
constexpr int32_t VADA_STATEMENT_LIMIT = 4064;
// A gate: opcode, condition and five operands.
constexpr int32_t VADA_GATE_WORDS = 7;

enum VadaOpcode : int32_t {
  VADA_END = 1,
  VADA_WAITFORTIME = 2,
  VADA_WAITING = 3,  // a WAITFORTIME that is waiting; exists only at run time
  VADA_POPUP = 4,
  VADA_TURN_MISSION_ON = 5,
  VADA_GOTO = 6,
  VADA_GOSUB = 7,
  VADA_RETURN = 8,
  VADA_EXIT_SCENERIO = 9,
  VADA_SETPOSITION = 10,
  VADA_ARROWMARKER = 11,
  VADA_IF = 12,
  VADA_NAVMAPON = 13,
  VADA_NAVMAPOFF = 14,
  VADA_NOOP = 15,
  VADA_TURN_MISSION_ON_ONCE = 16,
  VADA_POPUP_ONCE = 17,
  // 18 is never produced.
  VADA_IFONCE = 19,
  VADA_DELETE_OBJECT = 20,
  VADA_PRINT_FOUND_ID = 21,
  VADA_CLEAR_WINSET = 22,
  VADA_CLEAR_LOSESET = 23,
  VADA_DISABLE_WINSET = 24,
  VADA_DISABLE_LOSESET = 25,
  VADA_SET_MAIN_CLOCK = 26,
  VADA_SELECT_OBJECT = 27,
  VADA_DESELECT_ALL = 28,
  VADA_SET_UNITMENU = 29,
  VADA_DISABLE_TRIGCHECK = 30,
  VADA_ENABLE_TRIGCHECK = 31,
  VADA_DESELECT_UNIT = 32,
  VADA_PTIMER = 33,
  VADA_PDOCTRINE = 34,
  VADA_CURRENT_COG = 35,
  VADA_TARGET_BOARD_OFF = 36,
  VADA_TARGET_BOARD_ON = 37,
  VADA_VADA_IN_USE = 38,
  VADA_VADA_FREE = 39,
  VADA_SET_SUPPLY = 40,
  VADA_CLEAR_VECHICLE_MISSION = 41,
  VADA_RETURN_TO_BASE = 42,
  VADA_STOP_UNIT = 43,
  VADA_MOVE_UNIT = 44,
  VADA_SAD_UNIT = 45,
  VADA_BUILD = 46,
  VADA_RANDOM_SAD = 47,
  VADA_FINDARESOURCEID = 48,
  VADA_CLEARARESOURCEID = 49,
  VADA_ATKUNIT = 50,
  VADA_PCKUNIT = 51,
  VADA_MULTICOMMANDS = 52,
  VADA_PRTCTUNIT = 53,
  VADA_PTRLUNIT = 54,
  VADA_DRPUNIT = 55,
  VADA_SPLYUNIT = 56,
  VADA_QTSPLYUNIT = 57,
  VADA_REPEAT = 58,
  VADA_CLEARTARGETS = 59,
  VADA_CAMERAPOS = 60,
  VADA_QABOX = 61,
  VADA_RCNUNIT = 62,
  VADA_RANDOMSEED = 63,
  VADA_MAKE_PATROL_PATH = 64,
  VADA_ADD_UNIT_TO_PATROL = 65,
  VADA_ACTIVE_POPUP = 66,
  VADA_INACTIVE_POPUP = 67,
  VADA_SHORESIDE = 68,
  VADA_LOADUNIT = 69,
  VADA_MOVEDEPLOYMENT = 70,
  VADA_SELECTMARKER = 71,
  VADA_POPUP_TRIGGER = 72,
  VADA_SETSKIRMPTR = 73,
  VADA_SEARCHTOBUILD = 74,
  VADA_MOVEDEPLOYSTART = 75,
  VADA_LOOPCOUNT = 76,
  VADA_PUSH_ID = 77,
  VADA_POP_ID = 78,
  VADA_BEGINSTREAM = 79,
  VADA_ENDSTREAM = 80,
  VADA_REPEATIFEASY = 81,
};
constexpr int32_t VADA_OPCODE_LIMIT = 82;  // opcodes are 1..81

// Words of each instruction, opcode included, indexed by opcode; 0 for a
// number that is no opcode (0 and 18).
inline constexpr int8_t kVadaInstructionWords[VADA_OPCODE_LIMIT] = {
    0,                                  // 0
    1, 3, 3, 6, 4, 2, 2, 1, 2, 4,       // 1..10
    3, 7, 1, 1, 1, 4, 6, 0, 7, 2,       // 11..20
    2, 2, 2, 2, 2, 2, 2, 1, 2, 1,       // 21..30
    1, 2, 2, 1, 2, 1, 1, 1, 1, 3,       // 31..40
    2, 2, 2, 5, 4, 5, 2, 7, 2, 3,       // 41..50
    3, 2, 3, 2, 4, 4, 2, 2, 2, 3,       // 51..60
    4, 4, 2, 5, 2, 6, 6, 2, 3, 5,       // 61..70
    4, 6, 2, 6, 5, 2, 2, 2, 1, 1,       // 71..80
    2,                                  // 81
};

// The word count of an opcode, 0 for a number that is none.
inline int32_t VadaInstructionWords(int32_t opcode) {
  if (opcode < 0 || opcode >= VADA_OPCODE_LIMIT) return 0;
  return kVadaInstructionWords[opcode];
}

// Word 1 of a gate. Codes 4 and 6..9 are never produced.
enum VadaCondition : int32_t {
  VADA_COND_VALUE = 1,
  VADA_COND_DESTROYED = 2,
  VADA_COND_IN_AREA = 3,
  VADA_COND_ATTACKED = 5,
  VADA_COND_WON_BY = 10,
  VADA_COND_LOSE_BY = 11,
  VADA_COND_MAIN_CLOCK_AT = 12,
  VADA_COND_KEY_PRESSED = 13,
  VADA_COND_SHOT_DOWN = 14,
  VADA_COND_NOT_RESOURCE = 15,
  VADA_COND_NOT_TARGET = 16,
  VADA_COND_FLAG_OWNER = 17,
  VADA_COND_NOT_FLAG_OWNER = 18,
  VADA_COND_NOTIN_AREA = 19,
  VADA_COND_INMAP = 20,
  VADA_COND_NOTONPARENT = 21,
  VADA_COND_MFP = 22,
  VADA_COND_NOTMFP = 23,
  VADA_COND_JAMMED = 24,
  VADA_COND_COUNT_GREATER = 25,
  VADA_COND_COUNT_LESS = 26,
  VADA_COND_COUNT_EQUAL = 27,
  VADA_COND_SELECTED = 28,
  VADA_COND_NOT_SELECTED = 29,
  VADA_COND_TARGETED = 30,
  VADA_COND_NOT_TARGETED = 31,
  VADA_COND_RECONNED = 32,
  VADA_COND_NOT_RECONNED = 33,
  VADA_COND_NOT_BUILDLAST = 34,
  VADA_COND_BUILDLAST = 35,
  VADA_COND_UNIT_IN_AREA = 36,
  VADA_COND_UNIT_NOTIN_AREA = 37,
  VADA_COND_HEADTOHEAD = 38,
  VADA_COND_BUILDING_OK = 39,
  VADA_COND_BUILDING_NOT_OK = 40,
  VADA_COND_ENEMY_SUPPLIES_LESS = 41,
  VADA_COND_FRIENDLY_SUPPLIES_LESS = 42,
  VADA_COND_LOOPCOUNT_LESSEQUAL = 43,
  VADA_COND_LOOPCOUNT_GREATER = 44,
  VADA_COND_PATHOK = 45,
  VADA_COND_FORCESINAREA = 46,
  VADA_COND_PATROLREADY = 47,
  VADA_COND_NOT_PATROLREADY = 48,
  VADA_COND_CLOCK_GREATER = 49,
  VADA_COND_CLOCK_LESS = 50,
  VADA_COND_NOT_DESTROYED = 51,
  VADA_COND_NOT_ENEMYISBUILDING = 52,
  VADA_COND_ENEMYISBUILDING = 53,
  VADA_COND_FOUND_RESOURCE = 54,
  VADA_COND_KILLED_RESOURCE = 55,
  VADA_COND_NOTKILLED_RESOURCE = 56,
  VADA_COND_SKIRMISH_DIFFICULTY = 57,
  VADA_COND_NOT_SKIRMISH_DIFFICULTY = 58,
  VADA_COND_LOOPCOUNT_EQUAL = 59,
};

// Operand 1 of TURN_MISSION_ON: what the target object does with its script.
enum VadaTriggerKind : int32_t {
  VADA_TRIGGER_IN_AREA = 0,
  VADA_TRIGGER_ON_ATTACK = 1,
  VADA_TRIGGER_ON_DESTROY = 2,
  VADA_TRIGGER_RUN_C2 = 3,
  VADA_TRIGGER_RUN_SECC2 = 4,
  VADA_TRIGGER_RUN_GENC2 = 5,
};

// Object operands: negative values select instead of naming a unique id.
constexpr int32_t VADA_OBJECT_REGISTER_A = -1;
constexpr int32_t VADA_OBJECT_SELF = -2;
constexpr int32_t VADA_OBJECT_REGISTER_B = -3;

// FORCESINAREA's d operand: bit 31 marks a side (bits 0..1) with a type
// selector (bits 2..30).
constexpr uint32_t VADA_FORCES_TYPED = 0x80000000u;
