/*
 * Builds the text of a global resource file from header lines, blocks and trailer lines, and
 * writes it out together with a small sample set. SampleGlobalResourceFile assembles one
 * GlobalResourceFile per tile set from small block helpers, BuildGlobalResourceText flattens it to
 * text in a fixed order, and WriteGlobalResourceFile puts that text on disk.
 * WriteSampleGlobalResources drives all of this for the four tile sets and then adds a picture
 * drawn pixel by pixel. Failures come back as false with a message in *error.
 */
#include "global_resource_writer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "image_writers.h"

namespace {

// Both tables are indexed by the tile set 0..3, so their entries must stay in the same order:
// index 2 is snow.res and "snow".
const char* const kFileNames[] = {"global.res", "desert.res", "snow.res", "jungle.res"};
const char* const kTerrainNames[] = {"every terrain", "the desert", "snow", "the jungle"};

std::string Art(const std::string& name, const char* extension) {
  return "data\\missions\\art\\" + name + extension;
}

// The speed is passed as text and lands in the file exactly as given: "2.5" becomes "SPEED 2.5"
// with no number formatting in between. Lines added later with AddLines follow these five.
GlobalResourceBlock ModelUnit(const char* name, const char* model, const char* type, const char* speed) {
  return {"UNIQUE_RESOURCE", name, "",
          {std::string("3DFILE data\\models\\") + model + ".BSE", std::string("TYPE ") + type,
           std::string("SPEED ") + speed, "VISUAL_RANGE 256", "STEALTH_FACTOR 100"}};
}

// The block name doubles as the picture's file name, so "Commando" asks for
// data\missions\art\Commando.tga. Renaming a unit here also changes the picture it needs.
GlobalResourceBlock PictureUnit(const char* name, const char* type) {
  return {"UNIQUE_RESOURCE", name, "", {"2DFILE " + Art(name, ".tga"), std::string("TYPE ") + type, "SPEED 1.5"}};
}

void AddLines(GlobalResourceBlock* b, std::initializer_list<const char*> lines) {
  for (const char* l : lines) b->lines.emplace_back(l);
}

// The picture of the lodgment editor's menu: a dark panel with a title bar
// and five light button bars down its left side.
std::vector<uint16_t> MenuPicture(uint16_t w, uint16_t h) {
  std::vector<uint16_t> px(static_cast<size_t>(w) * h, 0x14A5);  // slate
  // These rows are not tested against h, so the picture must be at least 12 rows high.
  for (uint16_t y = 0; y < 12; ++y)
    for (uint16_t x = 0; x < w; ++x) px[y * w + x] = 0x2D6B;  // title bar
  // Each bar is 12 rows high and starts 18 rows under the one before: rows 20, 38, 56, 74 and 92.
  // The last ends at row 103, inside the 112 rows the caller asks for.
  for (int b = 0; b < 5; ++b)
    for (uint16_t y = static_cast<uint16_t>(20 + b * 18); y < 32 + b * 18 && y < h; ++y)
      for (uint16_t x = 6; x < 58 && x < w; ++x) px[y * w + x] = 0x5EF7;
  return px;
}

}  // namespace

// The order is the meaning of the file: the trailer lines have to stand between the two groups of
// blocks, since they separate one side's packages from the other's.
std::string BuildGlobalResourceText(const GlobalResourceFile& file) {
  std::string text;
  auto line = [&](const std::string& l) { text += l + "\r\n"; };
  auto block = [&](const GlobalResourceBlock& b) {
    // An empty extra adds no trailing space: "UNIQUE_RESOURCE Jeep" against "PACKAGE_RESOURCE
    // Recon_Group LAND".
    line(b.word + " " + b.name + (b.extra.empty() ? "" : " " + b.extra));
    for (const std::string& l : b.lines) line(l);
    line("END_RESOURCE");
  };
  for (const std::string& l : file.header) line(l);
  for (const GlobalResourceBlock& b : file.blocks) block(b);
  for (const std::string& l : file.trailer) line(l);
  for (const GlobalResourceBlock& b : file.trailerBlocks) block(b);
  return text;
}

