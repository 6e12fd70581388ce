// The big battle as a bench world: the sample data set's unit types, two
// armies of BATTLE_UNITS_PER_SIDE units each (tanks, jeeps, commandos and
// trucks in ranks, a few depots and headquarters behind them) on a generated
// 32 x 32 cell map of open land with lakes, a river and roads, ordered to
// attack each other across the middle. Everything is fixed: the same build
// gives the same world and the same ticks on every run.
#pragma once
#include <cstdint>
#include <string>

struct MissionLoopState;

constexpr int32_t BATTLE_MAP_CELLS = 32;
constexpr int32_t BATTLE_UNITS_PER_SIDE = 1100;

// Writes the sample data set and the battle map into a folder of its own under
// the temporary folder, loads the first sample mission's types onto the
// battle map, sets the mission up on the null display and places both
// armies. False with *error when a step fails. The working folder is the
// battle's folder until EndBattleWorld.
bool StartBattleWorld(const char* folder, std::string* error);
// The battle's mission loop state, set up by StartBattleWorld, for
// benchmarks that run the loop's frames over the battle.
MissionLoopState* BattleLoopState();
// Tears the mission down and removes the folder.
void EndBattleWorld();
// A hash of the state dump's lines for the current tick (FNV-1a), so two
// builds can be compared tick for tick.
uint64_t BattleStateHash();
// The state dump's lines into a file (a program-independent host path).
void WriteBattleState(const char* path);
