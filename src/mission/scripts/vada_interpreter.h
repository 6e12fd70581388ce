// The command-script interpreter: one step of an object's script per world
// tick, or a whole stream (BEGINSTREAM .. ENDSTREAM) in one tick.
//
// Tables: the globals here are cleared for a mission by ResetVadaRunState.
#pragma once
#include <cstdint>

// One call runs at most this many instructions. A command that stays inside a
// stream would otherwise run again and again within the same tick.
constexpr int32_t VADA_STEP_LIMIT = 4096;

// 1 while a script's build-site search step runs (ENEMYISBUILDING).
extern int32_t gBuildSearchRunning;
// The last side-2 supply threshold that a supply condition found true.
extern int32_t gLastEnemySupplyThreshold;
// The landing heading of the next side-2 shoreside building, -1 none.
extern int32_t gShoreLandingHeading;

void ResetVadaRunState();

// Runs the script of the object for one tick (gVadaSelf must be the object).
void RunVadaScript(int32_t object);

// Resolves an object operand: -1 register A, -2 the running object, any other
// value a unique id. The slot, or -1 when there is no such object.
int32_t ResolveVadaObject(int32_t slot, int32_t operand);
// The same with -1 as the only selector (-2 is looked up as an id).
int32_t ResolveVadaObjectRegisterOnly(int32_t slot, int32_t operand);
// The object of a unique id, or -1.
int32_t FindVadaObject(int32_t id);

// Installs the script-running behaviour (RunC2) as the object's behaviour
// handler, or with second set as its second handler.
void InstallScriptRunner(int32_t object, bool second);
// The supply store of sides 1 and 2 (gSideSupply); 0 for other sides, and
// adding to another side does nothing.
int32_t GetScriptSideSupply(int32_t side);
void AddScriptSideSupply(int32_t side, int32_t amount);

// One gate: the condition of gate[1] with operands gate[2..6], given the
// result so far (which condition 1 and unknown codes return unchanged).
bool EvaluateVadaCondition(int32_t slot, const int32_t* gate, bool current);

// Counts over the dynamic objects in the rectangle x0..x1, y0..y1 (all edges
// inclusive; four zeros mean the whole map).
int32_t CountSideInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t typeFilter);
int32_t CountTypeInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t selector);
