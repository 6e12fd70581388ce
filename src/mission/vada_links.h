// What the command scripts need from modules that are not built yet: each is
// one placeholder with a plain answer, so that the compiler and interpreter
// are whole now and each later module replaces exactly one function here.
// tests/mission/vada_links_test.cpp lists every placeholder and its answer.
//
// Tables: the placeholder state is cleared by ResetVadaLinks (tests) and is
// otherwise program-wide.
#pragma once
#include <cstdint>

// ---- resources, packages and build lists


// Package number of a package name (3 and up), or 0. Placeholder: 0.
int32_t VadaFindPackageByName(const char* name);
// The resource of the first build-list entry named name (exact), or -1 when
// no entry has that name. Placeholder: no build lists, -1.
int32_t VadaFindBuildEntryResource(const char* name);

// ---- objects

// The slot of the object with that unique id, or 0 when none. Placeholder: a
// scan of the live slots (the real lookup also keeps a cache).
int32_t VadaFindObjectByUniqueId(int32_t id);
// Marks the object as ended; the tick frees it. Placeholder: records it.
void VadaKillObject(int32_t object);
// True when the object runs the MoveFromParent behaviour. Placeholder: false.
bool VadaRunsMoveFromParent(int32_t object);
// Installs RunC2 as the object's first (second = false) or second handler.
// Placeholder: remembers the object in gVadaLinkLog.
void VadaInstallRunC2(int32_t object, bool second);

// ---- map

// The map size in world units. Placeholder: gVadaLinkMapWidth/Height.
int32_t VadaMapWidthUnits();
int32_t VadaMapHeightUnits();
// PATHOK's line and path tests: true when a straight line to (x, y) is free
// or a path can be planned. Placeholder: true.
bool VadaPathIsOpen(int32_t object, int32_t x, int32_t y);

// ---- mission state

// The phase plan's current phase: gCurrentPhase (mission/mission_outcome.cpp).
int32_t VadaCurrentPhase();
// Looks up a resource in the ring of recent kills, consuming the entry found;
// true when it was there. Placeholder: never.
bool VadaTakeKilledResource(int32_t resource);
// WON_BY / LOSE_BY: true when the last trigger check ended a win (lose) group
// numbered group; the outcome is then consumed. These four are defined by the
// trigger tables (mission/mission_outcome.cpp).
bool VadaTakeTriggerOutcome(bool win, int32_t group);
// CLEAR_WINSET and friends: for every win (lose) trigger of the group, clear
// satisfied, and with disable also set its condition to NOOP.
void VadaResetTriggerGroup(bool win, int32_t group, bool disable);
void VadaSetTriggerCheck(int32_t enabled);
// The supply store of sides 1 and 2 and the SUPPLY_AMOUNT game option.
int32_t VadaGetSideSupply(int32_t side);
void VadaAddSideSupply(int32_t side, int32_t amount);
int32_t VadaSupplyAmountOption();

// ---- the unit, search and build commands

// Runs one of MOVE_UNIT .. POP_ID, SEARCHTOBUILD and BUILD at the slot's pc.
// Returns the words to advance (0 to stay) and sets *stepAgain when the
// interpreter is to run one more step in this tick. Placeholder: advances by
// the instruction's length and records the opcode in gVadaLinkLog.
int32_t VadaRunUnitCommand(int32_t slot, const int32_t* code, int32_t pc, bool gate,
                           bool* stepAgain);

// ---- placeholder state, for tests and until the real modules exist

struct VadaLinkLog {
  int32_t unitCommands;       // calls of VadaRunUnitCommand
  int32_t lastUnitOpcode;
  int32_t runC2Installs;
  int32_t lastRunC2Object;
  int32_t lastRunC2Second;
  int32_t killedObjects;
  int32_t lastKilledObject;
};
extern VadaLinkLog gVadaLinkLog;
extern int32_t gVadaLinkMapWidth;   // world units
extern int32_t gVadaLinkMapHeight;
extern int32_t gVadaLinkSupply[3];  // by side; 0 unused
extern int32_t gVadaLinkSupplyOption;
void ResetVadaLinks();
