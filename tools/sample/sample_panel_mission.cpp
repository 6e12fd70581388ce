#include "sample_panel_mission.h"

#include "formats/mission_lodgment_writer.h"
#include "sample_mission_parts.h"
#include "formats/trigger_writer.h"
#include "formats/vada_script_writer.h"

namespace {

using sample_parts::Art;
using sample_parts::ModelType;
using sample_parts::Num;
using sample_parts::Placed;
using sample_parts::Trail;
using sample_parts::OnGuard;
using sample_parts::RUN_SCRIPT_BEHAVIOUR;

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  MissionLodgment factory = Placed("US_Factory", PANEL_FACTORY_X, PANEL_FACTORY_Y, 1, PANEL_FACTORY_ID);
  factory.name = "Factory";
  v.push_back(factory);
  v.push_back(Placed("US_Engineer", 200, 420, 1, PANEL_ENGINEER_ID));
  // The two tanks the player starts with guard the factory's eastern side,
  // west of the river, out of the enemy guard's sight.
  v.push_back(OnGuard(Placed("US_Tank", 340, 220, 1, PANEL_TANK_A_ID)));
  v.push_back(OnGuard(Placed("US_Tank", 350, 380, 1, PANEL_TANK_B_ID)));
  // The enemy's guard stands south of the cliff in the quarter east of the
  // river. It guards where it stands and fires back.
  v.push_back(OnGuard(Placed("ILA_Tank", 880, 360, 2, PANEL_ENEMY_ID)));
  // The raiders wait north of the cliff; their script sends them over the
  // northern bridge against the factory.
  for (uint32_t k = 0; k < PANEL_RAIDERS; ++k) {
    MissionLodgment raider = Placed("ILA_Tank", 860 + 50 * static_cast<int32_t>(k), 60 + 45 * static_cast<int32_t>(k), 2,
                                    PANEL_RAIDER_FIRST_ID + k);
    raider.triggerKind = 3;  // its script is active from the start
    raider.script = 1;
    raider.behaviour = RUN_SCRIPT_BEHAVIOUR;
    v.push_back(raider);
  }
  return v;
}

// The raiders' script: a wait while the player builds, then an attack order
// on the factory (an attack fights on arrival and on the way, where a plain
// move would only park there).
std::vector<std::string> RaiderScript() {
  return {
      "; Factory Floor: the raiders attack the factory",
      "WAITFORTIME " + Num(PANEL_RAID_WAIT),
      "ATKUNIT -2 " + Num(PANEL_FACTORY_ID),
      "END",
  };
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
  for (const char* t : {"GrndBomb", "Frag2", "Fire", "TankWreck", sample_parts::RUBBLE}) m.blocks.push_back(Trail(t));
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
      FormatQuotedLine("PHASE_TXT", "1", "Order tanks at the factory and destroy the four enemy tanks."),
      FormatQuotedLine("START_POPUP", "",
                       "Order tanks at the factory and\ndestroy the four enemy tanks\neast of the river. Three of them\n"
                       "will raid the factory."),
      "OBJECTIVETEXT",
      "Order tanks at the factory (B, its entry, its grid).\\n"
      "Destroy the four enemy tanks east of the river.\\n"
      "Three wait north of the cliff: after two minutes\\n"
      "they raid the factory.\\nDo not lose the factory.",
      "OBJECTIVETEXTEND",
      // Won when all four enemy tanks are destroyed, in any order.
      "WIN_TRIGGER DESTROYED " + Num(PANEL_ENEMY_ID) + " " + Num(PANEL_RAIDER_FIRST_ID) + " " +
          Num(PANEL_RAIDER_FIRST_ID + 1) + " " + Num(PANEL_RAIDER_FIRST_ID + 2) + " 1 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(PANEL_FACTORY_ID) + " 0 0 0 0 0 0 0 0",
  };
}

bool WriteSamplePanelMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, PANEL_MISSION_NUMBER);
  return WriteMissionFile(path, PanelMissionFile(), error) &&
         AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) &&
         WriteTriggerFile(root + "/data/missions/miss05.trg", PanelMissionTriggerLines(), error) &&
         WriteVadaScript(root + "/data/SBMS/LEVEL05/VADA0001.kws", RaiderScript(), error);
}
