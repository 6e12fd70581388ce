// Global resource files (.res), read as the resource check tool (-E2) reads
// the desert's: over the sample data set, so the pictures, animations and
// models a file names are there. Parts after the first are extra files,
// "@@FUZZ@@<path>\n<bytes>" (a picture the file names, say).
#include <string>

#include "fuzz_support.h"
#include "../../src/mission/blocks/global_resource_file.h"
#include "../../src/mission/blocks/mission_packages.h"
#include "../../src/platform/graphics/cammo.h"
#include "platform/memory.h"
#include "render/model_slots.h"
#include "../../tools/sample/sample_data.h"
#include "../../src/world/objects/global_resources.h"
#include "../../src/world/map/tile_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  std::string error;
  if (!WriteSampleData(FuzzFolder(), &error)) {
    std::fprintf(stderr, "fuzz_global_resource_file: the sample data set: %s\n", error.c_str());
    std::abort();
  }
  // Loose files only: the pack would hide the input.
  RemoveFuzzFile("data/bigfile.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 4);
  std::vector<std::string> written;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string name;
    if (WriteNamedFuzzPart(parts[i], &name)) written.push_back(name);
  }
  WriteFuzzFile("data/maps/desert.res", parts[0]);
  RunRejecting([] {
    gTileSet = 1;
    gCurrentCammo = -1;
    LoadGlobalResourceFile();
  });
  FreeGlobalResources();
  FreePackageTables();
  ReleaseAllModels();
  SetGlobalResourceSource("");
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gCurrentCammo = -1;
  EndFuzzRun();
  for (const std::string& name : written) RemoveFuzzFile(name);
  return 0;
}
