#include "sample_building_mission.h"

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
using sample_parts::RUN_SCRIPT_BEHAVIOUR;

constexpr int32_t SUPPLY_VEHICLE_FLAG = 0x800;
constexpr int32_t BUILDING_TYPE = 5;  // the resource type BUILDING, as trigger lines count it

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  // The player's base in the north-west, west of the river.
  MissionLodgment hq = Placed("US_Command_Post", 110, 110, 1, BUILDING_HQ_ID);
  hq.name = "Command Post";
  v.push_back(hq);
  MissionLodgment builder = Placed("US_Engineer_Truck", 200, 170, 1, BUILDING_BUILDER_ID);
  builder.name = "Engineers";
  v.push_back(builder);
  for (uint32_t k = 0; k < 2; ++k) {
    MissionLodgment e = Placed("US_Engineer", 200, 170, 1, BUILDING_ENGINEER_ID + k);
    e.parent = true;
    e.carrierId = BUILDING_BUILDER_ID;
    v.push_back(e);
  }
  v.push_back(Placed("US_Tank", 310, 100, 1, BUILDING_TANK_ID));
  v.push_back(Placed("US_Tank", 320, 170, 1, BUILDING_TANK_ID + 1));
  // The supply station south of the base, neutral until a side holds the
  // ground around it (the truck beside it holds it from the start), and the
  // truck that serves the command post from it: a supply vehicle (flag
  // 0x800) whose owner is the command post.
  MissionLodgment station = Placed("SplyStation", 250, 410, 0, BUILDING_STATION_ID);
  station.name = "Supply Station";
  v.push_back(station);
  MissionLodgment truck = Placed("US_Supply_Truck", 310, 400, 1, BUILDING_TRUCK_ID);
  truck.creationTag = static_cast<int32_t>(BUILDING_HQ_ID);
  truck.cogs = true;
  truck.cogsValues[3] = 1;
  truck.cogsValues[7] = SUPPLY_VEHICLE_FLAG;
  v.push_back(truck);
  // Across the river: the enemy bunker, within a tank's range of the west
  // bank, and its guard, whose script sends it against the command post
  // once the player has had time to build.
  MissionLodgment bunker = Placed("ILA_Bunker", 560, 140, 2, BUILDING_BUNKER_ID);
  bunker.name = "Bunker";
  v.push_back(bunker);
  MissionLodgment guard = Placed("ILA_Tank", 620, 300, 2, BUILDING_GUARD_ID);
  guard.triggerKind = 3;  // its script is active from the start
  guard.script = 1;
  guard.behaviour = RUN_SCRIPT_BEHAVIOUR;
  v.push_back(guard);
  return v;
}

// The guard's script: a wait, then an attack order on the command post (an
// attack fights on arrival, where a plain move would only park there).
std::vector<std::string> GuardScript() {
  return {
      "; Fourth mission: the bunker's guard attacks the command post",
      "WAITFORTIME " + Num(BUILDING_ATTACK_WAIT),
      "ATKUNIT -2 " + Num(BUILDING_HQ_ID),
      "END",
  };
}

std::string Area(const int32_t (&a)[4]) {
  return Num(a[0]) + " " + Num(a[1]) + " " + Num(a[2]) + " " + Num(a[3]);
}

}  // namespace

