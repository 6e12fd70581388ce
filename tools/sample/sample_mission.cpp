// The first mission of the sample data set: one resource of every unit type
// the game uses, a trail puff, the effects of a fight, a package and a
// factory's build list.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_canvas.h"
#include "art/effect_art.h"
#include "art/unit_icon_art.h"
#include "formats/image_writers.h"
#include "formats/mission_writer.h"
#include "formats/sound_writers.h"
#include "formats/sprite_writers.h"
#include "sample/sample_mission_parts.h"

namespace {

struct SampleUnit {
  const char* name;
  const char* type;
  uint16_t colour;     // of its picture when it has no model
  const char* model;   // its sample model under data\models, or none (a picture)
};

// The first resource is a throwaway: index 0 also means "none".
const SampleUnit kUnits[] = {
    {"Placeholder", "GENERIC", 0x0000, nullptr},
    {"Jeep", "LAND", 0x03E0, "jeep"},
    {"Gunboat", "SEA", 0x001F, "gunboat"},
    {"Fighter", "AIR", 0x7FE0, "fighter"},
    {"Commando", "SPECOPS", 0x4210, nullptr},
    {"Depot", "BUILDING", 0x6318, "depot"},
    {"Shell", "PROJECTILE", 0x7C00, nullptr},
    {"Bridge", "BRIDGE", 0x2108, nullptr},
    {"Missile", "GUIDEDMISSILE", 0x7C1F, nullptr},
    {"Chopper", "TRANSPORT", 0x3DEF, "chopper"},
    {"Truck", "SUPPLY", 0x5294, "truck"},
    {"Wall", "BARRIER", 0x1084, "wall"},
    {"Bullet", "SMALLBULLET", 0x7FFF, nullptr},
    {"Headquarters", "LANDBASE", 0x4A52, "headquarters"},
    {"Fence", "LANDBARRIER", 0x0C63, nullptr},
    {"Tank", "LAND", 0x2A06, "tank"},
};

std::string ArtPath(const std::string& name, const char* extension) {
  return "data\\missions\\art\\" + name + extension;
}

// The effects a fight leaves: explosions, debris, smoke, fire, craters,
// splashes, the tank's wreck, a building's rubble and a sunk ship's slick, each drawn as what it is; sizes in pixels
// (blasts and smoke grow over their frames, marks stay).
struct SampleEffect {
  const char* name;
  EffectLook look;
  uint32_t firstSize;
  uint32_t grow;
  int32_t frames;
  int32_t moveSound;  // a sound cue, 0 none
};

const SampleEffect kEffects[] = {
    {"GrndBomb", EffectLook::BLAST, 8, 4, 6, 0},
    {"Bomb", EffectLook::BLAST, 8, 4, 6, 0},
    {"Frag2", EffectLook::DEBRIS, 6, 1, 4, 0},
    {"SmokePuf", EffectLook::SMOKE, 8, 2, 4, 0},
    {"BigBillow", EffectLook::BILLOW, 14, 3, 6, 0},
    {"Fire", EffectLook::FIRE, 10, 0, 4, 0},
    {"Crater", EffectLook::CRATER, 12, 0, 1, 8},
    {"Splash", EffectLook::SPLASH, 8, 2, 4, 39},
    {"MediumSplash", EffectLook::SPLASH, 12, 3, 4, 39},
    {"LargeSplash", EffectLook::SPLASH, 16, 4, 4, 39},
    {"TankWreck", EffectLook::WRECK, 34, 0, 1, 0},
    {"Rubble", EffectLook::RUBBLE, 64, 0, 1, 0},
    {"ShipSlick", EffectLook::SLICK, 40, 0, 1, 0},
};

std::vector<uint8_t> EffectAnimation(const SampleEffect& e) {
  return MakeSpriteAnimation(EffectFrames(e.look, e.firstSize, e.grow, e.frames), SpriteStorage::Paletted);
}

// A soldier seen from above, 8 x 10: helmet, shoulders in the unit's colour,
// a rifle along the right arm.
std::vector<uint16_t> SoldierPicture(uint16_t colour) {
  Canvas c(8, 10, ART_KEY);
  c.Fill(2, 3, 4, 5, colour);
  c.Fill(1, 4, 6, 2, ArtShade(colour, -3));
  c.Disc(4, 2, 1, ArtRgb(60, 70, 40));
  c.Fill(6, 1, 1, 6, ArtRgb(40, 30, 20));
  c.Fill(2, 8, 1, 2, ArtRgb(40, 40, 30));
  c.Fill(5, 8, 1, 2, ArtRgb(40, 40, 30));
  c.px[0] = ART_KEY;
  return c.px;
}

bool WriteUnitPicture(const std::string& art, const SampleUnit& u, std::string* error) {
  const std::string type = u.type;
  if (type == "PROJECTILE" || type == "GUIDEDMISSILE" || type == "SMALLBULLET") {
    const int32_t w = type == "SMALLBULLET" ? 4 : 6;
    const uint16_t glow = type == "SMALLBULLET" ? ArtRgb(255, 230, 90) : ArtRgb(255, 150, 40);
    return WriteFileBytes(art + u.name + ".tga", MakeTarga16(w, w, ProjectilePicture(w, glow), true), error);
  }
  // A unit drawn as a model uses its picture only as its production icon and portrait.
  if (u.model != nullptr) return WriteUnitIcon(art + u.name + ".tga", u.model, error);
  if (type == "SPECOPS") return WriteFileBytes(art + u.name + ".tga", MakeTarga16(8, 10, SoldierPicture(u.colour), true), error);
  return WriteFileBytes(art + u.name + ".tga", MakeTarga16(2, 2, std::vector<uint16_t>(4, u.colour), true), error);
}

MissionBlock EffectBlock(const SampleEffect& e) {
  MissionBlock b{"TRAIL_RESOURCE", e.name, "", {"2DANIM " + ArtPath(e.name, ".spt")}};
  if (e.moveSound != 0) b.lines.push_back("MOVESOUND " + std::to_string(e.moveSound));
  return b;
}

MissionBlock UnitBlock(const SampleUnit& u) {
  MissionBlock b{"UNIQUE_RESOURCE", u.name, "", {}};
  if (u.model != nullptr) {
    // Painted with team pattern 0, lit by face, casting shadow image 0.
    b.lines.push_back("MODELCAMMOTEXTURE 0");
    b.lines.push_back(std::string("3DFILE data\\models\\") + u.model + ".BSE 2.0 0 1 1.0 1.0 1.0 512 400 640 0");
    b.lines.push_back("ICON " + ArtPath(u.name, ".tga"));
  } else {
    b.lines.push_back("2DFILE " + ArtPath(u.name, ".tga"));
  }
  b.lines.push_back(std::string("TYPE ") + u.type);
  b.lines.push_back(std::string("DESC A_sample_") + u.name);
  b.lines.push_back("SPEED 2.5");
  b.lines.push_back("ARMOR 3");
  b.lines.push_back("VISUAL_RANGE 256");
  return b;
}

}  // namespace

