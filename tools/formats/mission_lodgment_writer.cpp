#include "mission_lodgment_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "sample/sample_mission_parts.h"

namespace fs = std::filesystem;

namespace {

using sample_parts::Placed;

void AppendNumbers(std::string& line, const int32_t* values, int32_t count) {
  for (int32_t k = 0; k < count; ++k) line.append(" ").append(std::to_string(values[k]));
}

std::string LodgeLine(const MissionLodgment& o) {
  std::string line = "LODGE " + o.resource;
  const int32_t v[8] = {o.value, o.x, o.y, o.altitude, o.heading, o.behaviour, o.lodgmentData, o.selectable};
  AppendNumbers(line, v, 8);
  if (!o.name.empty()) line += " \"" + o.name + "\"";
  return line;
}

std::string ExtraLine(const MissionLodgment& o) {
  std::string line = "EXTRA";
  const int32_t v[6] = {o.packageRole, o.side, static_cast<int32_t>(o.uniqueId), o.triggerKind, o.script,
                        o.creationTag};
  AppendNumbers(line, v, 6);
  return line + " " + o.particle;
}

std::string ParentLine(const MissionLodgment& o) {
  std::string line = "PARENT";
  const int32_t v[4] = {static_cast<int32_t>(o.carrierId), o.destinationX, o.destinationY, o.onDeck};
  AppendNumbers(line, v, 4);
  return line;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SampleResource {
  const char* name;
  const char* type;
  int32_t armor;
  std::vector<std::string> extra;
  const char* model;  // data\models\<model>.BSE, or null for the plain picture
  int32_t cammo;      // the team pattern the model is painted with
};

// The buildings fall in a blast (FRAGFLAGS 1) and leave their rubble, the
// death object of the first mission's effects.
const SampleResource kSampleResources[] = {
    {"Start_Marker", "GENERIC", 128, {}, nullptr, 0},
    {"US_Headquarters", "BUILDING", 0, {"SHIELD 40 2", "FRAGFLAGS 1", "DAMAGELINK Rubble"}, "headquarters", 0},
    {"ILA_Headquarters", "BUILDING", 0, {"SHIELD 40 2", "FRAGFLAGS 1", "DAMAGELINK Rubble"}, "headquarters", 1},
    // The shots the units fire (ORDINANCE name, capability bits 1 ground 2 air,
    // damage, sound cue 9 gunfire / 10 tank gun / 37 missile, range, cost, slot).
    // A shot's own ORDINANCE names the explosion it leaves and its blast radius.
    {"Tank_Shell", "PROJECTILE", 0, {"SPEED 4.0", "LIGHT 255 200 120 24 0 3", "ORDINANCE GrndBomb 1 0 10 24 0 0"}, nullptr, 0},
    {"MG_Bullet", "SMALLBULLET", 0, {"SPEED 9.0", "ORDINANCE Frag2 1 0 9 8 0 0"}, nullptr, 0},
    {"AT_Missile", "GUIDEDMISSILE", 0, {"SPEED 3.0", "LIGHT 255 160 64 20 0 1", "ORDINANCE Bomb 1 0 37 32 0 0"}, nullptr, 0},
    // The tanks see across the river (VISUAL_RANGE), burn at their first
    // damage stage and leave a wreck at the second.
    {"US_Tank", "LAND", 0,
     {"SPEED 1.5", "OCEAN 0.0", "HARD_DIRT 1.0", "VISUAL_RANGE 480", "ORDINANCE Tank_Shell 1 30 10 360 2 0",
      "ORDINANCE MG_Bullet 1 8 9 240 0 4", "FRAGFLAGS 3", "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE",
      "DAMAGELINK TankWreck"},
     "tank", 0},
    {"ILA_Tank", "LAND", 0,
     {"SPEED 1.5", "VISUAL_RANGE 480", "ORDINANCE Tank_Shell 1 30 10 360 2 0", "ORDINANCE MG_Bullet 1 8 9 240 0 4",
      "FRAGFLAGS 3", "FIREDAMAGE 0 Fire 10 -8 -10 8 NONE", "DAMAGELINK TankWreck"},
     "tank", 1},
    {"US_Infantry", "LAND", 1, {"SPEED 0.5", "ORDINANCE MG_Bullet 3 6 9 200 0 0"}, nullptr, 0},
    {"US_Transport", "TRANSPORT", 0, {"SPEED 2.0"}, "truck", 0},
    {"US_Harbour", "BUILDING", 0, {"BUILD_TERRAIN SHORESIDETERRAIN", "FRAGFLAGS 1", "DAMAGELINK Rubble"}, "depot", 0},
    {"Dummy", "GENERIC", 0, {}, nullptr, 0},
    // One of each unit class the unit rules tell apart (see SampleClassUnits).
    {"US_Jeep", "LAND", 2, {"SPEED 3.0", "ORDINANCE MG_Bullet 3 6 9 260 1 0", "SHOTCOUNT 3 3 3 3 3"}, "jeep", 0},
    {"US_APC", "LAND", 3, {"SPEED 1.2"}, "truck", 0},
    {"US_Hovercraft", "LAND", 45, {"SPEED 3.0", "OCEAN 1.0", "RIVER 1.0"}, "jeep", 0},
    {"US_Patrol_Boat", "SEA", 4, {"SPEED 4.0", "ORDINANCE MG_Bullet 3 6 9 260 1 0"}, "gunboat", 0},
    {"US_Destroyer", "SEA", 5, {"SPEED 2.0", "ORDINANCE Tank_Shell 3 40 10 600 5 0"}, "gunboat", 0},
    {"US_Submarine", "SEA", 6, {"SPEED 2.0"}, "gunboat", 0},
    {"US_Helicopter", "AIR", 7, {"SPEED 5.0", "AIR_AMMO 4", "ORDINANCE AT_Missile 3 40 37 500 10 0"}, "chopper", 0},
    {"US_Fighter", "AIR", 8, {"SPEED 9.0", "AIR_AMMO 2", "ORDINANCE AT_Missile 3 35 37 600 10 0"}, "fighter", 0},
    {"US_Barracks", "BUILDING", 0, {"SHIELD 20 1", "FRAGFLAGS 1", "DAMAGELINK Rubble"}, "depot", 0},
    {"US_Supply_Truck", "SUPPLY", 9, {"SPEED 2.0"}, "truck", 0},
    // A radar station whose dish turns: ARMOR 98 loops its animation row,
    // nine keyframes (the model's own), six ticks a frame.
    {"US_Radar", "BUILDING", 98, {"3DSFRAMES data\\models\\radar.BSE 9 0 0", "ACTION 0 1 8 0 5", "FRAGFLAGS 1", "DAMAGELINK Rubble"}, "radar", 0},
};

// Ids 501.. in this order; land units on the western plain, boats in the
// sea east of the coast (x 1024 on), the aircraft parked on the ground.
struct SampleClassUnit {
  const char* resource;
  int32_t x, y, behaviour;
};
const SampleClassUnit kSampleClassUnits[] = {
    {"US_Infantry", 120, 640, 0},    {"US_Jeep", 160, 640, 0},        {"US_APC", 200, 660, 0},
    {"US_Hovercraft", 240, 640, 0},  {"US_Patrol_Boat", 1100, 200, 0}, {"US_Destroyer", 1160, 300, 0},
    {"US_Submarine", 1220, 400, 0},  {"US_Helicopter", 100, 420, 2},   {"US_Fighter", 160, 420, 1},
    {"US_Barracks", 560, 640, 0},    {"US_Supply_Truck", 300, 640, 0},
};

}  // namespace

std::string FormatLodgmentLines(const std::vector<MissionLodgment>& objects) {
  std::string text;
  for (const MissionLodgment& o : objects) {
    text += LodgeLine(o) + "\r\n";
    if (o.cogs) {
      std::string line = "COGS";
      AppendNumbers(line, o.cogsValues, 8);
      text += line + "\r\n";
    }
    if (o.extra) text += ExtraLine(o) + "\r\n";
    if (o.parent) text += ParentLine(o) + "\r\n";
  }
  return text;
}

bool AppendMissionText(const std::string& path, const std::string& text, std::string* error) {
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

namespace {

// The first mission's pictures of what is drawn without a model: the shot
// types as a glowing shell, bullet or missile; other types keep the plain
// border picture (infantry walk as a figure, below).
std::string PictureWithoutModel(const std::string& type) {
  const char* art = nullptr;
  if (type == "PROJECTILE") art = "Shell";
  else if (type == "SMALLBULLET") art = "Bullet";
  else if (type == "GUIDEDMISSILE") art = "Missile";
  return art ? std::string("data\\missions\\art\\") + art + ".tga" : std::string("data\\tgas\\border.tga");
}

bool IsRifleman(const std::string& name) {
  return name.find("Infantry") != std::string::npos || name.find("Rifles") != std::string::npos;
}

}  // namespace

std::string FormatSimpleResourceBlock(const std::string& name, const std::string& type, int32_t armor,
                                      const std::vector<std::string>& extraLines, const char* model,
                                      int32_t cammo) {
  std::string text = "UNIQUE_RESOURCE " + name + " ANY_SIDE\r\n";
  if (model == nullptr && IsRifleman(name)) {
    for (const std::string& line : sample_parts::SoldierLines()) text += line + "\r\n";
  } else if (model == nullptr) {
    text += "2DFILE " + PictureWithoutModel(type) + "\r\n";
  } else {
    // Painted with the side's team pattern, lit by face, casting shadow image 0;
    // a tank's turret is a child model at the same origin.
    text += "MODELCAMMOTEXTURE " + std::to_string(cammo) + "\r\n";
    text += std::string("3DFILE data\\models\\") + model + ".BSE 2.0 0 1 1.0 1.0 1.0 512 400 640 0\r\n";
    if (std::string(model) == "tank") text += "3DCHILD data\\models\\tankturret.BSE 2.0\r\n";
    text += sample_parts::ModelIconLine(model) + "\r\n";
  }
  text += "TYPE " + type + "\r\n";
  text += "ARMOR " + std::to_string(armor) + "\r\n";
  for (const std::string& line : extraLines) text += line + "\r\n";
  return text + "END_RESOURCE\r\n";
}

std::vector<MissionLodgment> SampleMissionLodgments() {
  std::vector<MissionLodgment> v;
  v.push_back(Placed("Start_Marker", 200, 600, 3, 11));
  v.push_back(Placed("Start_Marker", 850, 300, 3, 12));
  // The player's tanks guard where their orders leave them: their standing
  // behaviour (COGS seventh value, behaviour + 1) is Wait And Defend.
  const int32_t guardCogs[8] = {0, 0, 0, 1, 0, 0, 15, 0};
  MissionLodgment alpha = Placed("US_Tank", 300, 500, 1, 101);
  alpha.name = "Alpha";
  alpha.triggerKind = 3;  // runs the headquarters script from the start
  alpha.script = 1;
  MissionLodgment bravo = Placed("US_Tank", 340, 520, 1, 102);
  for (MissionLodgment* t : {&alpha, &bravo}) {
    t->cogs = true;
    for (int32_t k = 0; k < 8; ++k) t->cogsValues[k] = guardCogs[k];
    t->behaviour = SAMPLE_GUARD_STANDING - 1;  // and from the start
  }
  v.push_back(alpha);
  v.push_back(bravo);
  // Named before its carrier: boarding waits for the whole file.
  MissionLodgment rider = Placed("US_Infantry", 280, 540, 1, 302);
  rider.parent = true;
  rider.carrierId = 301;
  v.push_back(rider);
  v.push_back(Placed("US_Transport", 260, 560, 1, 301));
  // The target group of the win trigger.
  v.push_back(Placed("ILA_Tank", 800, 200, 2, 201));
  MissionLodgment second = Placed("ILA_Tank", 840, 220, 2, 202);
  second.cogs = true;
  const int32_t cogs[8] = {0, 0, 5, 2, 0, 0, 0, 0};
  for (int32_t k = 0; k < 8; ++k) second.cogsValues[k] = cogs[k];
  v.push_back(second);
  MissionLodgment harbour = Placed("US_Harbour", 960, 400, 1, 401);
  harbour.heading = 1034;
  v.push_back(harbour);
  uint32_t id = SAMPLE_CLASS_FIRST_ID;
  for (const SampleClassUnit& u : kSampleClassUnits) {
    MissionLodgment o = Placed(u.resource, u.x, u.y, 1, id++);
    o.behaviour = u.behaviour;  // 1 plane, 2 helicopter: their home behaviour
    v.push_back(o);
  }
  // South of the river: an enemy tank on patrol (its script puts it on its
  // route at the start) and one guarding the ford by the depot (its standing
  // behaviour, COGS seventh value, is Wait And Defend + 1).
  MissionLodgment patrol = Placed("ILA_Tank", 760, 780, 2, SAMPLE_PATROL_ID);
  patrol.name = "Patrol";
  patrol.triggerKind = 3;
  patrol.script = SAMPLE_PATROL_SCRIPT;
  // It starts by running its script, which orders it onto the route.
  patrol.behaviour = SAMPLE_PATROL_BEHAVIOUR;
  v.push_back(patrol);
  MissionLodgment guard = Placed("ILA_Tank", 700, 560, 2, SAMPLE_GUARD_ID);
  guard.name = "Guard";
  guard.cogs = true;
  guard.cogsValues[6] = SAMPLE_GUARD_STANDING;
  guard.behaviour = SAMPLE_GUARD_STANDING - 1;  // on guard from the start
  v.push_back(guard);
  // Last, so that every other object keeps its slot.
  v.push_back(Placed("US_Radar", SAMPLE_RADAR_X, SAMPLE_RADAR_Y, 1, SAMPLE_RADAR_ID));
  return v;
}

bool WriteSampleMissionLodgments(const std::string& root, std::string* error) {
  std::string path = root + "/data/missions/miss00.mis";
  std::string existing = ReadText(path);
  std::string text;
  if (existing.empty()) text += "; First mission\r\nPROJECT data\\maps\\sample.prj\r\n";
  for (const SampleResource& r : kSampleResources) {
    std::string header = "_RESOURCE " + std::string(r.name) + " ";
    if (existing.find(header) == std::string::npos) text += FormatSimpleResourceBlock(r.name, r.type, r.armor, r.extra, r.model, r.cammo);
  }
  text += "; The mission's objects\r\n" + FormatLodgmentLines(SampleMissionLodgments());
  return AppendMissionText(path, text, error);
}
