#include "sample_reinforcement_mission.h"

#include <cstdio>

#include "formats/mission_lodgment_writer.h"
#include "sample_mission_parts.h"
#include "formats/trigger_writer.h"
#include "formats/vada_script_writer.h"

namespace {

using sample_parts::Art;
using sample_parts::Num;
using sample_parts::Placed;
using sample_parts::Trail;
using sample_parts::OnGuard;
using sample_parts::RUN_SCRIPT_BEHAVIOUR;

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  MissionLodgment hq = Placed("US_Command_Post", 160, 200, 1, REINFORCEMENT_HQ_ID);
  hq.name = "Command Post";
  v.push_back(hq);
  // The tanks of both sides guard where they stand and where their orders
  // leave them (COGS standing behaviour Wait And Defend), so they fire on
  // what comes into sight instead of parking beside it.
  v.push_back(OnGuard(Placed("US_Tank", 240, 260, 1, REINFORCEMENT_TANK_ID)));
  v.push_back(OnGuard(Placed("US_Tank", 280, 240, 1, REINFORCEMENT_TANK_ID + 1)));
  v.push_back(OnGuard(Placed("US_Tank", 260, 300, 1, REINFORCEMENT_TANK_ID + 2)));
  MissionLodgment factory = Placed("ILA_Factory", REINFORCEMENT_FACTORY_X, REINFORCEMENT_FACTORY_Y, 2,
                                   REINFORCEMENT_FACTORY_ID);
  factory.name = "Factory";
  factory.triggerKind = 3;  // its script is active from the start
  factory.script = 1;
  factory.behaviour = RUN_SCRIPT_BEHAVIOUR;
  v.push_back(factory);
  v.push_back(Placed("ILA_Landing_Zone", REINFORCEMENT_ZONE_X, REINFORCEMENT_ZONE_Y, 2, REINFORCEMENT_ZONE_ID));
  v.push_back(OnGuard(Placed("ILA_Tank", 800, 260, 2, REINFORCEMENT_GUARD_ID)));
  v.push_back(OnGuard(Placed("ILA_Tank", 900, 360, 2, REINFORCEMENT_GUARD_ID + 1)));
  // A fourth tank beside the three (last in the list, so the slots above
  // keep their numbers).
  v.push_back(OnGuard(Placed("US_Tank", 220, 320, 1, REINFORCEMENT_TANK_ID + 3)));
  return v;
}

}  // namespace

// The commander gives the factory its supply and orders two guns (each
// delivered at the landing zone after its delay, the second after the
// first), lets them gather, then sends each gun it finds to shell the
// player's command post; every round it orders two more. The guns outrange
// the tanks' sight: the tanks at home never see them, and only a player who
// goes out to the factory stops them.
std::vector<std::string> ReinforcementCommanderScript() {
  return {
      "; Reinforcements: the enemy commander orders guns and sends them out",
      "WAITFORTIME 20",
      "! ORDER",
      "SET_SUPPLY " + Num(REINFORCEMENT_FACTORY_ID) + " " + Num(REINFORCEMENT_SUPPLY),
      "BUILD -1 0 -2 ILA_Gun",
      "BUILD -1 0 -2 ILA_Gun",
      "WAITFORTIME 300",
      "! ATTACK",
      "FINDARESOURCEID ILA_Gun 2 -2 0 1400 0 0",
      "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(REINFORCEMENT_HQ_ID),
      "WAITFORTIME 100",
      "FINDARESOURCEID ILA_Gun 2 -2 0 1400 0 0",
      "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(REINFORCEMENT_HQ_ID),
      "WAITFORTIME " + Num(REINFORCEMENT_ROUND_TICKS),
      "GOTO ORDER",
      "END",
  };
}

