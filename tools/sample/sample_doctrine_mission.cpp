#include "sample_doctrine_mission.h"

#include <cstdio>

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

MissionLodgment Scripted(MissionLodgment o, int32_t script) {
  o.triggerKind = 3;  // its script is active from the start
  o.script = script;
  o.behaviour = RUN_SCRIPT_BEHAVIOUR;
  return o;
}

std::vector<MissionLodgment> Lodgments() {
  std::vector<MissionLodgment> v;
  // The player's base in the north-west, west of the river.
  MissionLodgment hq = Scripted(Placed("US_Command_Post", 160, 200, 1, DOCTRINE_HQ_ID), 3);
  hq.name = "Command Post";
  v.push_back(hq);
  MissionLodgment scout = Placed("US_Scout", 220, 300, 1, DOCTRINE_SCOUT_ID);
  scout.name = "Scout";
  v.push_back(scout);
  v.push_back(OnGuard(Placed("US_Tank", 260, 250, 1, DOCTRINE_TANK_A_ID)));
  v.push_back(OnGuard(Placed("US_Tank", 300, 230, 1, DOCTRINE_TANK_B_ID)));
  v.push_back(OnGuard(Placed("US_Tank", 300, 280, 1, DOCTRINE_TANK_C_ID)));
  // The enemy base in the south-east: the factory runs the commander's
  // script, a sentry patrols about the base.
  MissionLodgment factory = Scripted(Placed("ILA_Factory", DOCTRINE_FACTORY_X, DOCTRINE_FACTORY_Y, 2, DOCTRINE_FACTORY_ID), 1);
  factory.name = "Factory";
  v.push_back(factory);
  v.push_back(Placed("ILA_Command_Post", 780, 820, 2, DOCTRINE_ENEMY_HQ_ID));
  v.push_back(Scripted(Placed("ILA_Tank", 820, 640, 2, DOCTRINE_SENTRY_ID), 2));
  // The engineer truck that builds the commander's bunker.
  v.push_back(Placed("ILA_Engineer_Truck", 900, 640, 2, DOCTRINE_ENGINEER_ID));
  // Where the tanks and packages the commander orders come in.
  v.push_back(Placed("ILA_Landing_Zone", DOCTRINE_ZONE_X, DOCTRINE_ZONE_Y, 2, DOCTRINE_ZONE_ID));
  // The garrison the commander sends out first, before its own builds come.
  v.push_back(OnGuard(Placed("ILA_Tank", 880, 720, 2, DOCTRINE_GARRISON_ID)));
  v.push_back(OnGuard(Placed("ILA_Tank", 920, 760, 2, DOCTRINE_GARRISON_ID + 1)));
  return v;
}

