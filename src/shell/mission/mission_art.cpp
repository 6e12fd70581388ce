/*
 * Loads and frees the pictures a mission needs, and tears down all the game's data at the end.
 * LoadMissionArt and FreeMissionArt are counterparts, so a loader added to one needs its free in
 * the other; FreeAllGameData calls FreeMissionArt among its own steps. One small picture has no
 * file: its Targa bytes are composed in memory once and parsed into gMissionBuiltInImage at each
 * load.
 */
#include "mission_art.h"

#include "mission/triggers/objective_lines.h"
#include "mission/scripts/vada_slots.h"
#include "net/net_messages.h"
#include "platform/graphics/blitters.h"
#include "platform/files/byte_writer.h"
#include "platform/graphics/colour_tables.h"
#include "platform/text/fonts.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "render/model_slots.h"
#include "camera_keys.h"
#include "mission_interface.h"
#include "command_lines.h"
#include "shell/screens/pause_screen.h"
#include "shell/screens/popups.h"
#include "shell/panels/top_menu.h"
#include "units/groups/formations.h"
#include "units/interface_services.h"
#include "units/air/runway_slots.h"
#include "view/clock_gauges.h"
#include "view/light_glows.h"
#include "view/hud.h"
#include "view/mini_map.h"
#include "view/status_bars.h"
#include "view/tile_map.h"
#include "view/view_art.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/map/ocean.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

ImageRecord gMissionBuiltInImage = {};

namespace {

constexpr uint16_t BUILT_IN_KEY = 0;
// Both drawn colours have the top bit set, so neither can equal the key colour 0.
constexpr uint16_t BUILT_IN_RING = 0x03E0 | 0x8000;  // green
constexpr uint16_t BUILT_IN_CENTRE = 0x7FFF | 0x8000;

// The picture as an uncompressed 16-bit Targa stored top to bottom, composed
// once: a ring of radius 6 with a white centre dot on the key colour (the
// first pixel, a corner, is the key).
const uint8_t* BuiltInTarga(uint32_t* size) {
  constexpr int32_t N = MISSION_BUILT_IN_SIZE;
  // The writes below fill it exactly: 18 header bytes, then 16 x 16 pixels of two bytes, 512 in
  // all. It is static because the caller gets a pointer into it.
  static uint8_t bytes[TARGA_HEADER_SIZE + N * N * 2];
  static bool made = false;
  if (!made) {
    ByteWriter w(bytes, sizeof bytes);
    w.Zeros(2);
    w.U8(2);  // uncompressed true colour
    w.Zeros(9);
    w.U16(N);
    w.U16(N);
    w.U8(16);
    w.U8(0x20);  // first row at the top
    for (int32_t y = 0; y < N; ++y)
      for (int32_t x = 0; x < N; ++x) {
        // An even size has its centre between two pixels; doubling keeps the offsets whole.
        // Columns 7 and 8 give -1 and 1, column 0 gives -15.
        const int32_t dx = 2 * x + 1 - N, dy = 2 * y + 1 - N;  // twice the offset from the centre
        const int32_t d2 = dx * dx + dy * dy;
        uint16_t p = BUILT_IN_KEY;
        // The squares are doubled to match, so the band from radius 5 to 7 is 100 to 196. Column
        // 13, row 8 gives 121 + 1 = 122 and is ring; a corner gives 450 and stays key.
        if (d2 >= 4 * 5 * 5 && d2 <= 4 * 7 * 7) p = BUILT_IN_RING;
        // Only the four middle pixels, with d2 = 2, pass this limit of 8; the next nearest have
        // 10.
        if (d2 <= 4 * 2) p = BUILT_IN_CENTRE;
        w.U16(p);
      }
    made = true;
  }
  *size = sizeof bytes;
  return bytes;
}

}  // namespace

void LoadMissionBuiltInImage() {
  // Drops the picture of an earlier load, whose pixels would otherwise leak when the record is
  // overwritten.
  FreeMissionBuiltInImage();
  uint32_t size = 0;
  const uint8_t* bytes = BuiltInTarga(&size);
  ParseTargaInMemory(bytes, size, &gMissionBuiltInImage);
}

void FreeMissionBuiltInImage() {
  if (gMissionBuiltInImage.pixels) FreeMemory(gMissionBuiltInImage.pixels);
  // Clearing the record makes the pixel pointer null, so a second call frees nothing twice.
  gMissionBuiltInImage = ImageRecord{};
}

void LoadMissionArt() {
  LoadMissionViewArt();  // the side marks, the light filters, the edge arrows
  LoadFormationIcons();
  LoadPopupImages();
  LoadClockImages();
  LoadStatusImages();
  LoadInterfaceImages();
  LoadRecordButtons();
  LoadCommandIcons();
  LoadMissionBuiltInImage();
}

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
  FreeStatusImages();
  FreeTopMenuImages();
  FreeFormationIcons();
  FreePopupImages();
  FreeSideMarks();
  FreeLightFilters();
  // The interface images the set-up loaded.
  FreeMissionViewArt();
  FreeInterfaceImages();
  FreeRecordButtons();
  FreeCommandIcons();
  FreeMissionBuiltInImage();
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
  FreeMiniMapWindowArt();
  FreeHudButtonImages();
  ClearResendList();
  ClearDeferredGameMessages();
  ClearQueuedCommands();
  ClearObjectTables();
  ClearRunwaySlots();
  gLodgmentCount = 0;
  ReleaseAllModels();
  FreeColourTables();
  FreeClockImages();
  ClearPathCache();
  // The sweep by tag comes last: run earlier, it could take blocks that the owners above still
  // have to free themselves.
  FreeMemoryWithTag(ALLOC_TAG_GAME);
}
