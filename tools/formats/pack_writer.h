// The data pack writer: the directory the reader of the file layer expects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackSource {
  std::string name;  // as the program asks for it: "data\maps\x.map" (either slash, any case)
  std::vector<uint8_t> bytes;
};

// The name as the pack stores it: upper-cased ("a".."z" only), "/" as "\".
std::string PackEntryName(const std::string& name);
// Writes a pack of the files in the order given. Refuses an empty list (a pack
// of no entries counts as no pack), names of 64 characters or more, duplicate
// names and packs of 4 GB or more.
bool WritePack(const std::string& hostPath, const std::vector<PackSource>& files, std::string* error);
// Packs every file below hostFolder/data (sorted by name; data/gamesave and
// the pack itself left out, since the game writes those) into
// hostFolder/data/bigfile.dat, named "DATA\...".
bool WritePackOfDataFolder(const std::string& hostFolder, std::string* error);
// The sample data set's pack, written after every other writer.
bool WriteSamplePack(const std::string& root, std::string* error);
