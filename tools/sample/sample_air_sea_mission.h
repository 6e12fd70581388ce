// The sample set's third mission (files 02, so -M3 starts it): "Air and
// Sea". The player holds an airfield in the south-west with two fighters,
// a carrier group off the east coast (the carrier with a fighter aboard and
// a destroyer) and a landing craft with four riflemen aboard. The enemy's
// headquarters stands in the north-east, north of the cliff, guarded by a
// tank that outguns the destroyer at close range and a jammer that silences
// the player's ground units that come near it; a second tank sets out after
// two minutes to shell the airfield from across the river. Strike the guard
// with the fighters, then bring the destroyer north and shell the
// headquarters from the sea; lose the airfield and the mission is lost.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_writer.h"

constexpr uint32_t AIR_SEA_AIRFIELD_ID = 301;  // the player's airfield (losing it loses the mission)
constexpr uint32_t AIR_SEA_FIGHTER_A_ID = 311;  // the two fighters parked at the airfield
constexpr uint32_t AIR_SEA_FIGHTER_B_ID = 312;
constexpr uint32_t AIR_SEA_CARRIER_ID = 321;
constexpr uint32_t AIR_SEA_DECK_FIGHTER_ID = 322;  // aboard the carrier
constexpr uint32_t AIR_SEA_DESTROYER_ID = 323;
constexpr uint32_t AIR_SEA_CRAFT_ID = 331;         // the landing craft
constexpr uint32_t AIR_SEA_RIFLES_FIRST_ID = 332;  // 332..335 aboard it
constexpr uint32_t AIR_SEA_ENEMY_HQ_ID = 801;      // destroying it wins
constexpr uint32_t AIR_SEA_JAMMER_ID = 811;
constexpr uint32_t AIR_SEA_ENEMY_TANK_ID = 821;    // the raider; 822 guards the headquarters
// The ticks the raider waits before it sets out for the airfield.
constexpr int32_t AIR_SEA_RAID_WAIT = 2400;

// Where the airfield stands; its runway starts 204 east of it.
constexpr int32_t AIR_SEA_AIRFIELD_X = 300, AIR_SEA_AIRFIELD_Y = 720;

MissionFile AirSeaMissionFile();
std::vector<std::string> AirSeaTriggerLines();
bool WriteSampleAirSeaMission(const std::string& root, std::string* error);
