// The resource check tool (-E2): reads the current tile set's global resource
// file, which loads every graphic it names and reports the faults the reader
// sees, then frees everything as the end of a mission does. The main flow
// ends the program afterwards.
#include <cstdint>

#include "mission/blocks/global_resource_file.h"
#include "mission/blocks/mission_packages.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/mission/mission_art.h"
#include "shell/mission/mission_loop.h"
#include "screens.h"
#include "world/fog.h"
#include "world/objects/global_resources.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/map/tile_store.h"

namespace {

// What the lodgment editor would show first: its menu picture and the
// built-in picture, loaded and let go again.
void TryEditorPictures() {
  ImageRecord menu{};
  LoadTarga("data\\editor\\lodgmenu.tga", &menu);
  LoadMissionBuiltInImage();
  FreeMemory(menu.pixels);
  FreeMissionBuiltInImage();
  ClearBackBuffer();
}

void TearDown() {
  FreeGlobalResources();
  FreePackageTables();
  gFogMode = 0;
  TearDownMission();  // the streams stop; maps, art, scripts, resources, objects, models go
  gNightMission = 0;
  FreeMemoryWithTag(ALLOC_TAG_RESOURCES);
  ClearBackBuffer();
  PresentFrame();
}

}  // namespace

void RunResourceCheckTool() {
  TraceEvent("screen resource-check %s", GlobalResourceFileName(gTileSet));
  SetTextShading(0);
  SetTextShadow(0, 2, 2);
  gLodgmentEditorMode = 1;
  if (LoadGlobalResourceFile() == 1) return;
  TraceEvent("resource-check read %d resources %d packages", gGlobalResourceCount,
             gPackageCount - PACKAGE_RESERVED);
  TryEditorPictures();
  TearDown();
}
