#include "sample_air_sea_mission.h"

#include "formats/mission_lodgment_writer.h"
#include "sample_mission_parts.h"
#include "formats/trigger_writer.h"
#include "formats/vada_script_writer.h"

namespace {

using sample_parts::Art;
using sample_parts::ModelType;
using sample_parts::Num;
using sample_parts::Placed;
using sample_parts::SoldierType;
using sample_parts::Trail;
using sample_parts::OnGuard;
using sample_parts::RUN_SCRIPT_BEHAVIOUR;

MissionBlock Unit(const char* name, const char* type, int32_t armor, const char* model, int32_t cammo,
                  std::vector<std::string> extra) {
  extra.insert(extra.begin(), "ARMOR " + Num(armor));
  return ModelType(name, type, model, cammo, std::move(extra));
}

MissionLodgment Aboard(MissionLodgment o, uint32_t carrier) {
  o.parent = true;
  o.carrierId = carrier;
  return o;
}

constexpr int32_t HOME_PLANE = 1;

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  // The airfield faces east: its runway runs east from (504, 720).
  MissionLodgment field = Placed("US_Airfield", AIR_SEA_AIRFIELD_X, AIR_SEA_AIRFIELD_Y, 1, AIR_SEA_AIRFIELD_ID);
  field.name = "Airfield";
  v.push_back(field);
  for (uint32_t id : {AIR_SEA_FIGHTER_A_ID, AIR_SEA_FIGHTER_B_ID}) {
    MissionLodgment f = Placed("US_Fighter", 240, id == AIR_SEA_FIGHTER_A_ID ? 660 : 780, 1, id);
    f.behaviour = HOME_PLANE;
    v.push_back(f);
  }
  // Passengers are named before their carriers: boarding waits for the file.
  MissionLodgment deck = Aboard(Placed("US_Fighter", 1180, 620, 1, AIR_SEA_DECK_FIGHTER_ID), AIR_SEA_CARRIER_ID);
  deck.behaviour = HOME_PLANE;
  v.push_back(deck);
  MissionLodgment carrier = Placed("US_Carrier", 1180, 620, 1, AIR_SEA_CARRIER_ID);
  carrier.heading = 1024;  // bow to the north
  carrier.name = "Carrier";
  v.push_back(carrier);
  v.push_back(Placed("US_Destroyer", 1120, 560, 1, AIR_SEA_DESTROYER_ID));
  for (uint32_t k = 0; k < 4; ++k)
    v.push_back(Aboard(Placed("US_Rifles", 1100, 820, 1, AIR_SEA_RIFLES_FIRST_ID + k), AIR_SEA_CRAFT_ID));
  MissionLodgment craft = Placed("US_Landing_Craft", 1100, 820, 1, AIR_SEA_CRAFT_ID);
  craft.heading = 1024;
  craft.name = "Landing Craft";
  v.push_back(craft);
  // The enemy behind the river, north of the cliff's eastern end.
  MissionLodgment hq = Placed("ILA_Command_Post", 860, 160, 2, AIR_SEA_ENEMY_HQ_ID);
  hq.name = "Enemy HQ";
  v.push_back(hq);
  MissionLodgment jammer = Placed("ILA_Jammer", 760, 260, 2, AIR_SEA_JAMMER_ID);
  jammer.heading = 0;  // it jams toward the coast
  jammer.cogs = true;
  jammer.cogsValues[7] = 0x2;  // object flags: it scans (and so jams) while it stands
  v.push_back(jammer);
  // The raider south of the cliff runs its script (out over the bridge to
  // the airfield); the other tank guards the headquarters.
  MissionLodgment raider = Placed("ILA_Tank", 680, 260, 2, AIR_SEA_ENEMY_TANK_ID);
  raider.triggerKind = 3;  // its script is active from the start
  raider.script = 1;
  raider.behaviour = RUN_SCRIPT_BEHAVIOUR;
  v.push_back(raider);
  v.push_back(OnGuard(Placed("ILA_Tank", 900, 120, 2, AIR_SEA_ENEMY_TANK_ID + 1)));
  return v;
}

// The raider's script: a wait, then an attack order on the airfield (an
// attack fights on arrival, where a plain move would only park there).
std::vector<std::string> RaiderScript() {
  return {
      "; Third mission: the raider attacks the airfield",
      "WAITFORTIME " + Num(AIR_SEA_RAID_WAIT),
      "ATKUNIT -2 " + Num(AIR_SEA_AIRFIELD_ID),
      "END",
  };
}

}  // namespace

