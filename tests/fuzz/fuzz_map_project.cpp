// The map project (.prj) and the files it names. The input is the project
// text, then its files as "@@FUZZ@@<path below the installation>\n<bytes>"
// parts, so one input holds a whole map.
#include "fuzz_map_store.h"
#include "fuzz_support.h"
#include "../../src/world/map/map_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 9);
  std::vector<std::string> written;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string name;
    if (WriteNamedFuzzPart(parts[i], &name)) written.push_back(name);
  }
  WriteFuzzFile("data/maps/fuzz.prj", parts[0]);
  RunRejecting([] {
    ResetFuzzMapStore();
    LoadMapProject("data\\maps\\fuzz.prj");
  });
  ResetFuzzMapStore();
  EndFuzzRun();
  for (const std::string& name : written) RemoveFuzzFile(name);
  return 0;
}
