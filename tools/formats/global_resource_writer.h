// Writer of the global resource files (data\maps\global.res, desert.res,
// snow.res, jungle.res): header lines, then resource and package blocks,
// each closed by END_RESOURCE. Lines end in "\r\n" as the game's own files do.
#pragma once
#include <string>
#include <vector>

struct GlobalResourceBlock {
  std::string word;   // UNIQUE_RESOURCE, WORLD_RESOURCE, BARRIER_RESOURCE, PACKAGE_RESOURCE, GENERIC_RESOURCE, ...
  std::string name;
  std::string extra;  // the kind word of a package; "" none
  std::vector<std::string> lines;
};

struct GlobalResourceFile {
  std::vector<std::string> header;  // written first, as they stand
  std::vector<GlobalResourceBlock> blocks;
  std::vector<std::string> trailer;  // after the blocks (ENEMY_PACKAGES and the enemy's packages)
  std::vector<GlobalResourceBlock> trailerBlocks;
};

std::string BuildGlobalResourceText(const GlobalResourceFile& file);
bool WriteGlobalResourceFile(const std::string& path, const GlobalResourceFile& file, std::string* error);

// The sample set's file of a tile set 0..3: the first mission's units, a
// directional sprite unit, a see-through marker and the packages of both
// sides. Names only pictures, animations and models the sample data holds.
GlobalResourceFile SampleGlobalResourceFile(int tileSet);
// The four global resource files and the lodgment editor's menu picture
// (data\editor\lodgmenu.tga), which the resource check tool (-E2) loads.
bool WriteSampleGlobalResources(const std::string& root, std::string* error);