bool WriteGlobalResourceFile(const std::string& path, const GlobalResourceFile& file, std::string* error) {
  // Binary mode keeps the "\r\n" already in the text; text mode on Windows would turn it into
  // "\r\r\n".
  std::ofstream out(path, std::ios::binary);
  const std::string text = BuildGlobalResourceText(file);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A failed open leaves the stream in its failed state and the write then does nothing, so this
  // test also catches a missing folder.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// The tile set changes only the terrain named in the first comment line; the blocks are the same
// for all four. A number outside 0..3 is taken as 0.
GlobalResourceFile SampleGlobalResourceFile(int tileSet) {
  GlobalResourceFile f;
  const int t = tileSet >= 0 && tileSet < 4 ? tileSet : 0;
  f.header = {
      std::string("; Global resources for ") + kTerrainNames[t] + ": every unit type the maps of this",
      "; terrain may hold, and the packages the sides are sent in.",
      "CAMMOTEXTURE data\\models\\cammo0.tga data\\models\\nocompanion.tga 0",
      "CAMMOTEXTURE data\\models\\cammo1.tga data\\models\\nocompanion.tga 1",
      "BASE_PACKAGES",
  };
  // Trail and smoke blocks are the missions' business: the reader passes them by.
  f.blocks.push_back({"TRAIL_RESOURCE", "Dust", "", {"2DANIM " + Art("dust", ".spt")}});
  GlobalResourceBlock jeep = ModelUnit("Jeep", "jeep", "LAND", "2.5");
  AddLines(&jeep, {"ORDINANCE Bullet 10 4 0 128 50 0", "RANGE 128 0 0 0", "ALLPASS 1.0", "OCEAN 0.0",
                   "RIVER 0.0", "STREAM 0.5", "SOFT_SAND 0.6"});
  f.blocks.push_back(jeep);
  GlobalResourceBlock tank = ModelUnit("Tank", "tank", "LAND", "1.5");
  AddLines(&tank, {"3DFILE data\\models\\tankturret.BSE", "ORDINANCE Shell 40 20 10 200 150 0", "GRAVEL 0.8",
                   "OILFIELD 0.5", "THERMOFIELD 0.3"});
  f.blocks.push_back(tank);
  f.blocks.push_back(ModelUnit("Truck", "truck", "SUPPLY", "2.0"));
  f.blocks.push_back(ModelUnit("Gunboat", "gunboat", "SEA", "3.0"));
  f.blocks.push_back(ModelUnit("Fighter", "fighter", "AIR", "8.0"));
  f.blocks.push_back(ModelUnit("Chopper", "chopper", "TRANSPORT", "5.0"));
  GlobalResourceBlock depot = ModelUnit("Depot", "depot", "BUILDING", "0.0");
  depot.lines.push_back("ICON " + Art("Depot", ".tga"));
  f.blocks.push_back(depot);
  f.blocks.push_back(ModelUnit("Headquarters", "headquarters", "LANDBASE", "0.0"));
  f.blocks.push_back(PictureUnit("Commando", "SPECOPS"));
  f.blocks.push_back(PictureUnit("Shell", "PROJECTILE"));
  f.blocks.push_back(PictureUnit("Missile", "GUIDEDMISSILE"));
  f.blocks.push_back(PictureUnit("Bullet", "SMALLBULLET"));
  // A picture named once as its direction set, then the eight headings of a
  // patrol boat's sprite set.
  GlobalResourceBlock patrol{"UNIQUE_RESOURCE", "PatrolBoat", "", {}};
  // Eight lines name the same animation and differ only in the closing heading number, 0 to 7.
  for (int d = 0; d < 8; ++d) patrol.lines.push_back("2DSPTANIM " + Art("dust", ".spt") + " " + std::to_string(d));
  AddLines(&patrol, {"TYPE SEA", "SPEED 3.5"});
  f.blocks.push_back(patrol);
  f.blocks.push_back({"BARRIER_RESOURCE", "Wall", "", {"3DFILE data\\models\\wall.BSE", "TYPE BARRIER", "NOPASS 0.0"}});
  f.blocks.push_back({"WORLD_RESOURCE", "Bridge", "",
                      {"2DDIRFILE " + Art("Bridge", ".tga"), "2DDIRFILE " + Art("Fence", ".tga"), "TYPE BRIDGE"}});
  // A see-through marker, its picture its own mask.
  f.blocks.push_back({"WORLD_RESOURCE", "Marker", "",
                      {"2DTRANSFILE " + Art("Fence", ".tga") + " " + Art("Fence", ".tga"), "TYPE GENERIC"}});
  // The doubled backslash puts a backslash and an n into the file, not a line break, so DESC stays
  // on one line of the block.
  f.blocks.push_back({"PACKAGE_RESOURCE", "Recon_Group", "LAND",
                      {"TERRAIN LAND", "DESC \"Two jeeps\\nand a truck\"", "SHORTNAME \"Recon\"",
                       "ENTRY Jeep 1 PRIMARY GROUND ATTACK", "ENTRY Jeep 1 SUBORDINATE GROUND MOVE",
                       "ENTRY Truck 1 SUPPLY GROUND SUPPLY"}});
  f.blocks.push_back({"PACKAGE_RESOURCE", "Armour_Column", "LAND",
                      {"TERRAIN LAND", "DESC \"Three tanks\"", "SHORTNAME \"Armour\"",
                       "ENTRY Tank 1 PRIMARY GROUND ATTACK", "ENTRY Tank 2 PROTECTOR GROUND PROTECT"}});
  // This line must precede the trailer blocks, as BASE_PACKAGES at the end of the header precedes
  // the first group.
  f.trailer = {"ENEMY_PACKAGES"};
  f.trailerBlocks.push_back({"PACKAGE_RESOURCE", "Gunboat_Patrol", "SEA",
                             {"TERRAIN WATER", "DESC \"Two gunboats\"", "SHORTNAME \"Patrol\"",
                              "ENTRY Gunboat 1 PRIMARY GROUND RECON", "ENTRY Gunboat 1 FOLLOWER GROUND MOVE"}});
  f.trailerBlocks.push_back({"PACKAGE_RESOURCE", "Air_Strike", "AIR",
                             {"DESC \"Fighters\"", "SHORTNAME \"Strike\"", "ENTRY Fighter 2 PRIMARY PLANE ATTACK"}});
  return f;
}

bool WriteSampleGlobalResources(const std::string& root, std::string* error) {
  // Folder errors are not tested here. If a folder cannot be made, the write into it fails and
  // supplies the message.
  std::error_code ec;
  std::filesystem::create_directories(root + "/data/maps", ec);
  std::filesystem::create_directories(root + "/data/editor", ec);
  // The first failure ends the run; files written before it stay on disk.
  for (int t = 0; t < 4; ++t)
    if (!WriteGlobalResourceFile(root + "/data/maps/" + kFileNames[t], SampleGlobalResourceFile(t), error))
      return false;
  constexpr uint16_t kW = 64, kH = 112;
  return WriteFileBytes(root + "/data/editor/lodgmenu.tga", MakeTarga16(kW, kH, MenuPicture(kW, kH), true), error);
}
