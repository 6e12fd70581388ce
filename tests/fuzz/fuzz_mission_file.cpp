// Mission files (.mis), read as a mission start reads them: the definitions
// pass over the sample data set (so the pictures, sprites and sounds a file
// names are there), then the lodgment pass that places its objects. Parts
// after the first are extra files, "@@FUZZ@@<path>\n<bytes>" (a sprite the
// mission names, say).
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "../../src/mission/blocks/build_lists.h"
#include "mission/mission_loading.h"
#include "../../src/mission/blocks/mission_packages.h"
#include "mission/mission_header.h"
#include "mission/parse_context.h"
#include "mission/skirmish_setup.h"
#include "../../src/world/objects/resource_record.h"
#include "net/net_services.h"
#include "../../src/mission/blocks/unit_speech_table.h"
#include "platform/memory.h"
#include "../../src/platform/sound/sound_cues.h"
#include "../../src/platform/graphics/cammo.h"
#include "render/model_slots.h"
#include "../../tools/sample/sample_data.h"
#include "../../src/world/objects/resource_store.h"

namespace {

void TearDownMission() {
  FreeAllResources();
  FreePackageTables();
  ClearBuildLists();
  ClearUnitSpeechTable();
  for (int32_t cue = 1; cue < SOUND_CUE_COUNT; ++cue) FreeSoundCue(cue);
  for (int32_t slot = 0; slot < CAMMO_SLOTS; ++slot) {
    FreeMemory(gCammoImages[slot].pixels);
    FreeMemory(gCammoAlphaImages[slot].pixels);
  }
  ReleaseAllModels();
  gCurrentCammo = -1;
  TearDownFuzzWorld();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  std::string error;
  if (!WriteSampleData(FuzzFolder(), &error)) {
    std::fprintf(stderr, "fuzz_mission_file: the sample data set: %s\n", error.c_str());
    std::abort();
  }
  // Loose files only: the pack would hide the extra files of an input.
  RemoveFuzzFile("data/bigfile.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 5);
  std::vector<std::string> written;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string name;
    if (WriteNamedFuzzPart(parts[i], &name)) written.push_back(name);
  }
  WriteFuzzFile("data/missions/miss07.mis", parts[0]);
  RunRejecting([] {
    SetUpFuzzWorld();
    FreeAllResources();
    gNetMode = 0;
    gSkirmishGame = 0;
    gParsePlayer = 0;
    gParseSide = 0;
    gCurrentMission = 7;
    gCurrentCammo = -1;
    LoadMission(7);
    LoadMissionLodgments();
  });
  TearDownMission();
  EndFuzzRun();
  for (const std::string& name : written) RemoveFuzzFile(name);
  return 0;
}
