// The motion step and the unit contact rules one at a time, on writer-made
// maps: the sidestep tries the larger angle first, a unit on NOPASS drives
// out at 0.6 of its speed, a tank runs over enemy infantry but a ship does
// not, rotors spin by the parent's speed, the point-blocking filter, and
// head-on units: the lower slot waits while the other swerves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "units/motion_scenario_support.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "units/motion/proximity.h"
#include "units/motion/unit_contact.h"
#include "world/objects/graphic_word.h"
#include "world/objects/object_motion.h"
#include "world/map/terrain_query.h"

namespace {

class MotionStepTest : public MotionScenario {
 protected:
  void Move(int32_t u) {
    RebuildObjectGrid();
    gTerrainMover = u;
    MoveObject(u);
    gTerrainMover = 0;
  }
  // A unit driving at heading 0 at full speed.
  int32_t Driving(int32_t type, float x, float y, int32_t heading = 0) {
    int32_t u = Unit(type, x, y, heading);
    gObjects[u].behaviourHandler = HandlerIdOf(TO_BASE_2);
    SetCurrentAngle(heading);
    gObjects[u].velocityX = std::cos(gCurrentAngleRadians) * gObjects[u].speed;
    gObjects[u].velocityY = -std::sin(gCurrentAngleRadians) * gObjects[u].speed;
    return u;
  }
};

TEST_F(MotionStepTest, TheSidestepTriesTheLargerAngleFirst) {
  // A cliff column in front (x 224..255); open ground on both sides.
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (int32_t y = 4; y <= 8; ++y) rows[y][7] = '#';
  LoadPaint(2, 2, rows);
  int32_t tank = LandType("Tank", 2.0f);
  int32_t u = Driving(tank, 216.0f, 208.0f);
  Move(u);
  EXPECT_TRUE(RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR)) << "a detour waypoint";
  EXPECT_EQ(gObjects[u].detourState, 1) << "heading + 32k, the larger angle";
  EXPECT_EQ(gObjects[u].detourTicks, 32);
  EXPECT_GT(gPlacements[u].desiredHeading, 0);
  EXPECT_LT(gObjects[u].nextWaypointY, 208) << "toward -y: the left";
  EXPECT_EQ(gObjects[u].savedHandler, HandlerIdOf(TO_BASE_2));
  EXPECT_FLOAT_EQ(gPlacements[u].x, 216.0f) << "blocked: no move";
  EXPECT_EQ(gObjects[u].blockedTicks, 1);

  // With the left closed the right is taken.
  for (int32_t y = 0; y <= 8; ++y) rows[y][7] = '#';
  for (int32_t x = 0; x < 8; ++x) rows[4][x] = rows[3][x] = '#';
  LoadPaint(2, 2, rows);
  int32_t v = Driving(tank, 216.0f, 176.0f);
  Move(v);
  EXPECT_EQ(gObjects[v].detourState, 2);
  EXPECT_GT(gObjects[v].nextWaypointY, 176);
}

TEST_F(MotionStepTest, AUnitOnNoPassDrivesOutAtSixTenths) {
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (int32_t x = 0; x < 6; ++x) rows[5][x] = 'X';
  LoadPaint(2, 2, rows);
  int32_t tank = LandType("Tank", 2.0f);
  int32_t u = Driving(tank, 100.0f, 176.0f);
  gObjects[u].terrainType = TERRAIN_NOPASS;
  Move(u);
  EXPECT_NEAR(gPlacements[u].x, 100.0f + 2.0f * 0.6f, 1e-3f) << "v x 0.6 on NOPASS";
  // Its previous ground was NOPASS too, so the NOPASS ahead does not stop it.
  EXPECT_EQ(gObjects[u].blockedTicks, 0);
  int32_t v = Driving(tank, 300.0f, 300.0f);
  Move(v);
  EXPECT_NEAR(gPlacements[v].x, 302.0f, 1e-3f) << "open ground: full speed";
}