MissionFile SampleMissionFile() {
  MissionFile m;
  m.header = {
      "; Sample mission: every unit type once",
      "MENUPAGE gamesel\\brief01.swt",
      "MISSION_DESC The first sample mission",
      "PROJECT data\\maps\\sample.prj",
      "NIGHTMISSION 0",
      "TILESET 1",
      "COMMANDSOUNDEFX " + ArtPath("select", ".vag") + " LAND UNITSELECT",
      // The four team patterns; no companion images.
      "CAMMOTEXTURE data\\models\\cammo0.tga data\\models\\nocompanion.tga 0",
      "CAMMOTEXTURE data\\models\\cammo1.tga data\\models\\nocompanion.tga 1",
      "CAMMOTEXTURE data\\models\\cammo2.tga data\\models\\nocompanion.tga 2",
      "CAMMOTEXTURE data\\models\\cammo3.tga data\\models\\nocompanion.tga 3",
  };
  // Names are looked up as they are read: the trail and the build list come
  // before the units that name them (after the throwaway first resource).
  std::vector<MissionBlock> units;
  for (const SampleUnit& u : kUnits) units.push_back(UnitBlock(u));
  units[1].lines.push_back("ORDINANCE Bullet 10 4 0 128 50 0");
  units[1].lines.push_back("GROUNDTRAIL Dust Dust 4");
  units[5].lines.push_back("BUILDING_LIST DepotList");
  // The tank's turret turns on its own: a child model at the same origin.
  units.back().lines.push_back("3DCHILD data\\models\\tankturret.BSE 2.0");
  // Blasts and burns: the jeep throws debris, the tank burns at its first
  // stage (fires beside it) and leaves its wreck at the second; the shell
  // leaves craters.
  units[1].lines.push_back("FRAGFLAGS 1");
  // A destroyed jeep bursts into a fountain of fire (data\maps\Particle.sct):
  // burning embers trailing smoke, a column of smoke, splashes on water.
  units[1].lines.push_back("DAMAGELINK FireFountain");
  units[6].lines.push_back("FRAGFLAGS 4");
  // The depot and the headquarters fall in a blast and leave their rubble.
  for (size_t k : {size_t{5}, size_t{13}})
    for (const std::string& l : sample_parts::RuinLines()) units[k].lines.push_back(l);
  units.back().lines.push_back("FRAGFLAGS 3");
  units.back().lines.push_back("FIREDAMAGE 0 Fire 10 -8 -10 8 NONE");
  units.back().lines.push_back("DAMAGELINK TankWreck");
  m.blocks.push_back(units[0]);
  for (const SampleEffect& e : kEffects) m.blocks.push_back(EffectBlock(e));
  m.blocks.push_back({"TRAIL_RESOURCE", "Dust", "", {"2DANIM " + ArtPath("dust", ".spt")}});
  m.blocks.push_back({"BUILD_LIST", "DepotList", "",
                      {"BUILDRESOURCE Jeep BUILD 100 -4 Jeep", "BUILDRESOURCE Truck BUILD 150 1 Depot",
                       "BUILDRESOURCE ReconGroup SPAWNED 300"}});
  m.blocks.insert(m.blocks.end(), units.begin() + 1, units.end());
  m.blocks.push_back({"PACKAGE_RESOURCE", "ReconGroup", "LAND",
                      {"TERRAIN LAND", "DESC \"Two jeeps\\nand a truck\"", "SHORTNAME \"Recon\"",
                       "ENTRY Jeep 1 PRIMARY GROUND ATTACK", "ENTRY Jeep 1 SUBORDINATE GROUND MOVE",
                       "ENTRY Truck 1 SUPPLY GROUND SUPPLY"}});
  return m;
}

bool WriteSampleMissions(const std::string& root, std::string* error) {
  const std::string art = root + "/data/missions/art/";
  std::error_code ec;
  std::filesystem::create_directories(art, ec);
  for (const SampleUnit& u : kUnits)
    if (!WriteUnitPicture(art, u, error)) return false;
  if (!sample_parts::WriteSoldierArt(art, error)) return false;
  if (!WriteFileBytes(art + "dust.spt", MakeSpriteAnimation(EffectFrames(EffectLook::SMOKE, 5, 1, 2), SpriteStorage::Paletted), error)) return false;
  for (const SampleEffect& e : kEffects)
    if (!WriteFileBytes(art + e.name + ".spt", EffectAnimation(e), error)) return false;
  if (!WriteBytesFile(art + "select.vag", BuildZeruBytes(MakeSine(2205, 22050, 440.0f, 0.3f * 32767.0f), 1, 22050), error))
    return false;
  return WriteMissionFile(MissionFilePath(root, 0), SampleMissionFile(), error);
}
