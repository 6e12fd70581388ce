// A sample mission for the production panels (files 05, so -M6 starts it):
// "Factory Floor". The player's factory west of the river produces tanks,
// jeeps (at most three) and engineers, and lists a gunship it cannot make
// without an airfield; an engineer builds bunkers and depots on open ground;
// two tanks guard the factory's eastern side. East of the river the enemy's
// guard stands south of the cliff and three raiders wait north of it, which
// set out after two minutes to cross the northern bridge and shell the
// factory. Destroying the four enemy tanks wins, losing the factory loses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_writer.h"

constexpr int32_t PANEL_MISSION_NUMBER = 5;
constexpr uint32_t PANEL_FACTORY_ID = 601;
constexpr uint32_t PANEL_ENGINEER_ID = 611;
constexpr uint32_t PANEL_TANK_A_ID = 621;
constexpr uint32_t PANEL_TANK_B_ID = 622;
constexpr uint32_t PANEL_ENEMY_ID = 651;         // the enemy's guard, east of the river
constexpr uint32_t PANEL_RAIDER_FIRST_ID = 652;  // 652..654, the raiders north of the cliff
constexpr uint32_t PANEL_RAIDERS = 3;
// The ticks the raiders wait before they set out for the factory.
constexpr int32_t PANEL_RAID_WAIT = 2400;
// Where the factory stands (world units) and where its units gather.
constexpr int32_t PANEL_FACTORY_X = 300, PANEL_FACTORY_Y = 300;
constexpr int32_t PANEL_RALLY_X = 300, PANEL_RALLY_Y = 400;

MissionFile PanelMissionFile();
std::vector<std::string> PanelMissionTriggerLines();
bool WriteSamplePanelMission(const std::string& root, std::string* error);