// Both players chose the U.S. side: on this machine the ally's soldier
// stands on side 2 with the opponent's, but the mission's own U.S. tank runs
// over only the opponent's, as it does on the ally's machine, where the
// ally's soldier stands on side 1.
TEST_F(MotionStepTest, InASharedFightATankRunsOverTheOpponentsInfantryOnly) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t soldier = AddResource("Soldier", "LAND", 1);
  gResources[soldier].speed = 1.0f;
  gNetMode = 1;
  gPlayerIds[0] = 5;
  gPlayerIds[1] = 6;
  gNetPlayers[0].state = gNetPlayers[1].state = RECORD_PLAYING;
  gNetPlayers[0].faction = gNetPlayers[1].faction = 0;
  const struct {
    const char* whose;
    int32_t owner;
    bool runOver;
  } rows[] = {{"the ally's", 2, false}, {"the opponent's", 0, true}};
  float y = 200.0f;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.whose);
    int32_t t = Driving(tank, 200.0f, y);
    gObjects[t].length = gObjects[t].width = 10.0f;
    ComputeObjectBounds(t);
    int32_t man = Unit(soldier, 214.0f, y, 0, SIDE_OTHER);
    gObjects[man].ownerPlayer = row.owner;
    gObjects[man].length = gObjects[man].width = 4.0f;
    ComputeObjectBounds(man);
    Move(t);
    EXPECT_EQ(gPlacements[man].side, row.runOver ? SIDE_NEUTRAL : SIDE_OTHER);
    y += 200.0f;
  }
  gNetMode = 0;
  std::memset(gPlayerIds, 0, sizeof gPlayerIds);
  std::memset(gNetPlayers, 0, sizeof gNetPlayers);
}

TEST_F(MotionStepTest, ATankRunsOverEnemyInfantryButAShipDoesNot) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t soldier = AddResource("Soldier", "LAND", 1);
  gResources[soldier].speed = 1.0f;
  int32_t t = Driving(tank, 200.0f, 200.0f);
  gObjects[t].length = 10.0f;
  gObjects[t].width = 10.0f;
  ComputeObjectBounds(t);
  int32_t man = Unit(soldier, 214.0f, 200.0f, 0, SIDE_OTHER);
  gObjects[man].length = gObjects[man].width = 4.0f;
  ComputeObjectBounds(man);
  int32_t friendMan = Unit(soldier, 214.0f, 260.0f, 0, SIDE_LOCAL);
  Move(t);
  EXPECT_EQ(gPlacements[man].side, SIDE_NEUTRAL) << "run over";
  EXPECT_EQ(gObjects[man].lastHitStrength, 50);
  // The death explosion ran too: without a "RunUpHuman" script the soldier is removed.
  EXPECT_EQ(gObjects[man].behaviourHandler, HANDLER_END);
  EXPECT_EQ(gPlacements[friendMan].side, SIDE_LOCAL);

  int32_t ship = Driving(tank, 200.0f, 400.0f);
  gObjects[ship].medium = 2;
  gObjects[ship].length = gObjects[ship].width = 10.0f;
  ComputeObjectBounds(ship);
  int32_t swimmer = Unit(soldier, 214.0f, 400.0f, 0, SIDE_OTHER);
  gObjects[swimmer].length = gObjects[swimmer].width = 4.0f;
  ComputeObjectBounds(swimmer);
  Move(ship);
  EXPECT_EQ(gPlacements[swimmer].side, SIDE_OTHER) << "a ship runs nobody over";
}

TEST_F(MotionStepTest, RotorsSpinByTheParentsSpeedAndOtherLinksFollow) {
  LoadPaint(2, 2, {});
  int32_t heli = AddResource("Heli", "AIR");
  gResources[heli].rotateLink = 2;
  int32_t h = Unit(heli, 300.0f, 300.0f, 100);
  int32_t body = Unit(heli, 0.0f, 0.0f, 0);  // two slots to serve as the links
  int32_t rotor = Unit(heli, 0.0f, 0.0f, 1000);
  for (int32_t link : {body, rotor}) {
    gObjects[link].resourceIndex = -1;
    gObjects[link].behaviourHandler = HANDLER_NONE;
  }
  gObjects[h].links[0] = body;
  gObjects[h].links[1] = rotor;
  gObjects[h].links[2] = gObjects[h].links[3] = -1;
  gObjects[h].speed = 0.0f;
  gPlacements[h].pitch = 30;
  UpdateLinkSubObjects(h);
  EXPECT_EQ(gPlacements[rotor].heading, 980) << "20 at rest";
  EXPECT_EQ(gPlacements[body].heading, 100) << "the other link takes the parent's heading";
  EXPECT_EQ(gPlacements[body].pitch, 30);
  EXPECT_FLOAT_EQ(gPlacements[body].x, 300.0f) << "and goes where it is";
  gObjects[h].speed = 7.6f;
  UpdateLinkSubObjects(h);
  EXPECT_EQ(gPlacements[rotor].heading, 973) << "7 at speed 7.6";
  gResources[heli].rotateLink = 256;  // the turret link is aimed elsewhere
  gPlacements[h].heading = 500;
  UpdateLinkSubObjects(h);
  EXPECT_EQ(gPlacements[body].heading, 100);
}

