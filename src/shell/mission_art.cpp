/*
 * Tears down mission and game data by calling each owner's free or clear function in turn.
 * FreeMissionArt drops what a mission leaves behind. FreeAllGameData runs it in the middle of a
 * wider sweep that also covers maps, fonts, scripts, resources and models.
 */
#include "shell/mission_art.h"

#include "mission/objective_lines.h"
#include "mission/vada_slots.h"
#include "net/net_messages.h"
#include "platform/blitters.h"
#include "platform/colour_tables.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "render/model_slots.h"
#include "shell/camera_keys.h"
#include "shell/pause_screen.h"
#include "shell/popups.h"
#include "units/formations.h"
#include "view/clock_gauges.h"
#include "view/light_glows.h"
#include "view/mini_map.h"
#include "view/tile_map.h"
#include "view/view_art.h"
#include "world/map_store.h"
#include "world/object_grid.h"
#include "world/objects.h"
#include "world/overlay_store.h"
#include "world/ocean.h"
#include "world/pass_grid.h"
#include "world/path_cache.h"
#include "world/queued_commands.h"
#include "world/resource_store.h"
#include "world/sector_store.h"
#include "world/tile_store.h"

// Besides images, this empties the path cache, the deferred game messages and the resend list, so
// it belongs after the mission's network exchange is over.
void FreeMissionArt() {
  FreeHintText();
  FreeHintLines();
  FreeObjectiveLines();
  FreeOceanImages();
  FreePassGrid();
  ClearPathCache();
  FreeBorderImage();
  ClearDeferredGameMessages();
  ClearResendList();
  FreeMapBackBuffer();
  FreeLightGrid();
  FreeClockImages();
  FreeFormationIcons();
  FreePopupImages();
  FreeSideMarks();
  FreeLightFilters();
  // The interface images the set-up loaded.
  FreeMissionViewArt();
  FreeRecordButtons();
}

void FreeAllGameData() {
  SetMapSize(0, 0);
  InitMapGrids();
  FreeMapBackBuffer();
  FreePassGrid();
  FreeLightGrid();
  for (int32_t i = 0; i < 2; ++i) {
    ResetSectorTable(0);
    ResetTileTables(0);
  }
  FreeOverlays();
  FreeAllFonts();
  FreeMapGrids();
  FreeMissionArt();
  FreeAllVadaScripts();
  FreeAllResources();
  FreeMiniMap();
  ClearResendList();
  ClearDeferredGameMessages();
  ClearQueuedCommands();
  ClearObjectTables();
  gLodgmentCount = 0;
  ReleaseAllModels();
  FreeColourTables();
  FreeClockImages();
  ClearPathCache();
  // The sweep by tag comes last, after the owners have released their own data; run earlier, it
  // could leave them holding pointers to freed memory.
  FreeMemoryWithTag(ALLOC_TAG_GAME);
}
