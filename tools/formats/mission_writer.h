// Writer of mission files (data\missions\miss%02d.mis): header lines, then
// resource, trail, package and build-list blocks, each closed by END_RESOURCE.
// Lines end in "\r\n" as the game's own files do.
#pragma once
#include <string>
#include <vector>

struct MissionBlock {
  std::string word;   // UNIQUE_RESOURCE, TRAIL_RESOURCE, PACKAGE_RESOURCE, BUILD_LIST, ...
  std::string name;
  std::string extra;  // side word of a resource block, kind word of a package; "" none
  std::vector<std::string> lines;
};

struct MissionFile {
  std::vector<std::string> header;  // written first, as they stand
  std::vector<MissionBlock> blocks;
};

// "data/missions/miss%02d.mis" under root.
std::string MissionFilePath(const std::string& root, int mission);
std::string BuildMissionText(const MissionFile& mission);
bool WriteMissionFile(const std::string& path, const MissionFile& mission, std::string* error);

// The sample data set's first mission (files 00, so -M1 starts it) and the
// pictures and sounds it names.
MissionFile SampleMissionFile();
bool WriteSampleMissions(const std::string& root, std::string* error);
