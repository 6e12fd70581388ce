// The sample set's reinforcement mission (files 08, so -M9 starts it):
// "Reinforcements". The player's command post and four tanks stand in the
// north-west, west of the river. The enemy's factory in the north-east,
// beyond the river, runs the commander's script, which orders guns from the
// factory, two a round; they are delivered after their delay at the enemy
// landing zone in the north-east corner and sent to shell the command post
// from beyond the tanks' sight. Two tanks guard the factory. Destroying the
// factory wins; losing the command post, or the clock running out, loses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_writer.h"

constexpr int32_t REINFORCEMENT_MISSION = 8;
// Unique ids the triggers, the scripts and the end-to-end run name.
constexpr uint32_t REINFORCEMENT_HQ_ID = 151;        // the player's command post
constexpr uint32_t REINFORCEMENT_TANK_ID = 161;      // the player's tanks, 161..164
constexpr uint32_t REINFORCEMENT_FACTORY_ID = 951;   // the enemy factory: runs the commander's script
constexpr uint32_t REINFORCEMENT_ZONE_ID = 952;      // the enemy landing zone (ARMOR 81)
constexpr uint32_t REINFORCEMENT_GUARD_ID = 961;     // the factory's guard tanks, 961 and 962
// Where the factory and the landing zone stand.
constexpr int32_t REINFORCEMENT_FACTORY_X = 860, REINFORCEMENT_FACTORY_Y = 300;
constexpr int32_t REINFORCEMENT_ZONE_X = 900, REINFORCEMENT_ZONE_Y = 100;
// What the commander gives the factory to spend each round, and what a gun
// costs (its delivery delay is cost / 6, at least 40 counting steps); how
// far a gun shoots, and the ticks between the rounds of orders.
constexpr int32_t REINFORCEMENT_SUPPLY = 400;
constexpr int32_t REINFORCEMENT_GUN_COST = 200;
constexpr int32_t REINFORCEMENT_GUN_RANGE = 640;
constexpr int32_t REINFORCEMENT_ROUND_TICKS = 900;
// The mission clock: 9000 ticks, seven and a half minutes.
constexpr int32_t REINFORCEMENT_CLOCK = 9000;

MissionFile ReinforcementMissionFile();
std::vector<std::string> ReinforcementTriggerLines();
// The commander's script (VADA0001 under SBMS/LEVEL08).
std::vector<std::string> ReinforcementCommanderScript();
bool WriteSampleReinforcementMission(const std::string& root, std::string* error);