MissionFile AirSeaMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission 3: an airfield, a carrier group, a landing and a jammer",
      "MISSION_DESC Air and Sea",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
  };
  sample_parts::AddCammoTextures(&m.header);
  // The first resource is a throwaway (index 0 also means none); effects
  // and weapons come before the types that name them.
  m.blocks.push_back(sample_parts::PlaceholderType());
  sample_parts::AddEffectTrails(&m);
  m.blocks.push_back(Trail("MediumSplash"));
  m.blocks.push_back(Trail("ShipSlick"));
  m.blocks.push_back({"UNIQUE_RESOURCE", "Tank_Shell", "ANY_SIDE",
                      {"2DFILE " + Art("Shell", ".tga"), "TYPE PROJECTILE", "SPEED 4.0", "LIGHT 255 200 120 24 0 3",
                       "ORDINANCE GrndBomb 1 0 10 24 0 0"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "MG_Bullet", "ANY_SIDE",
                      {"2DFILE " + Art("Bullet", ".tga"), "TYPE SMALLBULLET", "SPEED 9.0", "ORDINANCE Frag2 1 0 9 8 0 0"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "AT_Missile", "ANY_SIDE",
                      {"2DFILE " + Art("Missile", ".tga"), "TYPE GUIDEDMISSILE", "SPEED 6.0", "LIGHT 255 160 64 20 0 1",
                       "ORDINANCE Bomb 1 0 37 32 0 0"}});
  const std::vector<std::string> land = {"HARD_DIRT 1.0", "ROAD 1.0", "OCEAN_BEACH 0.6", "OCEAN 0.0", "RIVER 0.0",
                                         "CLIFF 0.0"};
  const std::vector<std::string> sea = {"OCEAN 1.0", "OCEAN_BEACH 0.1", "RIVER 0.8", "HARD_DIRT 0.0", "ROAD 0.0"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The airfield is a landing place (FRAGFLAGS 8) for planes, and blows up
  // when it falls (FRAGFLAGS 1).
  m.blocks.push_back(Unit("US_Airfield", "BUILDING", 0, "depot", 0, {"SHIELD 40 2", "FRAGFLAGS 9"}));
  // A fighter shot down bursts in the air, throwing debris (FRAGFLAGS 1);
  // a ship blows up, splashing, and leaves an oil slick where it sank.
  m.blocks.push_back(Unit("US_Fighter", "AIR", 8, "fighter", 0,
                          {"SPEED 9.0", "FRAGFLAGS 1", "ALTDELTA 2", "AIR_AMMO 4", "VISUAL_RANGE 600",
                           "ORDINANCE MG_Bullet 3 6 9 300 1 0", "ORDINANCE AT_Missile 3 40 37 600 10 1"}));
  // The carrier takes its planes back on deck (FRAGFLAGS 8).
  m.blocks.push_back(Unit("US_Carrier", "SEA", 5, "gunboat", 0,
                          with({"SPEED 1.0", "FRAGFLAGS 9", "SHIELD 40 2", "DAMAGELINK ShipSlick"}, sea)));
  // The destroyer's guns outrange the tanks' (600 to 360). A weapon serves
  // only the attack cases whose slots name it: the tuning pass gives every
  // other slot its record's damage, none.
  m.blocks.push_back(Unit("US_Destroyer", "SEA", 5, "gunboat", 0,
                          with({"SPEED 2.0", "VISUAL_RANGE 620", "SHIELD 190 4", "FRAGFLAGS 1", "DAMAGELINK ShipSlick",
                                "ORDINANCE Tank_Shell 3 40 10 600 5 0", "ORDINANCE Tank_Shell 3 40 10 600 5 1",
                                "ORDINANCE Tank_Shell 3 40 10 600 5 3"},
                               sea)));
  // The landing craft picks up and carries; the keyword takes the role's
  // word (a number would be left unread).
  m.blocks.push_back(Unit("US_Landing_Craft", "SEA", 4, "gunboat", 0,
                          with({"SPEED 2.5", "PRIMARY_COMMAND PICKUP", "FRAGFLAGS 1", "DAMAGELINK ShipSlick"}, sea)));
  m.blocks.push_back(SoldierType("US_Rifles", "LAND",
                                 with({"ARMOR 1", "SPEED 0.8", "VISUAL_RANGE 360", "ORDINANCE MG_Bullet 3 6 9 240 0 0"}, land)));
  m.blocks.push_back(Unit("ILA_Tank", "LAND", 0, "tank", 1,
                          with({"SPEED 1.5", "VISUAL_RANGE 480", "ORDINANCE Tank_Shell 1 30 10 360 2 0", "FRAGFLAGS 3",
                                "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck"},
                               land)));
  // The jammer (ARMOR 27) jams the player's ground units ahead of it within
  // its sight.
  m.blocks.push_back(Unit("ILA_Jammer", "LAND", 27, "truck", 1, with({"SPEED 1.0", "VISUAL_RANGE 320"}, land)));
  m.blocks.push_back(Unit("ILA_Command_Post", "BUILDING", 0, "headquarters", 1, {"SHIELD 40 2"}));
  return m;
}

std::vector<std::string> AirSeaTriggerLines() {
  return {
      "; Third mission: air and sea",
      "GAME_STARTPOS " + Num(AIR_SEA_AIRFIELD_X) + " " + Num(AIR_SEA_AIRFIELD_Y) + " 0",
      FormatQuotedLine("START_POPUP", "",
                       "Destroy the enemy headquarters\nnorth of the cliff. Keep the\n"
                       "airfield: a tank will come\nto shell it."),
      "OBJECTIVETEXT",
      "Destroy the enemy headquarters north of the cliff.\\n"
      "Its guard tank outguns the destroyer: strike it with the fighters first.\\n"
      "The destroyer's guns reach the headquarters from the sea.\\n"
      "Do not lose the airfield: a tank sets out to shell it.",
      "OBJECTIVETEXTEND",
      // Won when the headquarters is destroyed, lost with the airfield.
      "WIN_TRIGGER DESTROYED " + Num(AIR_SEA_ENEMY_HQ_ID) + " 0 0 0 0 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(AIR_SEA_AIRFIELD_ID) + " 0 0 0 0 0 0 0 0",
  };
}

bool WriteSampleAirSeaMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, 2);
  return WriteMissionFile(path, AirSeaMissionFile(), error) &&
         AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) &&
         WriteTriggerFile(root + "/data/missions/miss02.trg", AirSeaTriggerLines(), error) &&
         WriteVadaScript(root + "/data/SBMS/LEVEL02/VADA0001.kws", RaiderScript(), error);
}