TEST_F(MotionStepTest, WhatBlocksAPoint) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t heli = AddResource("Heli", "AIR");
  int32_t marker = AddResource("Marker", "LAND", 16);
  int32_t asker = Unit(tank, 100.0f, 100.0f);
  struct Row {
    const char* what;
    int32_t type;
    int16_t altitude;
    int32_t carrier, onDeck;
    uint8_t transportState;
    int32_t blocked;
  };
  const Row rows[] = {
      {"a tank", tank, 0, 0, 0, 0, 1},
      {"a helicopter parked on a deck", heli, 0, 99, 1, 0, 1},
      {"a carried helicopter off the deck", heli, 0, 99, 0, 0, 0},
      {"a flying helicopter", heli, 40, 0, 0, 0, 0},
      {"an air-park marker", marker, 0, 0, 0, 0, 0},
      {"a unit in transport state 3", tank, 0, 0, 0, 3, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int32_t c = Unit(r.type, 310.0f, 300.0f);
    gPlacements[c].altitude = r.altitude;
    gObjects[c].carrier = r.carrier;
    gObjects[c].onDeck = r.onDeck;
    gObjects[c].transportState = r.transportState;
    RebuildObjectGrid();
    gBlockingObject = 0;
    EXPECT_EQ(IsPointBlocked(300, 300, 16, asker), r.blocked);
    if (r.blocked) { EXPECT_EQ(gBlockingObject, c); }
    EXPECT_EQ(IsPointBlocked(300, 300, 16, c), 0) << "never itself";
    gObjects[c].resourceIndex = -1;  // out of the way of the next row
  }
}

TEST_F(MotionStepTest, HeadOnTheLowerSlotWaitsAndTheOtherSwerves) {
  LoadPaint(2, 2, {});
  int32_t tank = LandType("Tank", 2.0f);
  int32_t a = Driving(tank, 200.0f, 300.0f, 0);
  int32_t b = Driving(tank, 240.0f, 300.0f, 2048);
  gObjects[a].targetX = 400;
  gObjects[a].targetY = 300;
  gObjects[b].targetX = 40;
  gObjects[b].targetY = 300;
  RebuildObjectGrid();
  gTerrainMover = a;
  EXPECT_EQ(AvoidObstacleStep(a), 0);
  gTerrainMover = 0;
  EXPECT_EQ(gObjects[a].handlerHold, 10) << "the lower slot waits";
  EXPECT_FLOAT_EQ(gObjects[a].velocityX, 0.0f);
  gTerrainMover = b;
  EXPECT_EQ(AvoidObstacleStep(b), 1);
  gTerrainMover = 0;
  EXPECT_TRUE(RunsBehaviour(b, FOLLOW_PATH_BEHAVIOUR)) << "the higher one swerves";
  EXPECT_NE(gObjects[b].nextWaypointY, 300);
  // Held units count their wait down instead.
  EXPECT_EQ(AvoidObstacleStep(a), 0);
  EXPECT_EQ(gObjects[a].handlerHold, 9);
}

TEST_F(MotionStepTest, ATransportMovingWithItsLoadProbesHalfItsLengthForTheShore) {
  // Open sea up to x 383, land from x 384; a 64-long ship at x 330 heading
  // for it: its full length reaches the land, half of it does not.
  std::vector<std::string> rows(20, std::string(20, '~'));
  for (auto& row : rows)
    for (int32_t x = 12; x < 20; ++x) row[x] = '.';
  LoadPaint(2, 2, rows);
  int32_t ship = SeaType("Landing craft", 2.0f);
  struct Row {
    int32_t behaviour;
    bool moves;
  };
  const Row rowsOfCases[] = {
      {MOVE_WITH_PARENT, true},   // a transport with its load heads for the shore
      {TO_BASE_2, true},          // as does a ship going home
      {MOVE_FROM_PARENT, false},  // unloading: the whole length
      {WAIT_FOR_ORDERS, false},
  };
  for (const Row& r : rowsOfCases) {
    int32_t u = Driving(ship, 330.0f, 300.0f);
    gObjects[u].medium = 2;
    gObjects[u].length = 64.0f;
    gObjects[u].behaviourHandler = HandlerIdOf(r.behaviour);
    gObjects[u].targetX = 600;
    gObjects[u].targetY = 300;
    ComputeObjectBounds(u);
    Move(u);
    if (r.moves) EXPECT_GT(gPlacements[u].x, 330.5f) << "behaviour " << r.behaviour;
    else EXPECT_FLOAT_EQ(gPlacements[u].x, 330.0f) << "behaviour " << r.behaviour;
    gObjects[u].resourceIndex = -1;  // out of the way of the next row
  }
}

}  // namespace
