// The sample data set's building and supply mission (files 03, so -M4
// starts it): the player's engineer truck raises a field depot part by part
// with its two engineers, a supply station south of the base goes to whoever
// holds the ground around it, and a supply truck waits there to carry supply
// to the command post. Across the river an enemy bunker and its guard tank,
// which later attacks the command post. The depot built and the truck at the
// command post before the clock runs out wins; losing the command post, or
// the clock running out first, loses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_writer.h"

constexpr int32_t BUILDING_MISSION = 3;
// Unique ids the triggers, the tests and the end-to-end run name.
constexpr uint32_t BUILDING_HQ_ID = 101;        // the player's command post
constexpr uint32_t BUILDING_BUILDER_ID = 111;   // the engineer truck
constexpr uint32_t BUILDING_ENGINEER_ID = 112;  // and its two engineers, 112 and 113
constexpr uint32_t BUILDING_TANK_ID = 121;      // the player's tanks, 121 and 122
constexpr uint32_t BUILDING_STATION_ID = 131;   // the neutral supply station
constexpr uint32_t BUILDING_TRUCK_ID = 132;     // the supply truck waiting at it
constexpr uint32_t BUILDING_BUNKER_ID = 701;    // the enemy bunker north of the river
constexpr uint32_t BUILDING_GUARD_ID = 711;     // its guard tank
// Where the depot is meant to stand (south of the base) and the cost of it.
constexpr int32_t BUILDING_SITE_X = 200, BUILDING_SITE_Y = 320;
constexpr int32_t BUILDING_DEPOT_COST = 150;
constexpr int32_t BUILDING_TRUCK_SUPPLIES = 200;
// The mission clock in ticks; the ground (x0 y0 x1 y1) the depot's hall and
// wall must stand on and the ground around the command post the truck must
// reach; the ticks the guard waits before it attacks.
constexpr int32_t BUILDING_CLOCK = 6000;
constexpr int32_t BUILDING_DEPOT_AREA[4] = {100, 240, 300, 440};
constexpr int32_t BUILDING_HQ_AREA[4] = {0, 0, 260, 260};
constexpr int32_t BUILDING_ATTACK_WAIT = 1500;

MissionFile BuildingMissionFile();
std::vector<std::string> BuildingTriggerLines();
bool WriteSampleBuildingMission(const std::string& root, std::string* error);
