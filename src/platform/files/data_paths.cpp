// Mapping the program's "data\..." names onto the data folder settings.
#include <cstring>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "files.h"
#include "folder_settings.h"

namespace {

// The tool modes (-L, -V, -E) work on the names exactly as they are given.
bool PathMappingOff() { return gOptModelViewer || gOptVagUtility || gOptToolMode; }

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Upper-cases the path in place and returns the place of its last "DATA\",
// or -1 when it holds none.
int32_t UpperCaseAndFindDataFolder(char* path) {
  int32_t place = -1;
  for (int32_t i = 0; path[i]; ++i) {
    path[i] = UpperCase(path[i]);
    if (UpperCase(path[i]) == 'D' && UpperCase(path[i + 1]) == 'A' && UpperCase(path[i + 2]) == 'T' &&
        UpperCase(path[i + 3]) == 'A' && path[i + 4] == '\\')
      place = i;
  }
  return place;
}

// The part before the place, then the folder, then the rest after "DATA\";
// a result longer than the buffer is cut.
void ReplaceDataFolder(char* path, int32_t size, int32_t place, std::string_view folder) {
  const char* rest = path + place + 5;
  const size_t restSize = std::strlen(rest);
  const size_t whole = static_cast<size_t>(place) + folder.size() + restSize;
  // Built aside, as the folder may be longer than "DATA\"; on the stack when it fits.
  char small[512];
  std::string large;
  char* rebuilt = small;
  if (whole > sizeof small) {
    large.resize(whole);
    rebuilt = large.data();
  }
  std::memcpy(rebuilt, path, static_cast<size_t>(place));
  std::memcpy(rebuilt + place, folder.data(), folder.size());
  std::memcpy(rebuilt + place + folder.size(), rest, restSize);
  const size_t n = whole < static_cast<size_t>(size - 1) ? whole : static_cast<size_t>(size - 1);
  std::memcpy(path, rebuilt, n);
  path[n] = 0;
}

}  // namespace

void MapDataPath(char* path, int32_t size) {
  if (PathMappingOff() || size <= 0) return;
  int32_t place = UpperCaseAndFindDataFolder(path);
  // Save games and the settings file stay under the fixed "DATA\GAMESAVE\".
  if (place < 0 || std::strstr(path, "GAMESAVE")) return;
  ReplaceDataFolder(path, size, place, gDataFolder);
}

void MapDataPathToRoot(char* path, int32_t size) {
  if (PathMappingOff() || size <= 0) return;
  int32_t place = UpperCaseAndFindDataFolder(path);
  if (place < 0) return;
  ReplaceDataFolder(path, size, place, std::string(gRootFolder) + "data\\");
}
