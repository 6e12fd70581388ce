/*
 * Formats the keyword lines of mission blocks and writes the sprite and icon files that some of
 * those lines point at. The block builders only join strings and open no file, so the ICON path
 * ModelType writes leads to a picture only where WriteSoldierArt has made one under the same model
 * name. Placed fills in an object that stands on the map, and OnGuard turns such an object into a
 * guard.
 */
#include "sample_mission_parts.h"

#include "art/art_canvas.h"
#include "art/soldier_art.h"
#include "art/unit_icon_art.h"

namespace sample_parts {

std::string Art(const char* name, const char* extension) {
  return std::string("data\\missions\\art\\") + name + extension;
}

std::string Num(int32_t v) { return std::to_string(v); }

MissionBlock Trail(const char* name) { return {"TRAIL_RESOURCE", name, "", {"2DANIM " + Art(name, ".spt")}}; }

// The player's riflemen wear the colour of its team pattern (cammo0).
constexpr uint16_t kPlayerTeam = ArtRgb(96, 140, 248);
const char* const kSoldierSets = "rifle";
const char* const kSoldierIcon = "Rifleman.tga";
// The sample models a mission type may be drawn with; each gets its icon.
const char* const kSampleModels[] = {"jeep", "gunboat", "fighter", "chopper", "truck", "wall", "depot",
                                     "headquarters", "tank", "radar"};

std::vector<std::string> SoldierLines() { return SoldierResourceLines("data\\missions\\art\\", kSoldierSets, kSoldierIcon); }

MissionBlock SoldierType(const char* name, const char* type, std::vector<std::string> extra) {
  MissionBlock b{"UNIQUE_RESOURCE", name, "ANY_SIDE", SoldierLines()};
  b.lines.push_back(std::string("TYPE ") + type);
  b.lines.insert(b.lines.end(), extra.begin(), extra.end());
  return b;
}

std::string ModelIconLine(const char* model) { return "ICON " + Art((std::string("icon_") + model).c_str(), ".tga"); }

bool WriteSoldierArt(const std::string& art, std::string* error) {
  if (!WriteSoldierSprites(art, kSoldierSets, kPlayerTeam, error) || !WriteUnitIcon(art + kSoldierIcon, "soldier", error))
    return false;
  // Stops at the first failure and leaves the files already written in place. A model newly used
  // with ModelType needs its name in this list too, or its ICON line names a picture this loop
  // does not write. The tank's turret has no entry because it is drawn as the tank's child.
  for (const char* model : kSampleModels)
    if (!WriteUnitIcon(art + "icon_" + model + ".tga", model, error)) return false;
  return true;
}

void AddCammoTextures(std::vector<std::string>* header) {
  for (int32_t k = 0; k < 4; ++k)
    header->push_back("CAMMOTEXTURE data\\models\\cammo" + Num(k) + ".tga data\\models\\nocompanion.tga " + Num(k));
}

MissionBlock PlaceholderType() {
  return {"UNIQUE_RESOURCE", "Placeholder", "", {"2DFILE " + Art("Placeholder", ".tga"), "TYPE GENERIC"}};
}

void AddEffectTrails(MissionFile* m) {
  for (const char* t : {"GrndBomb", "Bomb", "Frag2", "SmokePuf", "Fire", "Crater", "TankWreck", RUBBLE}) m->blocks.push_back(Trail(t));
}

const char* const RUBBLE = "Rubble";

std::vector<std::string> RuinLines() { return {"FRAGFLAGS 1", std::string("DAMAGELINK ") + RUBBLE}; }

namespace {

// Matches by prefix, so a keyword is found with its value attached: "FRAGFLAGS" finds "FRAGFLAGS
// 5". A longer keyword that begins the same way would match as well.
bool Names(const std::vector<std::string>& lines, const std::string& word) {
  for (const std::string& l : lines)
    if (l.compare(0, word.size(), word) == 0) return true;
  return false;
}

}  // namespace

MissionBlock ModelType(const char* name, const char* type, const char* model, int32_t cammo,
                       std::vector<std::string> extra, const char* scale) {
  MissionBlock b{"UNIQUE_RESOURCE", name, "ANY_SIDE", {}};
  b.lines.push_back("MODELCAMMOTEXTURE " + Num(cammo));
  b.lines.push_back(std::string("3DFILE data\\models\\") + model + ".BSE " + scale + " 0 1 1.0 1.0 1.0 512 400 640 0");
  if (std::string(model) == "tank") b.lines.push_back(std::string("3DCHILD data\\models\\tankturret.BSE ") + scale);
  b.lines.push_back(ModelIconLine(model));
  b.lines.push_back(std::string("TYPE ") + type);
  b.lines.insert(b.lines.end(), extra.begin(), extra.end());
  const std::string t = type;
  // A DAMAGELINK among the extra lines switches off both ruin lines. Otherwise each ruin line is
  // added unless its keyword, the text before the first space, is already there: extra {"FRAGFLAGS
  // 5"} keeps its own flags and gains only "DAMAGELINK Rubble".
  if ((t == "BUILDING" || t == "LANDBASE") && !Names(extra, "DAMAGELINK"))
    for (const std::string& l : RuinLines())
      if (!Names(extra, l.substr(0, l.find(' ')))) b.lines.push_back(l);
  return b;
}

MissionLodgment Placed(const char* resource, int32_t x, int32_t y, int32_t side, uint32_t id) {
  MissionLodgment o;
  o.resource = resource;
  o.x = x;
  o.y = y;
  o.extra = true;
  o.side = side;
  o.uniqueId = id;
  return o;
}

// Works on its own copy and sets only the order fields, so the place, side and id given by Placed
// carry through.
MissionLodgment OnGuard(MissionLodgment o) {
  o.cogs = true;
  o.cogsValues[3] = 1;
  o.cogsValues[6] = SAMPLE_GUARD_STANDING;
  o.behaviour = SAMPLE_GUARD_STANDING - 1;
  return o;
}

}  // namespace sample_parts