// The enemy commander at the factory: first the two garrison tanks are
// sent to attack the player's command post (an attack order fights on
// arrival, where a search-and-destroy move would only park there); then its
// engineer truck is sent to build a bunker west of the factory (the site
// found first, then the build order there: the truck, not the factory, is
// the builder, so the script runs on); then, in rounds, it orders two tanks
// and a strike package, which come in at its landing zone; a new tank near
// the factory attacks the command post at once, the first free tank attacks
// it with the next as its escort, and the package attacks it too. The rounds
// start as the hold of phase 2 ends.
const std::vector<std::string> kCommander = {
    "; Second mission: the enemy commander builds and attacks",
    "SET_SUPPLY " + Num(DOCTRINE_FACTORY_ID) + " " + Num(DOCTRINE_ROUND_SUPPLY),
    "WAITFORTIME " + Num(DOCTRINE_FIRST_ATTACK),
    "! SENDOUT",
    "FINDARESOURCEID ILA_Tank 2 -2 0 900 0 0",
    "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(DOCTRINE_HQ_ID),
    "WAITFORTIME 20",
    "FINDARESOURCEID ILA_Tank 2 -2 0 900 0 0",
    "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(DOCTRINE_HQ_ID),
    "SEARCHTOBUILD " + Num(DOCTRINE_ENGINEER_ID) + " 320 ILA_Bunker " + Num(DOCTRINE_BUNKER_X) + " " + Num(DOCTRINE_BUNKER_Y),
    "BUILD -1 -2 " + Num(DOCTRINE_ENGINEER_ID) + " ILA_Bunker",
    "WAITFORTIME " + Num(DOCTRINE_PRODUCTION_START),
    "! PRODUCE",
    "SET_SUPPLY " + Num(DOCTRINE_FACTORY_ID) + " " + Num(DOCTRINE_ROUND_SUPPLY),
    "BUILD -1 0 -2 ILA_Tank",
    "WAITFORTIME 60",
    "BUILD -1 0 -2 ILA_Tank",
    "WAITFORTIME 60",
    "BUILD -1 0 -2 ILA_Strike",
    "WAITFORTIME 200",
    "! RALLY",
    "FINDARESOURCEID ILA_Tank 2 -2 0 300 0 0",
    "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(DOCTRINE_HQ_ID),
    "! ATTACK",
    "FINDARESOURCEID ILA_Tank 2 -2 0 900 0 0",
    "IF NOT_RESOURCE THEN GOTO STRIKE",
    "ATKUNIT -1 " + Num(DOCTRINE_HQ_ID),
    "PUSH_ID 2",
    "POP_ID 1",
    "FINDARESOURCEID ILA_Tank 2 -2 0 900 0 0",
    "IF FOUND_RESOURCE THEN PRTCTUNIT -1 -1",
    "! STRIKE",
    "FINDARESOURCEID ILA_Strike 2 -2 0 900 0 0",
    "IF FOUND_RESOURCE THEN ATKUNIT -1 " + Num(DOCTRINE_HQ_ID),
    "WAITFORTIME " + Num(DOCTRINE_ROUND_TICKS),
    "GOTO PRODUCE",
    "END",
};

// The sentry's beat about the enemy base.
const std::vector<std::string> kSentry = {
    "; Second mission: the enemy sentry's beat",
    "MAKE_PATROL_PATH 2 820 640",
    "MAKE_PATROL_PATH 2 940 660",
    "MAKE_PATROL_PATH 2 860 760",
    "ADD_UNIT_TO_PATROL -2",
    "END",
};

// The player's staff mark what each phase is about: the ford, the road, the
// factory.
const std::vector<std::string> kStaff = {
    "; Second mission: the staff follow the phase plan",
    "ARROWMARKER 520 560",
    "! RECON",
    "IF COUNT_EQUAL 2 0 PHASE THEN GOTO HOLD",
    "WAITFORTIME 20",
    "GOTO RECON",
    "! HOLD",
    "ARROWMARKER 420 720",
    "! HOLDING",
    "IF COUNT_EQUAL 3 0 PHASE THEN GOTO STRIKE",
    "WAITFORTIME 20",
    "GOTO HOLDING",
    "! STRIKE",
    "ARROWMARKER " + Num(DOCTRINE_FACTORY_X) + " " + Num(DOCTRINE_FACTORY_Y),
    "END",
};

std::string Area(const int32_t (&a)[4]) {
  return Num(a[0]) + " " + Num(a[1]) + " " + Num(a[2]) + " " + Num(a[3]);
}

}  // namespace

