// Whole-file reads for the map readers, and the names derived from a map
// file's name.
#pragma once
#include <cstdint>
#include <string>

struct WholeFile {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;  // the bytes actually read
};

// A file the map cannot do without: a missing or empty one is fatal through
// the memory manager ("Trying to Allocate 0 Bytes.").
WholeFile ReadRequiredMapFile(const char* path);
// A file the map can do without: empty when missing or empty.
WholeFile ReadOptionalMapFile(const char* path);
void FreeWholeFile(WholeFile* file);

// The path up to its first "." followed by ".hmp" (the whole path when it has no ".").
std::string HeightFileName(const char* mapPath);
// The path with the three characters after its first "." replaced by "MSK".
std::string MaskFileName(const char* tilePath);
