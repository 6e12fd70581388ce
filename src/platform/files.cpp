// Loose files only, relative to the working folder, until the pack layer lands.
#include "platform/files.h"

#include <cstring>
#include <string>

namespace {
// A null name becomes the empty string; "data\maps\a" becomes "data/maps/a", so hosts that
// separate folders only with '/' find it.
std::string Mapped(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

void OpenPackFile(const char*) {}
int32_t FindPackEntry(const char*) { return -1; }

// 0 stands for a missing, an empty and an unmeasurable file alike (ftell gives -1 on failure).
uint32_t GetDataFileSize(const char* name) {
  FILE* f = std::fopen(Mapped(name).c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fclose(f);
  return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// The destination must hold GetDataFileSize(name) bytes; the read is capped at that size and adds
// no terminating zero.
uint32_t ReadWholeFile(const char* name, void* destination) {
  uint32_t size = GetDataFileSize(name);
  if (!size) return 0;
  FILE* f = std::fopen(Mapped(name).c_str(), "rb");
  if (!f) return 0;
  size_t got = std::fread(destination, 1, size, f);
  std::fclose(f);
  return static_cast<uint32_t>(got);
}

FILE* OpenDataFile(const char* name, const char* mode) { return std::fopen(Mapped(name).c_str(), mode); }

char* ReadTextLine(char* buffer, int32_t n, FILE* file) { return std::fgets(buffer, n, file); }

void CloseDataFile(FILE* file) {
  if (file) std::fclose(file);
}

// Zero bytes return before the "wb" open, which would empty an existing file. A result below n
// means a short write.
uint32_t WriteWholeFile(const char* name, const void* data, uint32_t n) {
  if (!n) return 0;
  FILE* f = std::fopen(Mapped(name).c_str(), "wb");
  if (!f) return 0;
  size_t w = std::fwrite(data, 1, n, f);
  std::fclose(f);
  return static_cast<uint32_t>(w);
}