MissionFile BuildingMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission 4: engineers build a depot, a truck brings supply",
      "MISSION_DESC Field Works",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
  };
  sample_parts::AddCammoTextures(&m.header);
  // The first resource is a throwaway (index 0 also means none); the effects,
  // the parts and the build list come before the types that name them.
  m.blocks.push_back(sample_parts::PlaceholderType());
  sample_parts::AddEffectTrails(&m);
  m.blocks.push_back({"UNIQUE_RESOURCE", "Tank_Shell", "ANY_SIDE",
                      {"2DFILE " + Art("Shell", ".tga"), "TYPE PROJECTILE", "SPEED 4.0", "LIGHT 255 200 120 24 0 3",
                       "ORDINANCE GrndBomb 1 0 10 24 0 0"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "MG_Bullet", "ANY_SIDE",
                      {"2DFILE " + Art("Bullet", ".tga"), "TYPE SMALLBULLET", "SPEED 9.0", "ORDINANCE Frag2 1 0 9 8 0 0"}});
  // The depot's parts: the hall, its wall and the jeep that drives out of it.
  m.blocks.push_back(ModelType("US_Depot_Hall", "BUILDING", "depot", 0, {"ARMOR 0", "SHIELD 30 2", "FUELBURN -10 0"}));
  m.blocks.push_back(ModelType("US_Depot_Wall", "BUILDING", "wall", 0, {"ARMOR 0", "SHIELD 10 1"}));
  m.blocks.push_back(ModelType("US_Jeep", "LAND", "jeep", 0, {"SPEED 3.0", "ARMOR 2", "ORDINANCE MG_Bullet 3 6 9 260 1 0"}));
  // The site: raised at the rate the power allows, then worked part by part.
  m.blocks.push_back(ModelType("US_Field_Depot", "BUILDING", "depot", 0,
                           {"ARMOR 0", "SHIELD 20 1", "VISUAL_RANGE 60", "OBJECTMASK US_Field_Depot",
                            "LINKTO US_Depot_Hall 0 0 0", "LINKTO US_Depot_Wall 1 0 70", "LINKTO US_Jeep 2 -80 -10",
                            "BUILDPOS 0 -60 20 1024", "BUILDPOS 1 60 20 3072",
                            "DESC Field_depot:_a_hall,_a_wall_and_a_jeep"}));
  m.blocks.push_back({"BUILD_LIST", "US_Builds", "", {"BUILDRESOURCE US_Field_Depot BUILD " + Num(BUILDING_DEPOT_COST)}});
  const std::vector<std::string> tank = {"SPEED 1.5", "VISUAL_RANGE 480", "ARMOR 0", "ORDINANCE Tank_Shell 1 30 10 360 2 0",
                                         "ORDINANCE MG_Bullet 1 8 9 240 0 4", "FRAGFLAGS 3",
                                         "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck"};
  m.blocks.push_back(ModelType("US_Tank", "LAND", "tank", 0, tank));
  m.blocks.push_back(ModelType("ILA_Tank", "LAND", "tank", 1, tank));
  m.blocks.push_back(ModelType("US_Command_Post", "BUILDING", "headquarters", 0,
                           {"ARMOR 0", "SHIELD 40 2", "SUPPLIES 4", "FUELBURN 100 0"}));
  m.blocks.push_back(ModelType("US_Engineer_Truck", "LAND", "truck", 0,
                           {"SPEED 1.5", "ARMOR 2", "PRIMARY_COMMAND BUILD", "BUILDING_LIST US_Builds",
                            "ICON " + Art("Depot", ".tga")}));
  m.blocks.push_back(ModelType("US_Engineer", "LAND", "jeep", 0, {"SPEED 1.0", "ARMOR 2"}, "1.2"));
  m.blocks.push_back(ModelType("US_Supply_Truck", "LAND", "truck", 0,
                           {"SPEED 2.0", "ARMOR 2", "SUPPLIES " + Num(BUILDING_TRUCK_SUPPLIES)}));
  // The supply station and the two forms it takes when a side holds it.
  m.blocks.push_back(ModelType("SplyStation", "SUPPLY", "depot", 2, {"ARMOR 21"}, "1.5"));
  m.blocks.push_back(ModelType("US_SplyStation", "SUPPLY", "depot", 0, {"ARMOR 21"}, "1.5"));
  m.blocks.push_back(ModelType("ILA_SplyStation", "SUPPLY", "depot", 1, {"ARMOR 21"}, "1.5"));
  m.blocks.push_back(ModelType("ILA_Bunker", "BUILDING", "wall", 1, {"ARMOR 0", "SHIELD 20 1"}));
  return m;
}

// The top bar counts supply in fifths of what a side holds: the depot's
// cost is given to the player as the bar shows it.
constexpr int32_t SUPPLY_SHOWN_DIVISOR = 5;

std::vector<std::string> BuildingTriggerLines() {
  const std::string shown = Num(BUILDING_DEPOT_COST / SUPPLY_SHOWN_DIVISOR);
  return {
      "; Fourth sample mission: build the depot and bring up supply before the clock runs out",
      "GAME_STARTPOS 200 200 0",
      "INITIAL_PHASE 1",
      "LAST_PHASE 1",
      FormatQuotedLine("PHASE_NAME", "1", "Field works"),
      FormatQuotedLine("PHASE_TXT", "1", "Build the field depot and bring up supply."),
      "START_CLOCK " + Num(BUILDING_CLOCK),
      FormatQuotedLine("START_POPUP", "",
                       "Build a field depot by the supply station.\nDrive the supply truck to the command post.\n"
                       "Do both before the clock runs out."),
      "OBJECTIVETEXT",
      "Build a field depot with the engineers (" + shown +
          " supply)\\nsouth of the base, by the supply station.\\nDrive the supply truck to the command post.\\n"
          "Do both before the clock runs out.\\nDo not lose the command post.",
      "OBJECTIVETEXTEND",
      // Won once the depot's hall and wall stand (two finished buildings of
      // the player's on the ground around the site) and the supply truck has
      // come to the command post: both in group 0.
      "WIN_TRIGGER FRIENDLYFORCES 2 " + Area(BUILDING_DEPOT_AREA) + " " + Num(BUILDING_TYPE) + " 0 0 0",
      "WIN_TRIGGER UNITS_IN_AREA " + Area(BUILDING_HQ_AREA) + " " + Num(BUILDING_TRUCK_ID) + " 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(BUILDING_HQ_ID) + " 0 0 0 0 0 0 0 0",
      // Or when the clock runs out first.
      "LOSE_TRIGGER MAINCLOCKAT 0 0 0 0 0 0 0 0 1",
  };
}

bool WriteSampleBuildingMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, BUILDING_MISSION);
  return WriteMissionFile(path, BuildingMissionFile(), error) &&
         AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) &&
         WriteTriggerFile(root + "/data/missions/miss03.trg", BuildingTriggerLines(), error) &&
         WriteVadaScript(root + "/data/SBMS/LEVEL03/VADA0001.kws", GuardScript(), error);
}
