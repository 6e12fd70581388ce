/*
 * Reads files whole into allocated blocks, which the caller gives back through FreeWholeFile, and
 * derives height and mask file names from a path.
 */
#include "map_file_io.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/memory.h"

namespace {

WholeFile ReadInto(const char* path, uint32_t size) {
  WholeFile file;
  file.bytes = static_cast<uint8_t*>(AllocateMemory(size));
  uint32_t got = ReadWholeFile(path, file.bytes, size);
  // The size is capped at the block's length, so a cursor built on it stays within the block even
  // if the reader reports more.
  file.size = got < size ? got : size;
  return file;
}

}  // namespace

WholeFile ReadRequiredMapFile(const char* path) { return ReadInto(path, GetDataFileSize(path)); }

WholeFile ReadOptionalMapFile(const char* path) {
  uint32_t size = GetDataFileSize(path);
  if (size == 0) return WholeFile{};
  return ReadInto(path, size);
}

void FreeWholeFile(WholeFile* file) {
  FreeMemory(file->bytes);
  file->size = 0;
}

std::string HeightFileName(const char* mapPath) {
  std::string name = mapPath;
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name + ".hmp";
}

std::string MaskFileName(const char* tilePath) {
  std::string name = tilePath;
  size_t dot = name.find('.');
  if (dot == std::string::npos) return name + ".MSK";
  // "a.til" becomes "a.MSK"; characters after the third are kept, so "a.tile" becomes "a.MSKe".
  return name.substr(0, dot + 1) + "MSK" + (name.size() > dot + 4 ? name.substr(dot + 4) : "");
}
