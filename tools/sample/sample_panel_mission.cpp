#include "sample_panel_mission.h"

#include "formats/mission_lodgment_writer.h"
#include "sample_mission_parts.h"
#include "formats/trigger_writer.h"

namespace {

using sample_parts::Art;
using sample_parts::ModelType;
using sample_parts::Num;
using sample_parts::Placed;
using sample_parts::Trail;

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  MissionLodgment factory = Placed("US_Factory", PANEL_FACTORY_X, PANEL_FACTORY_Y, 1, PANEL_FACTORY_ID);
  factory.name = "Factory";
  v.push_back(factory);
  v.push_back(Placed("US_Engineer", 200, 420, 1, PANEL_ENGINEER_ID));
  v.push_back(Placed("US_Tank", 420, 260, 1, PANEL_TANK_A_ID));
  v.push_back(Placed("US_Tank", 440, 300, 1, PANEL_TANK_B_ID));
  // The target stands on the map, south of the cliff in the quarter east of
  // the river, where the start tanks are and the factory's tanks come over
  // the bridges. It guards where it stands and fires back.
  MissionLodgment enemy = Placed("ILA_Tank", 880, 360, 2, PANEL_ENEMY_ID);
  enemy.cogs = true;
  enemy.cogsValues[3] = 1;
  enemy.cogsValues[6] = SAMPLE_GUARD_STANDING;
  enemy.behaviour = SAMPLE_GUARD_STANDING - 1;
  v.push_back(enemy);
  return v;
}

}  // namespace

MissionFile PanelMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission 6: the factory and the engineer",
      "MENUPAGE gamesel\\brief01.swt",
      "MISSION_DESC Factory Floor",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
  };
  sample_parts::AddCammoTextures(&m.header);
  m.blocks.push_back(sample_parts::PlaceholderType());
  for (const char* t : {"GrndBomb", "Frag2", "Fire", "TankWreck"}) m.blocks.push_back(Trail(t));
  // The factory's list: two units, a capped jeep, the engineer and a gunship
  // that needs an airfield the player does not have.
  m.blocks.push_back({"BUILD_LIST", "US_Factory_List", "",
                      {"BUILDRESOURCE US_Tank SPAWNED 150", "BUILDRESOURCE US_Jeep SPAWNED 60 -3 US_Jeep",
                       "BUILDRESOURCE US_Engineer SPAWNED 100", "BUILDRESOURCE US_Gunship SPAWNED 400 0 US_Airfield"}});
  m.blocks.push_back({"BUILD_LIST", "US_Engineer_Works", "",
                      {"BUILDRESOURCE US_Bunker BUILD 80", "BUILDRESOURCE US_Depot BUILD 120"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Tank_Shell", "ANY_SIDE",
                      {"2DFILE " + Art("Shell", ".tga"), "TYPE PROJECTILE", "SPEED 4.0",
                       "ORDINANCE GrndBomb 1 0 10 24 0 0"}});
  const std::vector<std::string> tank = {"SPEED 1.5", "VISUAL_RANGE 480", "ARMOR 0", "ORDINANCE Tank_Shell 1 30 10 360 2 0",
                                         "FRAGFLAGS 3", "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck",
                                         "DESC M1_Tank", "ICON " + Art("Tank", ".tga")};
  m.blocks.push_back(ModelType("US_Tank", "LAND", "tank", 0, tank));
  m.blocks.push_back(ModelType("ILA_Tank", "LAND", "tank", 1, tank));
  m.blocks.push_back(ModelType("US_Jeep", "LAND", "jeep", 0,
                          {"SPEED 3.0", "ARMOR 2", "DESC Scout_Jeep", "ICON " + Art("Jeep", ".tga")}));
  m.blocks.push_back(ModelType("US_Bunker", "BUILDING", "wall", 0,
                          {"ARMOR 0", "SHIELD 20 1", "VISUAL_RANGE 48", "OBJECTMASK US_Bunker", "DESC Bunker",
                           "ICON " + Art("Wall", ".tga")}));
  m.blocks.push_back(ModelType("US_Depot", "BUILDING", "depot", 0,
                          {"ARMOR 0", "SHIELD 30 1", "VISUAL_RANGE 64", "OBJECTMASK US_Depot", "DESC Supply_Depot",
                           "ICON " + Art("Depot", ".tga")}));
  m.blocks.push_back(ModelType("US_Engineer", "LAND", "truck", 0,
                          {"SPEED 2.0", "ARMOR 2", "PRIMARY_COMMAND BUILD", "BUILDING_LIST US_Engineer_Works",
                           "DESC Engineer", "ICON " + Art("Truck", ".tga")}));
  m.blocks.push_back(ModelType("US_Gunship", "AIR", "chopper", 0,
                          {"SPEED 4.0", "ARMOR 2", "DESC Gunship", "ICON " + Art("Chopper", ".tga")}));
  m.blocks.push_back(ModelType("US_Airfield", "BUILDING", "depot", 0, {"ARMOR 0", "DESC Airfield"}));
  m.blocks.push_back(ModelType("US_Factory", "LANDBASE", "depot", 0,
                          {"ARMOR 0", "SHIELD 40 2", "BUILDING_LIST US_Factory_List", "DEPLOYMENT 1 0 100",
                           "DESC Factory", "ICON " + Art("Depot", ".tga")}));
  return m;
}

std::vector<std::string> PanelMissionTriggerLines() {
  return {
      "; Sample mission 6: the factory and the engineer",
      "GAME_STARTPOS 300 300 0",
      "INITIAL_PHASE 1",
      "LAST_PHASE 1",
      FormatQuotedLine("PHASE_NAME", "1", "Build up"),
      FormatQuotedLine("PHASE_TXT", "1", "Order units at the factory and destroy the enemy tank."),
      "OBJECTIVETEXT",
      "Order tanks at the factory.\\nDestroy the enemy tank east of the river.",
      "OBJECTIVETEXTEND",
      "WIN_TRIGGER DESTROYED " + Num(PANEL_ENEMY_ID) + " 0 0 0 0 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(PANEL_FACTORY_ID) + " 0 0 0 0 0 0 0 0",
  };
}

bool WriteSamplePanelMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, PANEL_MISSION_NUMBER);
  return WriteMissionFile(path, PanelMissionFile(), error) &&
         AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) &&
         WriteTriggerFile(root + "/data/missions/miss05.trg", PanelMissionTriggerLines(), error);
}
