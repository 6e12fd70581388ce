// The sample campaign's second mission (files 01, so -M2 starts it): a
// doctrine mission in three phases. The player reconnoitres the ford, holds
// the road and then strikes the enemy factory; objective popups report and
// ask along the way (one a Yes/No question), and a tank sent into the enemy
// base before its phase raises the phase-plan warning. The enemy commander's
// script sends its engineer truck to build a bunker, orders tanks and a
// strike package at its factory in rounds and sends them against the
// command post.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_writer.h"

// Unique ids the triggers and scripts name.
constexpr uint32_t DOCTRINE_HQ_ID = 101;         // the player's headquarters
constexpr uint32_t DOCTRINE_SCOUT_ID = 111;      // the scout jeep of phase 1
constexpr uint32_t DOCTRINE_TANK_A_ID = 121;     // the player's tanks
constexpr uint32_t DOCTRINE_TANK_B_ID = 122;
constexpr uint32_t DOCTRINE_TANK_C_ID = 123;
constexpr uint32_t DOCTRINE_FACTORY_ID = 701;    // the enemy factory: runs the commander's script
constexpr uint32_t DOCTRINE_ENEMY_HQ_ID = 702;
constexpr uint32_t DOCTRINE_SENTRY_ID = 711;     // an enemy tank on patrol about the base
constexpr uint32_t DOCTRINE_GARRISON_ID = 721;   // and two more, 721 and 722, at the factory
constexpr uint32_t DOCTRINE_ZONE_ID = 731;       // the enemy landing zone (ARMOR 81)
constexpr uint32_t DOCTRINE_ENGINEER_ID = 741;   // the enemy engineer truck that builds the bunker
// The ford the scout must reach (phase 1) and the enemy base (phase 3), as
// x1 y1 x2 y2.
constexpr int32_t DOCTRINE_FORD[4] = {440, 500, 600, 640};
constexpr int32_t DOCTRINE_ENEMY_BASE[4] = {640, 560, 980, 900};
// Where the enemy factory stands, in the south-east corner; the player's base
// is in the north-west, west of the river. The factory lies beyond the sight
// of tanks that stop at the edge of the base after a fight there: the player
// must send them on to it.
constexpr int32_t DOCTRINE_FACTORY_X = 940, DOCTRINE_FACTORY_Y = 840;
// Where the engineer truck looks for its bunker's site: west of the factory,
// facing the ford. A builder parks at the site moved by the building's
// visual range in x and y, so the site must leave that point on dry land:
// searched about the truck itself, the first site lies east of it and the
// truck is sent into the sea.
constexpr int32_t DOCTRINE_BUNKER_X = 720, DOCTRINE_BUNKER_Y = 620;
// Where the commander's tanks and packages come in, beside the factory;
// what it gives the factory to spend each round, and the ticks
// between the rounds.
constexpr int32_t DOCTRINE_ZONE_X = 820, DOCTRINE_ZONE_Y = 900;
constexpr int32_t DOCTRINE_ROUND_SUPPLY = 500;
constexpr int32_t DOCTRINE_ROUND_TICKS = 400;
// When the commander sends its garrison out, and how long after that its
// rounds of orders start, in ticks.
constexpr int32_t DOCTRINE_FIRST_ATTACK = 400;
constexpr int32_t DOCTRINE_PRODUCTION_START = 900;
// The mission clock: 12000 ticks, ten minutes.
constexpr int32_t DOCTRINE_CLOCK = 12000;

MissionFile DoctrineMissionFile();
std::vector<std::string> DoctrineTriggerLines();
// The scripts of the mission, by number (VADA0001 .. under SBMS/LEVEL01).
std::vector<std::vector<std::string>> DoctrineScripts();
bool WriteSampleDoctrineMission(const std::string& root, std::string* error);