MissionFile ReinforcementMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission 9: reinforcements for the enemy",
      "MENUPAGE gamesel\\brief01.swt",
      "MISSION_DESC Reinforcements",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
  };
  sample_parts::AddCammoTextures(&m.header);
  // The first resource is a throwaway (index 0 also means none); the effects
  // and the build list come before the types that name them.
  m.blocks.push_back(sample_parts::PlaceholderType());
  sample_parts::AddEffectTrails(&m);
  m.blocks.push_back({"BUILD_LIST", "ILA_Reinforcements", "",
                      {"BUILDRESOURCE ILA_Gun SPAWNED " + Num(REINFORCEMENT_GUN_COST)}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Tank_Shell", "ANY_SIDE",
                      {"2DFILE " + Art("Shell", ".tga"), "TYPE PROJECTILE", "SPEED 4.0", "LIGHT 255 200 120 24 0 3",
                       "ORDINANCE GrndBomb 1 0 10 24 0 0"}});
  // The tanks see 360 and shoot as far; the player's hit harder. The gun on
  // a truck shoots much further, from beyond the tanks' sight.
  const std::vector<std::string> tank = {"SPEED 1.5", "VISUAL_RANGE 360", "ARMOR 0", "FRAGFLAGS 3",
                                         "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck",
                                         "DESC M1_Tank", "ICON " + Art("Tank", ".tga")};
  std::vector<std::string> ours = tank, theirs = tank;
  ours.push_back("ORDINANCE Tank_Shell 1 45 10 360 2 0");
  theirs.push_back("ORDINANCE Tank_Shell 1 30 10 360 2 0");
  m.blocks.push_back(sample_parts::ModelType("US_Tank", "LAND", "tank", 0, ours));
  m.blocks.push_back(sample_parts::ModelType("ILA_Tank", "LAND", "tank", 1, theirs));
  m.blocks.push_back(sample_parts::ModelType("ILA_Gun", "LAND", "truck", 1,
                                             {"SPEED 1.0", "VISUAL_RANGE 680", "ARMOR 0", "SHIELD 90 1", "FRAGFLAGS 3",
                                              "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck",
                                              "ORDINANCE Tank_Shell 1 40 10 " + Num(REINFORCEMENT_GUN_RANGE) + " 2 0",
                                              "DESC Field_gun"}));
  m.blocks.push_back(sample_parts::ModelType("US_Command_Post", "BUILDING", "headquarters", 0, {"ARMOR 0", "SHIELD 90 2"}));
  m.blocks.push_back(sample_parts::ModelType("ILA_Factory", "BUILDING", "depot", 1,
                                           {"ARMOR 0", "SHIELD 40 2", "BUILDING_LIST ILA_Reinforcements", "ICON " + Art("Depot", ".tga")}));
  // Where the enemy's ordered land units come in: a delivery point marker.
  m.blocks.push_back({"UNIQUE_RESOURCE", "ILA_Landing_Zone", "ANY_SIDE",
                      {"2DFILE " + Art("Placeholder", ".tga"), "TYPE GENERIC", "ARMOR 81"}});
  return m;
}

std::vector<std::string> ReinforcementTriggerLines() {
  return {
      "; Sample mission 9: reinforcements for the enemy",
      "GAME_STARTPOS 240 260 0",
      "INITIAL_PHASE 1",
      "LAST_PHASE 1",
      FormatQuotedLine("PHASE_NAME", "1", "Stop the reinforcements"),
      FormatQuotedLine("PHASE_TXT", "1", "Enemy guns are coming in from the north-east. Destroy their factory."),
      "START_CLOCK " + Num(REINFORCEMENT_CLOCK),
      FormatQuotedLine("START_POPUP", "",
                       "Enemy guns land in the north-east\nand shell the command post.\n"
                       "Cross the north bridge and\ndestroy their factory."),
      "OBJECTIVETEXT",
      "Destroy the enemy factory in the north-east,\nover the north bridge, before the clock runs out.\n"
      "Its guns shell the command post from beyond\nyour tanks' sight: do not lose the command post.",
      "OBJECTIVETEXTEND",
      "WIN_TRIGGER DESTROYED " + Num(REINFORCEMENT_FACTORY_ID) + " 0 0 0 0 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(REINFORCEMENT_HQ_ID) + " 0 0 0 0 0 0 0 0",
      // Or when the clock runs out first.
      "LOSE_TRIGGER MAINCLOCKAT 0 0 0 0 0 0 0 0 1",
  };
}

bool WriteSampleReinforcementMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, REINFORCEMENT_MISSION);
  char folder[64];
  std::snprintf(folder, sizeof folder, "/data/SBMS/LEVEL%02d/VADA0001.kws", REINFORCEMENT_MISSION);
  return WriteMissionFile(path, ReinforcementMissionFile(), error) &&
         AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) &&
         WriteTriggerFile(root + "/data/missions/miss08.trg", ReinforcementTriggerLines(), error) &&
         WriteVadaScript(root + folder, ReinforcementCommanderScript(), error);
}