MissionFile DoctrineMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission 2: a doctrine mission in three phases",
      "MENUPAGE gamesel\\brief02.swt",
      "MISSION_DESC Phase Line",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
  };
  sample_parts::AddCammoTextures(&m.header);
  // The first resource is a throwaway (index 0 also means none); the effects
  // and the build list come before the types that name them, the package
  // after its members.
  m.blocks.push_back(sample_parts::PlaceholderType());
  sample_parts::AddEffectTrails(&m);
  m.blocks.push_back({"BUILD_LIST", "ILA_Builds", "",
                      {"BUILDRESOURCE ILA_Tank SPAWNED 200",
                       "BUILDRESOURCE ILA_Strike SPAWNED 300"}});
  m.blocks.push_back({"BUILD_LIST", "ILA_Works", "", {"BUILDRESOURCE ILA_Bunker BUILD 150"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Tank_Shell", "ANY_SIDE",
                      {"2DFILE " + Art("Shell", ".tga"), "TYPE PROJECTILE", "SPEED 4.0", "LIGHT 255 200 120 24 0 3",
                       "ORDINANCE GrndBomb 1 0 10 24 0 0"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "MG_Bullet", "ANY_SIDE",
                      {"2DFILE " + Art("Bullet", ".tga"), "TYPE SMALLBULLET", "SPEED 9.0", "ORDINANCE Frag2 1 0 9 8 0 0"}});
  // The player's tanks hit harder; the enemy has more of them. Tanks see
  // 300, less than their guns reach: guards go after what comes near.
  const std::vector<std::string> tank = {"SPEED 1.5", "VISUAL_RANGE 300", "ARMOR 0", "ORDINANCE MG_Bullet 1 8 9 240 0 4",
                                         "FRAGFLAGS 3", "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck"};
  std::vector<std::string> ours = tank, theirs = tank;
  ours.push_back("ORDINANCE Tank_Shell 1 45 10 360 2 0");
  theirs.push_back("ORDINANCE Tank_Shell 1 30 10 360 2 0");
  m.blocks.push_back(ModelType("US_Tank", "LAND", "tank", 0, ours));
  m.blocks.push_back(ModelType("ILA_Tank", "LAND", "tank", 1, theirs));
  m.blocks.push_back(ModelType("US_Scout", "LAND", "jeep", 0,
                          {"SPEED 3.0", "VISUAL_RANGE 520", "ARMOR 2", "ORDINANCE MG_Bullet 3 6 9 260 1 0"}));
  m.blocks.push_back(ModelType("ILA_Jeep", "LAND", "jeep", 1, {"SPEED 3.0", "ARMOR 2", "ORDINANCE MG_Bullet 3 6 9 260 1 0"}));
  m.blocks.push_back(ModelType("US_Command_Post", "BUILDING", "headquarters", 0, {"ARMOR 0", "SHIELD 40 2"}));
  m.blocks.push_back(ModelType("ILA_Command_Post", "BUILDING", "headquarters", 1, {"ARMOR 0", "SHIELD 40 2"}));
  // The bunker the engineer truck builds: the site raises one part, the
  // bunker itself, which fires on what comes near. A site without a part
  // would end as soon as it is raised and leave nothing behind.
  m.blocks.push_back(ModelType("ILA_Bunker_Post", "BUILDING", "wall", 1,
                               {"ARMOR 0", "SHIELD 20 1", "VISUAL_RANGE 240", "ORDINANCE MG_Bullet 1 8 9 240 0 4"}));
  m.blocks.push_back(ModelType("ILA_Bunker", "BUILDING", "wall", 1,
                               {"ARMOR 0", "SHIELD 20 1", "VISUAL_RANGE 60", "LINKTO ILA_Bunker_Post 0 0 0"}));
  m.blocks.push_back(ModelType("ILA_Engineer_Truck", "LAND", "truck", 1,
                          {"SPEED 1.5", "ARMOR 2", "PRIMARY_COMMAND BUILD", "BUILDING_LIST ILA_Works"}));
  m.blocks.push_back(ModelType("ILA_Factory", "BUILDING", "depot", 1,
                          {"ARMOR 0", "SHIELD 40 2", "BUILDING_LIST ILA_Builds", "ICON " + Art("Depot", ".tga")}));
  // Where the enemy's ordered land units come in: a delivery point marker.
  m.blocks.push_back({"UNIQUE_RESOURCE", "ILA_Landing_Zone", "ANY_SIDE",
                      {"2DFILE " + Art("Placeholder", ".tga"), "TYPE GENERIC", "ARMOR 81"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", "ILA_Strike", "LAND",
                      {"TERRAIN LAND", "DESC \"A tank and\\ntwo jeeps\"", "SHORTNAME \"Strike\"",
                       "ENTRY ILA_Tank 1 PRIMARY GROUND ATTACK", "ENTRY ILA_Jeep 2 SUBORDINATE GROUND ATTACK"}});
  return m;
}

std::vector<std::string> DoctrineTriggerLines() {
  const std::string ford = Area(DOCTRINE_FORD), base = Area(DOCTRINE_ENEMY_BASE);
  return {
      "; Second mission: three phases, each with its tasks",
      "GAME_STARTPOS 240 260 0",
      "INITIAL_PHASE 1",
      "LAST_PHASE 3",
      FormatQuotedLine("PHASE_NAME", "1", "Reconnoitre"),
      FormatQuotedLine("PHASE_TXT", "1", "Drive the scout south to the ford and watch the enemy base."),
      FormatQuotedLine("PHASE_NAME", "2", "Hold the road"),
      FormatQuotedLine("PHASE_TXT", "2", "Hold the command post until the enemy's first attack is spent."),
      FormatQuotedLine("PHASE_NAME", "3", "Strike"),
      FormatQuotedLine("PHASE_TXT", "3", "Cross to the enemy base and destroy its factory."),
      "START_CLOCK " + Num(DOCTRINE_CLOCK),
      FormatQuotedLine("START_POPUP", "", "Follow the phase plan:\nscout the ford, hold the road,\nthen strike."),
      "OBJECTIVETEXT",
      "Phase 1: drive the scout to the ford, south of the base.\\nPhase 2: hold the command post until its hold time is over.\\n"
      "Phase 3: destroy the enemy factory in the south-east.\\nDo it before the clock runs out; keep the command post.",
      "OBJECTIVETEXTEND",
      "WIN_TRIGGER DESTROYED " + Num(DOCTRINE_FACTORY_ID) + " 0 0 0 0 0 0 0 0",
      "LOSE_TRIGGER DESTROYED " + Num(DOCTRINE_HQ_ID) + " 0 0 0 0 0 0 0 0",
      // Or when the clock runs out first.
      "LOSE_TRIGGER MAINCLOCKAT 0 0 0 0 0 0 0 0 1",
      // Phase 1: the scout at the ford, and time to watch.
      "DOCTRINE_TRIGGER UNITS_IN_AREA " + ford + " " + Num(DOCTRINE_SCOUT_ID) + " 0 0 0 1",
      "DOCTRINE_TRIGGER TIMER 300 0 0 0 0 0 0 0 1",
      // Phase 2: hold out to frame 1600.
      "DOCTRINE_TRIGGER TIMER 1600 0 0 0 0 0 0 0 2",
      // A question of no phase, when the scout first sees the road from the
      // ford: a popup waits for the player, so none comes before he acts.
      FormatQuotedLine("DOCTRINE_MESSAGE", "WIN", "Enemy armour is gathering by the road.\nShall the guns fire a warning salvo?"),
      FormatQuotedLine("DOCTRINE_MESSAGE", "YESNO", "YESNO"),
      FormatQuotedLine("DOCTRINE_MESSAGE", "YESSTR", "The salvo is fired.\nThe enemy knows we are here."),
      FormatQuotedLine("DOCTRINE_MESSAGE", "NOSTR", "The guns hold their fire.\nSurprise stays with us."),
      "DOCTRINE_TRIGGER UNITS_IN_AREA " + ford + " " + Num(DOCTRINE_SCOUT_ID) + " 0 0 0 0",
      // Phase 3's message: our tanks in the enemy base. Before phase 3 it is
      // the phase-plan warning.
      FormatQuotedLine("DOCTRINE_MESSAGE", "WIN", "Our tanks are in the enemy base."),
      "DOCTRINE_TRIGGER UNITS_IN_AREA " + base + " " + Num(DOCTRINE_TANK_A_ID) + " " + Num(DOCTRINE_TANK_B_ID) + " 0 0 3",
      // Phase 3: the factory destroyed.
      "DOCTRINE_TRIGGER DESTROYED " + Num(DOCTRINE_FACTORY_ID) + " 0 0 0 0 0 0 0 3",
  };
}

std::vector<std::vector<std::string>> DoctrineScripts() { return {kCommander, kSentry, kStaff}; }

bool WriteSampleDoctrineMission(const std::string& root, std::string* error) {
  const std::string path = MissionFilePath(root, 1);
  if (!WriteMissionFile(path, DoctrineMissionFile(), error) ||
      !AppendMissionText(path, "; The mission's objects\r\n" + FormatLodgmentLines(Lodgments()), error) ||
      !WriteTriggerFile(root + "/data/missions/miss01.trg", DoctrineTriggerLines(), error))
    return false;
  const std::vector<std::vector<std::string>> scripts = DoctrineScripts();
  for (size_t k = 0; k < scripts.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "VADA%04d.kws", static_cast<int>(k + 1));
    if (!WriteVadaScript(root + "/data/SBMS/LEVEL01/" + name, scripts[k], error)) return false;
  }
  return true;
}
